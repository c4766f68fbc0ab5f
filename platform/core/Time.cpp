/*
 * Answers time queries from the one TimeState held by the running Engine, so nothing is stored
 * here. The clocks are kept as doubles and narrowed to float only on return, which keeps their
 * running sums exact for longer. The setters write to the same state after limiting their
 * argument.
 */
#include "platform/core/Time.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {
namespace {
const TimeState& T() { return Engine::Get().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeScale() { return T().timeScale; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
long Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedTimeStep; }

// The comparison is false for NaN as well, so NaN also becomes 0.
void Time::SetTimeScale(float scale) { Engine::Get().time().timeScale = scale > 0.0f ? scale : 0.0f; }
void Time::SetFixedDeltaTime(float step) { Engine::Get().time().fixedDeltaTime = std::max(step, 0.0001f); }
void Time::SetMaximumDeltaTime(float value) { Engine::Get().time().maximumDeltaTime = std::max(value, 0.0001f); }

}  // namespace engine

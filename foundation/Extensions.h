#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/render/Animator.h"

namespace Brawler::Extensions {

/// Switches a present object on when it is not active in the hierarchy.
void Activate(engine::GameObject* object);
/// Switches a present object off when it is active in the hierarchy.
void Deactivate(engine::GameObject* object);
/// Adds an empty component to the object and, `wait` seconds later, sets its local scale.
void Hider(engine::GameObject* object, engine::Vector2 scale, float wait);
/// Sets the object's local scale at once.
void Activation(engine::GameObject* object, engine::Vector2 scale);
/// Waits `time` seconds, calls the action with the vector, then waits one frame.
engine::Routine SomeAction(std::function<void(engine::Vector2)> action, engine::Vector2 value, float time);
/// Waits `time` seconds, calls the action, then waits one frame.
engine::Routine SomeAction(std::function<void()> action, float time);

/// Whether the current state on the animator's layer has not yet reached `ComparisonValue` of its
/// normalized time (false without an animator).
bool IsAnimationPlaying(const engine::Animator* animator, int layerIndex, float ComparisonValue);

/// The empty component that runs a Hider's wait.
class HiderHost : public engine::Component {
 public:
  engine::Routine ScaleLater(engine::Vector2 scale, float wait);
};

}  // namespace Brawler::Extensions

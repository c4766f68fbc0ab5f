#pragma once
// What every lesson script shares: the funnel steps it reports and the scene it runs in.
#include <string>

#include "services/AnalyticsController.h"

namespace Brawler::Tutorial {

using Step = AnalyticsController::TutorialSteps;

/// The scene names of the tutorial.
inline constexpr const char* kTutorial1 = "Tutorial 1";
inline constexpr const char* kTutorial2 = "Tutorial 2";
inline constexpr const char* kTutorial31 = "Tutorial_3.1";
inline constexpr const char* kTutorial32 = "Tutorial_3.2";

/// The active scene's name ("" without one).
std::string ActiveSceneName();
bool InScene(const char* name);

/// Reports a funnel step (the design event "Tutorial:NN_Name"); skipped without the analytics front end.
void SendStep(Step step);
/// Passes a step number on to the attribution and social services (no design event).
void SendStepNumber(int step);

/// Leaves slow motion or a pause: time scale 1, physics step 0.02 s.
void NormalTime();
/// A time scale with the physics step that goes with it (time scale times 0.02 s).
void ScaledTime(float timeScale);

}  // namespace Brawler::Tutorial

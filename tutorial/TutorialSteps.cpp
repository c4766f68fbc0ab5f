/*
 * Sends tutorial steps to analytics with a copy to the tutorial report, and offers the scene-name
 * and time-scale helpers the lessons share.
 */
#include "tutorial/TutorialSteps.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "services/AnalyticsModuleManager.h"
#include "tutorial/TutorialReport.h"

namespace Brawler::Tutorial {

std::string ActiveSceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

bool InScene(const char* name) { return ActiveSceneName() == name; }

void SendStep(Step step) {
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  // Without analytics the step also stays out of the report, so its list holds only steps that
  // were passed on.
  if (!analytics) return;
  analytics->LogTutorialSteps(step);
  TutorialReport::StepSent(AnalyticsController::TutorialStepText(step));
}

void SendStepNumber(int step) {
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  if (!analytics) return;
  analytics->LogTutorialStep(AnalyticsController::TutorialStatus::Undefined, step);
  TutorialReport::StepSent("step " + std::to_string(step));
}

void NormalTime() {
  engine::Time::SetTimeScale(1);
  engine::Time::SetFixedDeltaTime(0.02f);
}

void ScaledTime(float timeScale) {
  engine::Time::SetTimeScale(timeScale);
  // At a time scale of 0.5 the step becomes 0.01 s, which keeps 50 physics steps per real second.
  engine::Time::SetFixedDeltaTime(timeScale * 0.02f);
}

}  // namespace Brawler::Tutorial

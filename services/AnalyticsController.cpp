#include "services/AnalyticsController.h"

#include <cstdio>

#include "platform/core/Log.h"

namespace Brawler {

std::string AnalyticsController::TutorialStepText(TutorialSteps step) {
  const int number = static_cast<int>(step);
  if (number < 1 || number > static_cast<int>(TutorialStepNames.size())) return "Tutorial:" + std::to_string(number);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", number);
  return std::string("Tutorial:") + digits + "_" + TutorialStepNames[static_cast<size_t>(number - 1)];
}

void AnalyticsController::LogTutorialSteps(TutorialSteps step) { SendDesignEvent(TutorialStepText(step)); }

void AnalyticsController::SendDesignEvent(const std::string& text) {
  sentEvents.push_back(text);
  engine::Log::Info("analytics: design event " + text);
}

}  // namespace Brawler

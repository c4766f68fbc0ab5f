#include "services/AnalyticsController.h"

#include "platform/core/Log.h"

namespace Brawler {

std::string AnalyticsController::TutorialStepText(TutorialSteps step) {
  const int number = static_cast<int>(step);
  if (number < 1 || number > static_cast<int>(TutorialStepNames.size())) return "Tutorial:" + std::to_string(number);
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return "Tutorial:" + digits + "_" + TutorialStepNames[static_cast<size_t>(number - 1)];
}

void AnalyticsController::LogTutorialSteps(TutorialSteps step) { SendDesignEvent(TutorialStepText(step)); }

void AnalyticsController::SendDesignEvent(const std::string& text) {
  sentEvents.push_back(text);
  engine::Log::Info("analytics: design event " + text);
}

}  // namespace Brawler

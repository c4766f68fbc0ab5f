/*
 * Binds the start-up component classes to the type names that scene data uses for them. A string
 * here has to stay the same as in the data, even if its class is renamed.
 */
#include "startup/StartupComponents.h"

#include "foundation/Screenshot.h"
#include "platform/di/ComponentTypes.h"
#include "rewards/DailyQuestList.h"
#include "services/InetChecker.h"
#include "services/NotificationWrapper.h"
#include "startup/GlobalController.h"
#include "startup/SaveErrorPanel.h"
#include "startup/SceneSelector.h"
#include "startup/SelectorEnabler.h"

namespace Brawler {

void RegisterStartupComponents() {
  engine::RegisterComponent<GlobalController>("GlobalController");
  engine::RegisterComponent<SceneSelector>("SceneSelector");
  engine::RegisterComponent<SaveErrorPanel>("SaveErrorPanel");
  engine::RegisterComponent<SelectorEnabler>("SelectorEnabler");
}

}  // namespace Brawler

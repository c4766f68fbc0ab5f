#include "ui/MenuReport.h"

#include <cmath>
#include <string>

#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/ScreenReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GameSettingsMenu.h"
#include "ui/GetSessionEnum.h"
#include "ui/HeroStore.h"
#include "ui/Menu.h"
#include "ui/ScrollView.h"

namespace Brawler {

void MenuReport::Register() {
  ScreenReport::AddPart("menu", [] { return Describe(); });
}

nlohmann::ordered_json MenuReport::Describe() {
  Menu* menu = Menu::Find();
  if (!menu) return nullptr;
  nlohmann::ordered_json out;
  const GameSettingsMenu* side = GameSettingsMenu::Find();
  const std::string sidePanel = side ? side->OpenPanel() : "";
  out["panel"] = !sidePanel.empty() ? sidePanel : menu->IsStoreActive() ? "store" : "main";
  if (const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance()) out["language"] = EnumName(p->language);
  out["scrollIndex"] = menu->lastScrollIndex;
  if (const ScrollView* view = engine::FindObjectOfType<ScrollView>(true); view && view->scrollPositionController) {
    const float position = view->scrollPositionController->currentScrollPosition;
    out["scrollPosition"] = position;
    const int centred = static_cast<int>(std::nearbyint(position));
    out["centredCard"] = centred >= 0 && centred < static_cast<int>(view->cellData.size())
                             ? EnumName(view->cellData[static_cast<size_t>(centred)].hero)
                             : std::string();
  }
  nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
  nlohmann::ordered_json labels = nlohmann::ordered_json::object();
  for (GetSessionEnum* mode : engine::FindObjectsOfType<GetSessionEnum>()) {
    engine::Button* b = mode->gameObject()->GetComponent<engine::Button>();
    buttons[EnumName(mode->sessionType)] = b && b->interactable() && mode->gameObject()->activeInHierarchy();
    const engine::Text* label = mode->gameObject()->GetComponentInChildren<engine::Text>();
    labels[EnumName(mode->sessionType)] = label ? label->text() : "";
  }
  auto state = [](engine::Button* b) { return b && b->interactable() && b->gameObject()->activeInHierarchy(); };
  // A side button slid away (or on its way) is not there to press.
  buttons["settings"] = state(menu->settingsButton.get()) && menu->SettingsMenu.isOnPressPos();
  buttons["storeBack"] = state(menu->StoreBack.get()) && menu->characterStoreBackButton.isOnPressPos();
  buttons["play"] = state(menu->playButton.get());
  if (const HeroStore* store = engine::FindObjectOfType<HeroStore>(true)) {
    buttons["buy"] = state(store->buyButton());
    out["centredUnlocked"] = store->CentredUnlocked();
  }
  out["buttons"] = buttons;
  out["labels"] = labels;
  return out;
}

}  // namespace Brawler

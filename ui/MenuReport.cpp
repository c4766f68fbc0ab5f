#include "ui/MenuReport.h"

#include <string>

#include "foundation/ScreenReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/GetSessionEnum.h"
#include "foundation/EnumNames.h"
#include "ui/Menu.h"

namespace Brawler {

void MenuReport::Register() { ScreenReport::AddPart("menu", [] { return Describe(); }); }

nlohmann::ordered_json MenuReport::Describe() {
  Menu* menu = Menu::Find();
  if (!menu) return nullptr;
  nlohmann::ordered_json out;
  out["panel"] = menu->IsStoreActive() ? "store" : "main";
  out["scrollIndex"] = menu->lastScrollIndex;
  nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
  for (GetSessionEnum* mode : engine::FindObjectsOfType<GetSessionEnum>()) {
    engine::Button* b = mode->gameObject()->GetComponent<engine::Button>();
    buttons[EnumName(mode->sessionType)] = b && b->interactable() && mode->gameObject()->activeInHierarchy();
  }
  auto state = [](engine::Button* b) { return b && b->interactable() && b->gameObject()->activeInHierarchy(); };
  buttons["settings"] = state(menu->settingsButton.get());
  buttons["storeBack"] = state(menu->StoreBack.get());
  buttons["play"] = state(menu->playButton.get());
  out["buttons"] = buttons;
  return out;
}

}  // namespace Brawler

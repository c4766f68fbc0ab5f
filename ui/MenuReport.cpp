/*
 * Builds a JSON snapshot of the menu out of the live scene objects, for the screen report.
 * Registration hands over a callback, and each call of it looks the menu up again, so it keeps no
 * pointers between calls. The snapshot names the open panel, reads the carousel's position and
 * works out which buttons could be pressed now. Only while the store is open does it also measure
 * the store's pieces, dropping those that are empty or off the screen.
 */
#include "ui/MenuReport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/ScreenReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GameSettingsMenu.h"
#include "ui/GetSessionEnum.h"
#include "ui/HeroStore.h"
#include "ui/Menu.h"
#include "ui/ScrollView.h"

namespace Brawler {
namespace {

nlohmann::ordered_json Box(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// Gives null both for a null transform and for one that is no RectTransform, so callers can pass a
// failed Find straight in and test once.
engine::RectTransform* RectOf(engine::Transform* t) { return dynamic_cast<engine::RectTransform*>(t); }

/// The line a text takes, in screen pixels: as wide and tall as its words, centred in its box (the
/// store's title is one centred line); its box alone would count the empty room around the words.
engine::Rect TextLine(const engine::Text& text, const engine::RectTransform& rt) {
  const engine::Rect world = rt.worldRect();
  const engine::Rect local = rt.rect();
  // Preferred sizes are in the text's local units, so they are scaled by world over local size. A
  // box 400 wide locally and 800 on screen gives 2, and words 150 wide take 300 pixels. An empty
  // box uses 1 to avoid dividing by zero.
  const float sx = local.width > 0 ? world.width / local.width : 1;
  const float sy = local.height > 0 ? world.height / local.height : 1;
  // Words that want more room than the box has are cut to the box's size.
  const float w = std::min(world.width, text.PreferredSize(0) * sx);
  const float h = std::min(world.height, text.PreferredSize(1) * sy);
  const engine::Vector2 c = world.center();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace

// The store's parent is taken as the canvas: its rectangle is the screen, and the menu's own
// buttons are looked up under it. Without a parent the result is an empty array, not null.
nlohmann::ordered_json MenuReport::StoreLayout(const HeroStore& store) {
  nlohmann::ordered_json boxes = nlohmann::ordered_json::array();
  engine::Transform* storeRoot = store.transform();
  engine::Transform* canvas = storeRoot ? storeRoot->parent() : nullptr;
  if (!canvas) return boxes;
  const engine::Rect screen = RectOf(canvas) ? RectOf(canvas)->worldRect() : engine::Rect{};
  // The common filter for every piece: it needs a real area and must overlap the screen, so cards
  // scrolled out of view drop out here.
  auto add = [&](const std::string& name, const engine::Rect& r) {
    if (r.width > 0 && r.height > 0 && r.Overlaps(screen)) boxes.push_back({{"name", name}, {"rect", Box(r)}});
  };
  // Also accepts null, so a name that the scene lacks is left out of the list without an error.
  auto addShown = [&](const std::string& name, engine::Transform* t) {
    if (engine::RectTransform* rt = RectOf(t); rt && rt->gameObject()->activeInHierarchy()) add(name, rt->worldRect());
  };
  if (engine::Transform* title = storeRoot->Find("Title"))
    if (const engine::Text* text = title->gameObject()->GetComponent<engine::Text>();
        text && RectOf(title) && title->gameObject()->activeInHierarchy())
      add("title", TextLine(*text, *RectOf(title)));
  addShown("nameBar", storeRoot->Find("Logo"));
  for (ScrollViewCell* cell : engine::FindObjectsOfType<ScrollViewCell>())
    addShown("card:" + EnumName(cell->person.hero), cell->transform());
  if (engine::Transform* buttons = storeRoot->Find("Buttons"))
    // Each of them, shown or not: one hero's buttons are hidden while another's are up.
    for (engine::Transform* b : buttons->children())
      if (engine::RectTransform* rt = RectOf(b)) add("button:" + b->gameObject()->name(), rt->worldRect());
  // These hang under the canvas, not under the store; a slash steps down into a child.
  for (const char* side : {"Settings", "StoreBack", "Quests", "AchievementsButton", "StatisticsButton",
                           "LevelPacksButton", "UpgradesButton", "TopBar/Coins", "TopBar/Souls", "TopBar/Energy"})
    addShown(side, canvas->Find(side));
  if (engine::Transform* corner = canvas->Find("GiftCorner"))
    for (engine::Transform* c : corner->children()) addShown("GiftCorner/" + c->gameObject()->name(), c);
  return boxes;
}

void MenuReport::Register() {
  ScreenReport::AddPart("menu", [] { return Describe(); });
}

nlohmann::ordered_json MenuReport::Describe() {
  Menu* menu = Menu::Find();
  // A null pointer becomes JSON null, which a reader can tell apart from an empty object.
  if (!menu) return nullptr;
  nlohmann::ordered_json out;
  const GameSettingsMenu* side = GameSettingsMenu::Find();
  const std::string sidePanel = side ? side->OpenPanel() : "";
  // An open side panel wins over the store: with both open, "panel" holds the side panel's name.
  out["panel"] = !sidePanel.empty() ? sidePanel : menu->IsStoreActive() ? "store" : "main";
  if (const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance()) out["language"] = EnumName(p->language);
  out["scrollIndex"] = menu->lastScrollIndex;
  if (const ScrollView* view = engine::FindObjectOfType<ScrollView>(true); view && view->scrollPositionController) {
    const float position = view->scrollPositionController->currentScrollPosition;
    out["scrollPosition"] = position;
    // Rounds to the nearest card, and in the default rounding mode a tie goes to the even one: 2.6
    // gives 3, 2.5 gives 2.
    const int centred = static_cast<int>(std::nearbyint(position));
    // The position can lie beyond the ends, for example while the edge is stretched: -0.6 rounds
    // to -1, which has no card, so the name is empty.
    out["centredCard"] = centred >= 0 && centred < static_cast<int>(view->cellData.size())
                             ? EnumName(view->cellData[static_cast<size_t>(centred)].hero)
                             : std::string();
  }
  nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
  nlohmann::ordered_json labels = nlohmann::ordered_json::object();
  // Entries are keyed by session type, so if two objects share a type the later one overwrites the
  // earlier.
  for (GetSessionEnum* mode : engine::FindObjectsOfType<GetSessionEnum>()) {
    engine::Button* b = mode->gameObject()->GetComponent<engine::Button>();
    buttons[EnumName(mode->sessionType)] = b && b->interactable() && mode->gameObject()->activeInHierarchy();
    const engine::Text* label = mode->gameObject()->GetComponentInChildren<engine::Text>();
    labels[EnumName(mode->sessionType)] = label ? label->text() : "";
  }
  // A missing button counts as one that can't be pressed, so its key still appears with false.
  auto state = [](engine::Button* b) { return b && b->interactable() && b->gameObject()->activeInHierarchy(); };
  // A side button slid away (or on its way) is not there to press.
  buttons["settings"] = state(menu->settingsButton.get()) && menu->SettingsMenu.isOnPressPos();
  buttons["storeBack"] = state(menu->StoreBack.get()) && menu->characterStoreBackButton.isOnPressPos();
  buttons["play"] = state(menu->playButton.get());
  // Without a store in the scene, "buy" and "centredUnlocked" are absent instead of false.
  if (const HeroStore* store = engine::FindObjectOfType<HeroStore>(true)) {
    buttons["buy"] = state(store->buyButton());
    out["centredUnlocked"] = store->CentredUnlocked();
    if (menu->IsStoreActive()) out["storeLayout"] = StoreLayout(*store);
  }
  // Assignment copies the object, so this has to come after the last button, "buy", was added.
  out["buttons"] = buttons;
  out["labels"] = labels;
  return out;
}

}  // namespace Brawler

/*
 * Runs the upgrades screen: a strip of item icons in three groups, a side panel for the chosen
 * item, and the purchase with its popup. Start parks the screen and the panel out of view, numbers
 * the settings' items and builds the icons. Clicking an icon goes through SetRP to ShowItem, which
 * fills the panel from the local player's record and wires the buy buttons to Buy. Buy charges the
 * price, raises a stat through UpgradesData and calls SetRP again to redraw. The rest positions
 * taken in Start are the base of the later slides, so Start has to run before them.
 */
#include "progression/UpgradesMenu.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "foundation/AudioManager.h"
#include "foundation/EnumNames.h"
#include "foundation/GameLog.h"
#include "foundation/InputFilter.h"
#include "foundation/LevelSettings.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiModule.h"
#include "progression/BuyCoinsEnergy.h"
#include "progression/CoinsHandler.h"
#include "progression/ProgressionLinks.h"
#include "progression/SoulsHandler.h"
#include "progression/UpgradesData.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler::Upgrades {

namespace {

using Analytics = AnalyticsController;

// What each item family needs that the others name differently.
template <class Setting>
struct Family;
// The primary template has no body, so an item family without a specialization fails to compile.
// Field turns the int id that Upgrade reports back into the family's own stat enum.
template <>
struct Family<WeaponUpgradeSetting> {
  using Field = WeaponUpgradeField;
  static constexpr Analytics::ItemType item = Analytics::ItemType::Weapon;
  static void LogSink(Analytics& a, Analytics::Currency c, int price, WeaponType t) {
    a.LogUpgradeWeapon(c, price, static_cast<int>(t));
  }
};
template <>
struct Family<ShieldUpgradeSetting> {
  using Field = ShieldUpgradeField;
  static constexpr Analytics::ItemType item = Analytics::ItemType::Shield;
  static void LogSink(Analytics& a, Analytics::Currency c, int price, ShieldType t) {
    a.LogUpgradeShield(c, price, static_cast<int>(t));
  }
};
template <>
struct Family<BonusUpgradeSetting> {
  using Field = BonusUpgradeField;
  static constexpr Analytics::ItemType item = Analytics::ItemType::Bonus;
  static void LogSink(Analytics& a, Analytics::Currency c, int price, BonusType t) {
    a.LogUpgradeBonus(c, price, static_cast<int>(t));
  }
};

void Click() {
  if (AudioManager* audio = AudioManager::instance) audio->Click();
}

// A stat's value as the panel shows it: at most two decimals, no trailing zeros.
std::string FormatValue(float value) {
  // Infinity and NaN show as a dash, since trimming zeros makes no sense for them.
  if (!std::isfinite(value)) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The zero trimming stops at the point, so whole numbers keep their own zeros: 2.50 gives "2.5",
  // and 100.00 becomes "100." and then "100".
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0"; the sign is dropped
  // here.
  return s == "-0" ? "0" : s;
}

// Passes null through for a missing row or child, so ChildComponent and MenuUpgradeField::Of work
// on rows that lack some parts.
engine::GameObject* Child(engine::GameObject* row, const char* name) {
  if (!row) return nullptr;
  engine::Transform* t = row->transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(engine::GameObject* row, const char* name) {
  engine::GameObject* go = Child(row, name);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void UpgradeMenuItem::SetActiveSprite(bool b) {
  engine::UiImage* image = titleImage.get();
  if (!image) return;
  const std::string& sprite = b ? activeSprite : inactiveSprite;
  // An empty path keeps the sprite the image already has; the tint below still tells the active
  // tab from the others.
  if (!sprite.empty()) image->setSpritePath(sprite);
  image->setColor(b ? activeColor : inactiveColor);
}

// Collects a row's widgets by child name on each call. A part that is absent stays null, so
// callers test each one before writing to it.
MenuUpgradeField MenuUpgradeField::Of(engine::GameObject* row) {
  MenuUpgradeField f;
  f.image = ChildComponent<engine::UiImage>(row, "Icon");
  f.amount = ChildComponent<engine::Text>(row, "Amount");
  f.desc = ChildComponent<engine::Text>(row, "Desc");
  f.progressBar = ChildComponent<engine::UiImage>(row, "Bar");
  return f;
}

// Switches the icon's parent object, which hides the whole row with its texts and bar. A row
// without an icon keeps its current state.
void MenuUpgradeField::SetShown(bool shown) const {
  if (image && image->gameObject()->transform()->parent())
    image->gameObject()->transform()->parent()->gameObject()->SetActive(shown);
}

UpgradesMenu* UpgradesMenu::Find() { return engine::FindObjectOfType<UpgradesMenu>(true); }

// A snapshot of the screen as JSON, or JSON null when there is no menu. Level and prices are read
// back from the text widgets, not from the saved record, so they tell what was last written there.
nlohmann::ordered_json UpgradesMenu::Describe() {
  UpgradesMenu* menu = Find();
  if (!menu) return nullptr;
  nlohmann::ordered_json out;
  out["open"] = menu->IsOpen();
  out["panelOpen"] = menu->rpOpened;
  out["tab"] = menu->selectedIndex;
  out["item"] = menu->upgradeName && menu->rpOpened ? menu->upgradeName->text() : std::string();
  out["finishedView"] = menu->finished && menu->finished->activeSelf();
  out["level"] = menu->levelText ? menu->levelText->text() : std::string();
  out["coinPrice"] = menu->coinsText ? menu->coinsText->text() : std::string();
  out["soulsPrice"] = menu->soulsText ? menu->soulsText->text() : std::string();
  out["lastRaised"] = menu->lastRaised;
  out["icons"] = menu->icons_.size();
  return out;
}

bool UpgradesMenu::InTutorial() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene && scene->name() == TutorialScene;
}

const UpgradeSettings* UpgradesMenu::Settings() const {
  const UpgradesData* data = UpgradesData::Instance();
  return data ? data->Settings() : nullptr;
}

// While a shop panel is open, Update leaves Escape alone, so one key press does not also close the
// upgrades screen underneath.
bool UpgradesMenu::ShopPanelOpen() const {
  if (energyBanner && energyBanner->IsOpen()) return true;
  return shopOpen && shopOpen();
}

void UpgradesMenu::Awake() {
  for (auto& open : openButtons)
    if (open) open->onClick.SetListener([this] { OpenUpgrades(); });
  if (closeButton) closeButton->onClick.SetListener([this] { CloseUpgrades(); });
  if (getNewTrigger) {
    // Earlier PointerDown handlers are cleared first, because AddListener adds to the list and a
    // tap should skip the popup once.
    getNewTrigger->Get(engine::EventTrigger::EventType::PointerDown).RemoveAllListeners();
    getNewTrigger->AddListener(engine::EventTrigger::EventType::PointerDown,
                               [this](engine::PointerEventData&) { SkipNewUpgrade(); });
  }
}

float UpgradesMenu::PanelWidth() const {
  const engine::RectTransform* rt = rightPanel ? rightPanel->rectTransform() : nullptr;
  return rt ? rt->rect().width : 0.0f;
}

float UpgradesMenu::GroupWidth(const UpgradeMenuItem& item) const {
  return item.groupRect ? item.groupRect->rect().width : 0.0f;
}

// Update asks for this width through TabZone, so the measured value is kept. The key joins the
// rect with the UI module's change counters; when one of them differs the width is measured again.
// Without a UI module there are no counters to compare, and the width is measured on each call.
float UpgradesMenu::WeaponsWidth() const {
  const engine::RectTransform* rect = weapons.groupRect.get();
  const engine::UiModule* ui = engine::UiModule::Find();
  if (!rect || !ui) return GroupWidth(weapons);
  const KeptWidth now{rect, ui->layoutInputChanges(), ui->rectTransformsMade(), ui->rectTransformsMoved()};
  if (!weaponsWidthKnown_ || !(now == weaponsWidthFor_)) {
    weaponsWidth_ = rect->rect().width;
    weaponsWidthFor_ = now;
    weaponsWidthKnown_ = true;
  }
  return weaponsWidth_;
}

float UpgradesMenu::GroupX(const UpgradeMenuItem& item) const {
  return item.groupRect ? item.groupRect->offsetMin().x : 0.0f;
}

void UpgradesMenu::Start() {
  coins = engine::FindObjectOfType<CoinsHandler>();
  souls = engine::FindObjectOfType<SoulsHandler>();
  if (!energyBanner) energyBanner = BuyCoinsEnergy::Find();
  if (leftArrow && notched && notched()) leftArrow->SetActive(false);
  // The slides are measured in the laid-out sizes.
  engine::Canvas::ForceUpdateCanvases();

  // The panel's scene position is its open position. It is shifted right by its own width, and
  // that hidden place becomes rpStartX: a panel 600 wide at x 0 rests at 600 and opens to 600 -
  // 600 = 0. OpenPanel, SwapPanel and ClosePanel all count from it.
  if (engine::RectTransform* rp = rightPanel ? rightPanel->rectTransform() : nullptr) {
    rp->setAnchoredPosition({rp->anchoredPosition().x + PanelWidth(), rp->anchoredPosition().y});
    rpStartX = rp->anchoredPosition().x;
  }
  // The same idea vertically: a screen 1080 high at y 0 is parked at 1080, kept in menuSstartY,
  // and OpenUpgrades brings it down to 0. The height must be read before the object is switched
  // off here.
  if (engine::RectTransform* screen = menuS ? menuS->rectTransform() : nullptr) {
    screen->setAnchoredPosition({screen->anchoredPosition().x, screen->anchoredPosition().y + screen->rect().height});
    menuSstartY = screen->anchoredPosition().y;
    screen->gameObject()->SetActive(false);
  }

  // Tab numbers are positions in this list: 0 weapons, 1 shields, 2 bonuses. Update checks its
  // size because the list is empty until this point.
  allItems = {&weapons, &shields, &bonuses};
  SetEffects(false, false);

  for (int tab = 0; tab < 3; ++tab) {
    UpgradeMenuItem* item = allItems[static_cast<size_t>(tab)];
    if (!item->titleButton) continue;
    item->titleButton->AddListener(engine::EventTrigger::EventType::PointerDown,
                                   [this, tab](engine::PointerEventData&) { JumpToTab(tab); });
  }
  if (close) {
    close->Get(engine::EventTrigger::EventType::PointerDown).RemoveAllListeners();
    close->AddListener(engine::EventTrigger::EventType::PointerDown,
                       [this](engine::PointerEventData&) { ClosePanel(); });
  }

  // The settings' entries learn their places on the strip: weapons, then shields, then bonuses.
  const UpgradesData* data = UpgradesData::Instance();
  // Looks in the same order as UpgradesData::Settings, but needs a writable pointer, since the
  // items' index fields are set below.
  UpgradeSettings* settings = nullptr;
  if (data && data->settings)
    settings = data->settings.get();
  else if (const LevelSettings* tuning = LevelSettings::Active())
    settings = tuning->upgradeSettings.get();
  if (!settings) {
    GameLog::LogError("UpgradesMenu: no upgrade settings; the screen shows no items");
    return;
  }
  const bool tutorial = InTutorial();
  const int weaponCount = static_cast<int>(settings->weaponUpgrades.size());
  const int shieldCount = static_cast<int>(settings->shieldUpgrades.size());
  // The indexes must be written before AddIcons, because the icon handlers capture copies of the
  // items and PanelMotion compares the copied index. With 5 weapons and 3 shields, the shields get
  // 5 to 7 and the first bonus gets 8.
  for (int i = 0; i < weaponCount; ++i) settings->weaponUpgrades[static_cast<size_t>(i)].index = i;
  for (int i = 0; i < shieldCount; ++i) settings->shieldUpgrades[static_cast<size_t>(i)].index = i + weaponCount;
  for (size_t i = 0; i < settings->bonusUpgrades.size(); ++i)
    settings->bonusUpgrades[i].index = static_cast<int>(i) + weaponCount + shieldCount;
  AddIcons(settings->weaponUpgrades, weapons, 0, tutorial);
  AddIcons(settings->shieldUpgrades, shields, weaponCount, tutorial);
  AddIcons(settings->bonusUpgrades, bonuses, weaponCount + shieldCount, tutorial);
}

template <class Setting>
void UpgradesMenu::AddIcons(const std::vector<Setting>& items, UpgradeMenuItem& group, int firstIndex, bool tutorial) {
  // One icon prefab serves the three groups; without it the strip stays empty.
  if (weaponIcon.empty()) return;
  engine::Transform* parent = group.groupRect ? group.groupRect.get() : nullptr;
  for (size_t i = 0; i < items.size(); ++i) {
    const Setting& item = items[i];
    engine::GameObject* go = weaponIcon.Instantiate(parent);
    if (!go) return;
    icons_.push_back(go);
    go->setName(EnumName(item.type));
    if (UpgradeIcon* upgradeIcon = go->GetComponent<UpgradeIcon>()) {
      upgradeIcon->SetIcon(item.info.icon);
      upgradeIcon->SetLabel(item.info.GetShopName());
    }
    engine::Button* button = go->GetComponent<engine::Button>();
    if (!button) continue;
    // In the last tutorial level only the first weapon can be opened.
    const bool tutorialLocked = tutorial && !(firstIndex == 0 && i == 0);
    // A locked icon is still shown with its picture and name, but gets no click handler.
    if (item.info.disabled || tutorialLocked) {
      button->setInteractable(false);
      continue;
    }
    // The handler keeps its own copy of the item, so it does not depend on the settings' vector
    // staying in place.
    const Setting copy = item;
    button->onClick.SetListener([this, copy] { SetRP(copy); });
  }
}

void UpgradesMenu::OpenUpgrades() {
  Click();
  if (menuS) {
    // A closing slide may still be running, and its completion switches the screen off; it is
    // cancelled before the screen is shown again.
    menuS->CancelAnimations();
    menuS->gameObject()->SetActive(true);
    const float height = menuS->rectTransform() ? menuS->rectTransform()->rect().height : 0.0f;
    menuS->MoveTo({0, menuSstartY - height}, menuOpenTime);
  }
  if (engine::RectTransform* rp = rightPanel ? rightPanel->rectTransform() : nullptr) {
    rightPanel->CancelAnimations();
    // The panel snaps to its hidden place without a slide, and rpOpened is cleared to match, so
    // the next item chosen takes the opening path in PanelMotion.
    rp->setAnchoredPosition({rpStartX, rp->anchoredPosition().y});
  }
  SetEffects(false, false);
  rpOpened = false;
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (Analytics* a = AnalyticsModuleManager::Analytics()) {
    if (scene && scene->name() == TutorialScene)
      a->LogTutorialSteps(Analytics::TutorialSteps::Open_UpgradeScreen);
    else if (scene && scene->name() == "Menu")
      a->LogLobbyPress(Analytics::Lobby_Button::Upgrade, false, Analytics::SurpriseType::None);
  }
}

void UpgradesMenu::CloseUpgrades() {
  if (!IsOpen()) return;
  ClosePanel();
  if (AudioManager* audio = AudioManager::instance) audio->BackButton();
  menuS->CancelAnimations();
  engine::Ref<engine::AnimatedLayout> screen = menuS;
  // The screen is switched off after the slide, so it stays visible while moving. The callback
  // holds a Ref and checks it, because the layout may be gone by then.
  menuS->MoveTo({0, menuSstartY}, menuOpenTime).OnComplete([screen] {
    if (engine::AnimatedLayout* s = screen.get()) s->gameObject()->SetActive(false);
  });
  // Leaving the screen ends this tutorial step: the owner is told, the arrow goes away and the
  // upgrades button is locked.
  if (InTutorial()) {
    if (tutorialClosed) tutorialClosed();
    if (arrow) arrow->SetActive(false);
    if (upgradesButton) upgradesButton->setInteractable(false);
    if (Analytics* a = AnalyticsModuleManager::Analytics())
      a->LogTutorialSteps(Analytics::TutorialSteps::Close_UpgradeScreen);
  }
}

// Maps the strip's scroll position to a tab, or -1 outside the known ranges. Scrolling right makes
// x more negative. With scrollMod 2, weapons width 800, shields offset 600 and bonuses offset
// 1000, tab 0 runs from 10 to just above -400, tab 1 from -400 to just above -700, and tab 2 from
// -700 to -1200.
int UpgradesMenu::TabZone(float x) const {
  // A scrollMod of zero counts as 1, which keeps the divisions below defined.
  const float m = scrollMod != 0 ? scrollMod : 1.0f;
  const float W = WeaponsWidth(), S0 = GroupX(shields), B0 = GroupX(bonuses);
  if (x <= 10 && x > -W / m) return 0;
  if (x <= -W / m && x > (-W - S0) / m) return 1;
  if (x <= (-W - S0) / m && x >= (-W - S0 - B0) / m) return 2;
  return -1;
}

// The strip position a tab jump scrolls to: weapons at the start, shields centred in the viewport,
// bonuses with their right end at the viewport's right edge. With viewport 1000, widths 800, 600
// and 700 and spacing 20, shields give 500 - (800 + 300 + 20) = -620 and bonuses 1000 - 2140 =
// -1140.
float UpgradesMenu::TabTarget(int tab) const {
  const float V = viewPort ? viewPort->rect().width : 0.0f;
  const float W = GroupWidth(weapons), Sw = GroupWidth(shields), Bw = GroupWidth(bonuses);
  const float s = horGroup ? horGroup->spacing : 0.0f;
  if (tab == 1) return V / 2 - (W + Sw / 2 + s);
  if (tab == 2) return V - (W + Sw + Bw + 2 * s);
  return 0;
}

void UpgradesMenu::Update() {
  if (content && allItems.size() == 3) {
    const int zone = TabZone(content->anchoredPosition().x);
    // The sprites change when the zone changes, not on each frame. A position outside the zones
    // keeps the last tab lit.
    if (zone >= 0 && zone != selectedIndex) {
      for (int i = 0; i < 3; ++i) allItems[static_cast<size_t>(i)]->SetActiveSprite(i == zone);
      selectedIndex = zone;
    }
  }
  // Escape closes one layer at a time: the item panel first, then the screen. In the tutorial it
  // closes the panel but not the screen.
  if (InputFilter::IsEscPressed() && IsOpen() && !ShopPanelOpen()) {
    if (rpOpened)
      ClosePanel();
    else if (!InTutorial())
      CloseUpgrades();
  }
}

void UpgradesMenu::JumpToTab(int tab) {
  // A previous jump and the scroll's own inertia are stopped first; otherwise they would keep
  // moving the strip against the new routine.
  if (scrollRoutine_) StopCoroutine(scrollRoutine_);
  if (engine::ScrollRect* strip = viewPort ? viewPort->GetComponent<engine::ScrollRect>() : nullptr)
    strip->StopMovement();
  scrollRoutine_ = StartCoroutine(ScrollStrip(TabTarget(tab)));
}

engine::Routine UpgradesMenu::ScrollStrip(float target) {
  Click();
  if (!content) co_return;
  const float start = content->anchoredPosition().x;
  float t = 0;
  while (true) {
    // Progress uses unscaled time, so the strip moves even when the game's time scale is 0. With
    // moveTime 0.5 and frames of 0.1 s it takes five steps; a moveTime of 0 or less jumps at once.
    // The clamp to 1 makes the last step land on the target.
    t = moveTime > 0 ? std::min(1.0f, t + engine::Time::unscaledDeltaTime() / moveTime) : 1.0f;
    // Checked again on each pass, since the content may be destroyed while the routine waits for
    // the next frame.
    if (!content) co_return;
    content->setAnchoredPosition({engine::Mathf::Lerp(start, target, t), content->anchoredPosition().y});
    if (t >= 1) co_return;
    co_await engine::NextFrame();
  }
}

// --- The panel ---

void UpgradesMenu::SetEffects(bool panelGlow, bool finishedGlow) {
  if (iconEffect) iconEffect->SetActive(panelGlow);
  if (finishedIconEffect) finishedIconEffect->SetActive(finishedGlow);
}

void UpgradesMenu::OpenPanel() {
  if (!rightPanel) return;
  rightPanel->CancelAnimations();
  engine::Ref<UpgradesMenu> self(this);
  rightPanel->MoveXTo(rpStartX - PanelWidth(), rpAnimTime).OnComplete([self] {
    if (UpgradesMenu* m = self.get(); m && m->iconEffect) m->iconEffect->SetActive(true);
  });
  // Set when the slide starts, not when it ends, so a click on another icon during the slide
  // already counts as a swap.
  rpOpened = true;
}

// Slides the panel out and back in to mark a change of item. Each half takes rpAnimTime / 2, so a
// swap lasts as long as a plain opening. The glow goes off while the panel is hidden and returns
// once it is back in place.
void UpgradesMenu::SwapPanel() {
  if (!rightPanel) return;
  rightPanel->CancelAnimations();
  engine::Ref<UpgradesMenu> self(this);
  rightPanel->MoveXTo(rpStartX, rpAnimTime / 2).OnComplete([self] {
    UpgradesMenu* m = self.get();
    if (!m || !m->rightPanel) return;
    if (m->iconEffect) m->iconEffect->SetActive(false);
    m->rightPanel->MoveXTo(m->rpStartX - m->PanelWidth(), m->rpAnimTime / 2).OnComplete([self] {
      if (UpgradesMenu* again = self.get(); again && again->iconEffect) again->iconEffect->SetActive(true);
    });
  });
  rpOpened = true;
}

void UpgradesMenu::ClosePanel() {
  Click();
  if (rightPanel) {
    rightPanel->CancelAnimations();
    engine::Ref<UpgradesMenu> self(this);
    rightPanel->MoveXTo(rpStartX, rpAnimTime).OnComplete([self] {
      if (UpgradesMenu* m = self.get()) m->SetEffects(false, false);
    });
  }
  rpOpened = false;
}

// Picks the panel's movement: closed opens, another item swaps, the same item stays still. The
// last case covers the redraw after a purchase. The result tells ShowFinished whether to hold its
// icon animation back until the panel has arrived.
bool UpgradesMenu::PanelMotion(int index) {
  bool delayed = false;
  if (!rpOpened) {
    OpenPanel();
    delayed = true;
  } else if (lastSelected != index) {
    SwapPanel();
    delayed = true;
  }
  lastSelected = index;
  return delayed;
}

void UpgradesMenu::SetTierMark(engine::UiImage* mark, bool opened) {
  if (!mark) return;
  const std::string& sprite = opened ? openedTier : closedTier;
  if (!sprite.empty()) mark->setSpritePath(sprite);
  mark->setColor(opened ? openedTierColor : closedTierColor);
}

void UpgradesMenu::SetTierMarks(int currentTier) {
  SetTierMark(tier1.get(), currentTier >= 1);
  SetTierMark(tier2.get(), currentTier >= 2);
  // The third mark stays closed here because an item with three completed tiers goes to
  // ShowFinished. With currentTier 1, the first mark is open and the other two are closed.
  SetTierMark(tier3.get(), false);
}

void UpgradesMenu::SetBackground(bool finishedView) {
  if (!rpBG) return;
  const std::string& sprite = finishedView ? finishedBG : notFinishedBG;
  if (!sprite.empty()) rpBG->setSpritePath(sprite);
  rpBG->setColor(finishedView ? finishedBGColor : notFinishedBGColor);
}

void UpgradesMenu::SetRP(const WeaponUpgradeSetting& item) {
  if (arrowShop) arrowShop->SetActive(false);
  ShowItem(item);
}
void UpgradesMenu::SetRP(const ShieldUpgradeSetting& item) { ShowItem(item); }
void UpgradesMenu::SetRP(const BonusUpgradeSetting& item) { ShowItem(item); }

template <class Setting>
void UpgradesMenu::ShowItem(const Setting& item) {
  using Field = typename Family<Setting>::Field;
  Click();
  const bool delayed = PanelMotion(item.index);
  UpgradesData* data = UpgradesData::Instance();
  const UpgradeSettings* settings = Settings();
  if (!data || !settings) return;
  // A copy, with zero progress when the player has no record of the item, so the panel can show it
  // as not yet started.
  const auto record = data->LocalRecordOf(item);
  // currentTier counts completed tiers, so 0 to 2 is the tier being bought and 3 means nothing is
  // left to buy.
  if (record.currentTier > 2) {
    ShowFinished(item, delayed);
    return;
  }
  if (finished) finished->SetActive(false);
  if (notFinished) notFinished->SetActive(true);
  SetBackground(false);
  const std::string name = item.info.GetShopName();
  if (upgradeName) upgradeName->setText(name);
  if (icon && !item.info.icon.empty()) icon->setSpritePath(item.info.icon);
  // Rows are hidden first and shown again one by one below; otherwise an item with fewer stats
  // would keep rows of the previous one.
  for (auto& row : upgradeFields) MenuUpgradeField::Of(row.get()).SetShown(false);

  if (coinsText) coinsText->setText(std::to_string(data->GetCoinPrice(item)));
  if (soulsText) soulsText->setText(std::to_string(data->GetSoulsPrice(item)));

  const auto* tier = item.Tier(record.currentTier);
  // A missing tier gives 0 levels: the text reads "0" after the slash, the meter is empty and no
  // stat rows appear. Otherwise level 2 of 5 fills the meter to 0.4.
  const int levels = tier ? tier->levelsToEndTier : 0;
  if (levelText) levelText->setText(std::to_string(record.level) + "/" + std::to_string(levels));
  if (fillMeter)
    fillMeter->setFillAmount(levels > 0 ? static_cast<float>(record.level) / static_cast<float>(levels) : 0.0f);
  SetTierMarks(record.currentTier);

  if (tier) {
    // The shorter of the two lists sets the count, so stats beyond the panel's rows are not shown.
    const size_t rows = std::min(tier->fields.size(), upgradeFields.size());
    for (size_t k = 0; k < rows; ++k) {
      const Field stat = tier->fields[k].field;
      const MenuUpgradeField row = MenuUpgradeField::Of(upgradeFields[k].get());
      const ShopUpgradeValue value = data->GetShopUpgradeValue(item, stat, record.currentTier);
      if (row.image) {
        const std::string image = settings->GetTypeImage(stat);
        if (!image.empty()) row.image->setSpritePath(image);
      }
      if (row.amount) row.amount->setText(FormatValue(value.shown));
      if (row.progressBar) row.progressBar->setFillAmount(std::isfinite(value.progress) ? value.progress : 0.0f);
      if (row.desc) row.desc->setText(settings->GetTypeDesc(stat));
      row.SetShown(true);
    }
  }

  const Setting copy = item;
  if (buyButton) {
    buyButton->onClick.SetListener([this, copy] { BuyWithCoins(copy); });
    // In the tutorial the button is not switched back on, because Buy locks it after the tutorial
    // purchase and reopening the panel must not undo that.
    if (!InTutorial()) buyButton->setInteractable(true);
  }
  if (buySoulsButton) {
    if constexpr (std::is_same_v<Setting, WeaponUpgradeSetting>) {
      // The tutorial step is paid with coins: the souls button is locked and the return skips its
      // handler. OpenPistolSend keeps the analytics step from being logged again on each redraw.
      if (InTutorial()) {
        buySoulsButton->setInteractable(false);
        if (!OpenPistolSend) {
          OpenPistolSend = true;
          if (Analytics* a = AnalyticsModuleManager::Analytics())
            a->LogTutorialSteps(Analytics::TutorialSteps::Open_Pistol_Upgrade);
        }
        return;
      }
    }
    buySoulsButton->onClick.SetListener([this, copy] { BuyWithSouls(copy); });
    buySoulsButton->setInteractable(true);
  }
}

template <class Setting>
void UpgradesMenu::ShowFinished(const Setting& item, bool delayed) {
  SetBackground(true);
  if (finished) finished->SetActive(true);
  if (notFinished) notFinished->SetActive(false);
  if (finishedIconS) {
    finishedIconS->CancelAnimations();
    finishedIconS->transform()->setLocalScale({0, 0});
    // The icon grows from nothing; when the panel is still moving it waits rpAnimTime, so the
    // growth is seen in the open panel.
    finishedIconS->ScaleTo(1.0f, scaleAnimTime).SetEase(scaleCurve).SetDelay(delayed ? rpAnimTime : 0.0f);
  }
  if (finishedIconEffect) finishedIconEffect->SetActive(true);
  for (auto& row : finishedUpgradeFields) MenuUpgradeField::Of(row.get()).SetShown(false);
  if (finishedRPName) finishedRPName->setText(item.info.GetShopName());
  if (finishedIcon && !item.info.icon.empty()) finishedIcon->setSpritePath(item.info.icon);
  UpgradesData* data = UpgradesData::Instance();
  const UpgradeSettings* settings = Settings();
  if (!data || !settings) return;
  // A finished item has no tier being bought, so the first tier's stats supply the rows and their
  // values are taken at tier index 2, the last one.
  const size_t rows = std::min(item.tier1.fields.size(), finishedUpgradeFields.size());
  for (size_t k = 0; k < rows; ++k) {
    const auto stat = item.tier1.fields[k].field;
    const MenuUpgradeField row = MenuUpgradeField::Of(finishedUpgradeFields[k].get());
    if (row.image) {
      const std::string image = settings->GetTypeImage(stat);
      if (!image.empty()) row.image->setSpritePath(image);
    }
    if (row.amount) row.amount->setText(FormatValue(data->GetShopUpgradeValue(item, stat, 2).shown));
    if (row.desc) row.desc->setText(settings->GetTypeDesc(stat));
    row.SetShown(true);
  }
}

// --- Purchases ---

void UpgradesMenu::BuyWithCoins(const WeaponUpgradeSetting& item) { Buy(item, false); }
void UpgradesMenu::BuyWithCoins(const ShieldUpgradeSetting& item) { Buy(item, false); }
void UpgradesMenu::BuyWithCoins(const BonusUpgradeSetting& item) { Buy(item, false); }
void UpgradesMenu::BuyWithSouls(const WeaponUpgradeSetting& item) { Buy(item, true); }
void UpgradesMenu::BuyWithSouls(const ShieldUpgradeSetting& item) { Buy(item, true); }
void UpgradesMenu::BuyWithSouls(const BonusUpgradeSetting& item) { Buy(item, true); }

// Order matters here: the price is read first because it depends on the progress that Upgrade
// changes, affordability and CanUpgrade are checked before charging, and the panel is redrawn
// after the raise so it shows the new values and prices.
template <class Setting>
void UpgradesMenu::Buy(const Setting& item, bool withSouls) {
  using Field = typename Family<Setting>::Field;
  constexpr bool isWeapon = std::is_same_v<Setting, WeaponUpgradeSetting>;
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  UpgradesData* data = UpgradesData::Instance();
  if (!profile || !data) return;
  const int price = withSouls ? data->GetSoulsPrice(item) : data->GetCoinPrice(item);
  const int balance = withSouls ? profile->souls : profile->points;
  AudioManager* audio = AudioManager::instance;
  // An exact balance is enough: 100 coins buy a step priced 100. With less, the bank banner opens
  // and nothing is charged.
  if (balance < price) {
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
    if (audio) {
      if (!withSouls && isWeapon)
        audio->NoCoins();
      else if (audio->audioFiles)
        audio->PlayOneShotUiMixer(withSouls ? audio->audioFiles->notEnoughSouls : audio->audioFiles->notEnoughtCoins);
    }
    return;
  }
  // A step that would raise nothing (a finished item, a tier without values) is not charged.
  if (!data->CanUpgrade(item.type)) {
    GameLog::Log("UpgradesMenu: " + EnumName(item.type) + " has nothing left to raise; nothing is charged");
    SetRP(item);
    return;
  }
  Click();
  if (withSouls) {
    // When the counter widget exists the payment goes through it as a negative amount; otherwise
    // the profile is debited and saved directly. The coins branch works the same way with
    // profile->points.
    if (souls)
      souls->AddSoulsAnimation(-price, true);
    else {
      profile->souls -= price;
      profile->SaveToDefaultPath();
    }
  } else {
    if (coins)
      coins->AddCoinsAnimation(-price, true, true);
    else {
      profile->points -= price;
      profile->SaveToDefaultPath();
    }
  }
  int id = 0;
  data->Upgrade(item.type, id);
  lastRaised = id;
  // If this step completed the third tier, the redraw switches to the finished view, without a
  // slide because the item is the same.
  SetRP(item);
  ShowNewUpgrade(static_cast<Field>(id));
  if constexpr (isWeapon) {
    if (!withSouls && InTutorial()) {
      if (Analytics* a = AnalyticsModuleManager::Analytics())
        a->LogTutorialSteps(Analytics::TutorialSteps::Upgrade_Pistol);
      if (tutorialUpgraded) tutorialUpgraded();
      // Comes after SetRP, so the redraw has already happened when the button is locked. The close
      // image is enabled so the player can go on to leave the panel.
      if (buyButton) buyButton->setInteractable(false);
      if (close)
        if (engine::UiImage* image = close->gameObject()->GetComponent<engine::UiImage>()) image->setEnabled(true);
    }
  }
  if (Analytics* a = AnalyticsModuleManager::Analytics()) {
    Family<Setting>::LogSink(*a, withSouls ? Analytics::Currency::Souls : Analytics::Currency::Coins, price, item.type);
    // The record is read again after the raise, so the level logged is the new one, while price is
    // still the amount charged.
    const auto* record = data->GetUpgradeData(item.type, true);
    a->UpgradeAnItem(Family<Setting>::item, static_cast<int>(item.type), record ? record->level : 0);
  }
}

// --- The new-upgrade popup ---

template <class Field>
void UpgradesMenu::ShowNewUpgrade(Field field) {
  const UpgradeSettings* settings = Settings();
  if (newUpDescription && settings) newUpDescription->setText(settings->GetTypeDesc(field));
  if (upgradedField && settings) {
    const std::string image = settings->GetTypeImage(field);
    if (!image.empty()) upgradedField->setSpritePath(image);
  }
  // A second purchase during the popup restarts it; NewUpgradePopup resets the transparency and
  // scale left by the interrupted run.
  if (popupRoutine_) StopCoroutine(popupRoutine_);
  popupRoutine_ = StartCoroutine(NewUpgradePopup());
}

engine::Routine UpgradesMenu::NewUpgradePopup() {
  if (getNewTrigger) getNewTrigger->setEnabled(true);
  if (bgGetNew) {
    bgGetNew->CancelAnimations();
    bgGetNew->gameObject()->SetActive(true);
    bgGetNew->setAlpha(0);
  }
  if (iconGetNew) {
    iconGetNew->CancelAnimations();
    iconGetNew->transform()->setLocalScale({0, 0});
  }
  for (auto& tape : tapeS)
    if (tape) {
      tape->CancelAnimations();
      tape->setAlpha(0);
      tape->AlphaTo(1, bgTime);
    }
  if (bgGetNew) bgGetNew->AlphaTo(0.7f, bgTime);
  co_await engine::RealSeconds(bgTime);
  if (iconGetNew) iconGetNew->ScaleTo(1.0f, iconTime).SetEase(scaleCurve);
  // The growth time is part of this wait, so the icon stands at full size for showTime.
  co_await engine::RealSeconds(iconTime + showTime);
  if (iconGetNew) iconGetNew->ScaleTo(0.0f, iconTime).SetEase(engine::Ease::InBack);
  co_await engine::RealSeconds(iconTime);
  for (auto& tape : tapeS)
    if (tape) tape->AlphaTo(0, bgTime);
  if (bgGetNew) bgGetNew->AlphaTo(0, bgTime);
  co_await engine::RealSeconds(bgTime);
  if (bgGetNew) bgGetNew->gameObject()->SetActive(false);
  if (getNewTrigger) getNewTrigger->setEnabled(false);
}

void UpgradesMenu::SkipNewUpgrade() {
  if (getNewTrigger) getNewTrigger->setEnabled(false);
  // The routine is stopped before the quick fade starts; otherwise it would wake from its wait and
  // start its own animations over it.
  if (popupRoutine_) StopCoroutine(popupRoutine_);
  popupRoutine_ = {};
  if (bgGetNew) {
    bgGetNew->CancelAnimations();
    engine::Ref<engine::AnimatedLayout> bg = bgGetNew;
    bgGetNew->AlphaTo(0, 0.1f).OnComplete([bg] {
      // The background is switched off after its 0.1 s fade, through a checked Ref because it may
      // be destroyed in the meantime.
      if (engine::AnimatedLayout* b = bg.get()) b->gameObject()->SetActive(false);
    });
  }
  if (iconGetNew) {
    iconGetNew->CancelAnimations();
    iconGetNew->ScaleTo(0.0f, 0.1f);
  }
  for (auto& tape : tapeS)
    if (tape) tape->AlphaTo(0, 0.1f);
}

}  // namespace Brawler::Upgrades

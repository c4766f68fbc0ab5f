#pragma once
// The upgrades screen: it slides down over the scene and sells upgrade levels of the weapons, shields
// and bonuses for coins or souls. The items stand in three groups on one horizontally scrolling strip
// with a tab per group; tapping one slides in the right-hand panel with its name, tier marks, level,
// stat rows and the two prices, or the finished view once it has all three tiers. A purchase takes
// the price only when the step can raise a stat, runs the step, refreshes the panel and shows the
// raised stat in a short popup.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/BonusType.h"
#include "foundation/ShieldType.h"
#include "foundation/UpgradeSettings.h"
#include "foundation/WeaponType.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ease.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brawler {
class BuyCoinsEnergy;
class CoinsHandler;
class SoulsHandler;
}  // namespace Brawler

namespace Brawler::Upgrades {

/// The icon of one item on the strip (its template carries a button too).
class UpgradeIcon : public engine::Component {
 public:
  engine::Ref<engine::UiImage> logo;
  engine::Ref<engine::Text> label;  // the item's name under the picture; may be absent

  void SetIcon(const std::string& sprite) {
    if (logo && !sprite.empty()) logo->setSpritePath(sprite);
  }
  void SetLabel(const std::string& text) {
    if (label) label->setText(text);
  }

  template <class V>
  void Fields(V& v) {
    v("logo", logo);
    v("label", label);
  }
};

/// One group of the strip and its tab title.
struct UpgradeMenuItem {
  engine::Ref<engine::UiImage> titleImage;
  engine::Ref<engine::EventTrigger> titleButton;
  std::string activeSprite, inactiveSprite;
  engine::Color activeColor{1, 1, 1, 1}, inactiveColor{0.5f, 0.5f, 0.5f, 1};
  engine::Ref<engine::RectTransform> groupRect;

  void SetActiveSprite(bool b);

  template <class V>
  void Fields(V& v, const std::string& name) {
    v(name + ".titleImage", titleImage);
    v(name + ".titleButton", titleButton);
    v(name + ".activeSprite", activeSprite);
    v(name + ".inactiveSprite", inactiveSprite);
    v(name + ".activeColor", activeColor);
    v(name + ".inactiveColor", inactiveColor);
    v(name + ".groupRect", groupRect);
  }
};

/// One stat row of the panel, found in its row object: "Icon" (the stat's image), "Amount", "Desc"
/// and "Bar" (a filled image). Showing or hiding the row switches the icon's parent, the row.
struct MenuUpgradeField {
  engine::UiImage* image = nullptr;
  engine::Text* amount = nullptr;
  engine::Text* desc = nullptr;
  engine::UiImage* progressBar = nullptr;

  static MenuUpgradeField Of(engine::GameObject* row);
  void SetShown(bool shown) const;
};

class UpgradesMenu : public engine::Component {
 public:
  // --- Scene references and designer values ---
  engine::Ref<engine::GameObject> leftArrow;
  engine::Ease scaleCurve = engine::Ease::OutBack;
  float scaleAnimTime = 0.3f;
  engine::Ref<engine::AnimatedLayout> menuS;
  float menuOpenTime = 0.3f;
  float moveTime = 0.25f;
  float scrollMod = 1.0f;
  engine::PrefabRef weaponIcon;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::RectTransform> viewPort;
  engine::Ref<engine::HorizontalLayoutGroup> horGroup;
  std::string openedTier, closedTier;
  engine::Color openedTierColor{1, 0.8f, 0.2f, 1}, closedTierColor{0.3f, 0.3f, 0.3f, 1};
  engine::Ref<engine::Text> upgradeName;
  engine::Ref<engine::GameObject> notFinished;
  float rpAnimTime = 0.3f;
  engine::Ref<engine::AnimatedLayout> rightPanel;
  engine::Ref<engine::EventTrigger> close;
  engine::Ref<engine::UiImage> icon;
  engine::Ref<engine::GameObject> iconEffect;
  engine::Ref<engine::UiImage> tier1, tier2, tier3;
  std::vector<engine::Ref<engine::GameObject>> upgradeFields;
  engine::Ref<engine::UiImage> fillMeter;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Text> coinsText;
  engine::Ref<engine::Button> buySoulsButton;
  engine::Ref<engine::Text> soulsText;
  engine::Ref<engine::Text> finishedRPName;
  engine::Ref<engine::GameObject> finished;
  engine::Ref<engine::UiImage> finishedIcon;
  engine::Ref<engine::GameObject> finishedIconEffect;
  std::vector<engine::Ref<engine::GameObject>> finishedUpgradeFields;
  engine::Ref<engine::AnimatedLayout> finishedIconS;
  engine::Ref<engine::UiImage> rpBG;
  std::string notFinishedBG, finishedBG;
  engine::Color notFinishedBGColor{0.12f, 0.14f, 0.2f, 0.95f}, finishedBGColor{0.2f, 0.16f, 0.08f, 0.95f};
  engine::Ref<engine::EventTrigger> getNewTrigger;
  float bgTime = 0.2f, iconTime = 0.25f, showTime = 1.2f;
  std::vector<engine::Ref<engine::AnimatedLayout>> tapeS;
  engine::Ref<engine::AnimatedLayout> bgGetNew;
  engine::Ref<engine::AnimatedLayout> iconGetNew;
  engine::Ref<engine::UiImage> upgradedField;
  engine::Ref<engine::Text> newUpDescription;
  UpgradeMenuItem weapons, shields, bonuses;
  engine::Ref<engine::GameObject> arrow, arrowShop;
  engine::Ref<engine::Button> upgradesButton;
  engine::Ref<BuyCoinsEnergy> energyBanner;  // looked up at start when not set
  // What the scene binds to the screen: the buttons that open it and its close button.
  std::vector<engine::Ref<engine::Button>> openButtons;
  engine::Ref<engine::Button> closeButton;

  // --- State ---
  std::vector<UpgradeMenuItem*> allItems;
  int selectedIndex = -1;
  float rpStartX = 0;
  bool rpOpened = false;
  CoinsHandler* coins = nullptr;
  SoulsHandler* souls = nullptr;
  int lastSelected = -1;
  float menuSstartY = 0;
  bool OpenPistolSend = false;

  /// The real-money shop's panel is showing (the shop fills this in; absent: it never is).
  static inline std::function<bool()> shopOpen;
  /// The interface's notch switch (filled in by start-up; absent: no notch).
  static inline std::function<bool()> notched;
  /// The last tutorial level's companions: its arrows after the first purchase, and its arrows and
  /// the results screen's next button when the screen closes (the tutorial fills these in).
  static inline std::function<void()> tutorialUpgraded;
  static inline std::function<void()> tutorialClosed;

  static constexpr const char* TutorialScene = "Tutorial_3.2";

  template <class V>
  void Fields(V& v) {
    v("leftArrow", leftArrow);
    v("scaleCurve", scaleCurve);
    v("scaleAnimTime", scaleAnimTime);
    v("menuS", menuS);
    v("menuOpenTime", menuOpenTime);
    v("moveTime", moveTime);
    v("scrollMod", scrollMod);
    v("weaponIcon", weaponIcon);
    v("content", content);
    v("viewPort", viewPort);
    v("horGroup", horGroup);
    v("openedTier", openedTier);
    v("closedTier", closedTier);
    v("openedTierColor", openedTierColor);
    v("closedTierColor", closedTierColor);
    v("upgradeName", upgradeName);
    v("notFinished", notFinished);
    v("rpAnimTime", rpAnimTime);
    v("rightPanel", rightPanel);
    v("close", close);
    v("icon", icon);
    v("iconEffect", iconEffect);
    v("tier1", tier1);
    v("tier2", tier2);
    v("tier3", tier3);
    v("upgradeFields", upgradeFields);
    v("fillMeter", fillMeter);
    v("levelText", levelText);
    v("buyButton", buyButton);
    v("coinsText", coinsText);
    v("buySoulsButton", buySoulsButton);
    v("soulsText", soulsText);
    v("finishedRPName", finishedRPName);
    v("finished", finished);
    v("finishedIcon", finishedIcon);
    v("finishedIconEffect", finishedIconEffect);
    v("finishedUpgradeFields", finishedUpgradeFields);
    v("finishedIconS", finishedIconS);
    v("rpBG", rpBG);
    v("notFinishedBG", notFinishedBG);
    v("finishedBG", finishedBG);
    v("notFinishedBGColor", notFinishedBGColor);
    v("finishedBGColor", finishedBGColor);
    v("getNewTrigger", getNewTrigger);
    v("bgTime", bgTime);
    v("iconTime", iconTime);
    v("showTime", showTime);
    v("tapeS", tapeS);
    v("bgGetNew", bgGetNew);
    v("iconGetNew", iconGetNew);
    v("upgradedField", upgradedField);
    v("newUpDescription", newUpDescription);
    weapons.Fields(v, "weapons");
    shields.Fields(v, "shields");
    bonuses.Fields(v, "bonuses");
    v("arrow", arrow);
    v("arrowShop", arrowShop);
    v("upgradesButton", upgradesButton);
    v("energyBanner", energyBanner);
    v("openButtons", openButtons);
    v("closeButton", closeButton);
  }

  void Awake() override;
  void Start() override;
  void Update() override;

  void OpenUpgrades();
  void CloseUpgrades();
  void SkipNewUpgrade();

  /// The screen is open (`menuS` active).
  bool IsOpen() const { return menuS && menuS->gameObject()->activeSelf(); }
  /// The coin and energy panel or the real-money shop is showing over the screen.
  bool ShopPanelOpen() const;
  /// The tab a strip position falls in (0 weapons, 1 shields, 2 bonuses), or -1 outside the zones.
  int TabZone(float x) const;
  /// Where a tab jump scrolls the strip to.
  float TabTarget(int tab) const;
  /// Shows an item in the panel (the icons' taps).
  void SetRP(const WeaponUpgradeSetting& item);
  void SetRP(const ShieldUpgradeSetting& item);
  void SetRP(const BonusUpgradeSetting& item);
  /// The buy buttons' actions on an item.
  void BuyWithCoins(const WeaponUpgradeSetting& item);
  void BuyWithCoins(const ShieldUpgradeSetting& item);
  void BuyWithCoins(const BonusUpgradeSetting& item);
  void BuyWithSouls(const WeaponUpgradeSetting& item);
  void BuyWithSouls(const ShieldUpgradeSetting& item);
  void BuyWithSouls(const BonusUpgradeSetting& item);
  /// The stat the last purchase raised (its field number), or -1 before any.
  int lastRaised = -1;
  /// The settings the screen was built from.
  const UpgradeSettings* Settings() const;

  /// The screen of the loaded scenes, or null.
  static UpgradesMenu* Find();
  /// The screen's part of the run report's "screen" section: open, the panel, the item shown and
  /// what its panel says.
  static nlohmann::ordered_json Describe();

 private:
  template <class Setting>
  void ShowItem(const Setting& item);
  template <class Setting>
  void ShowFinished(const Setting& item, bool delayed);
  template <class Setting>
  void Buy(const Setting& item, bool withSouls);
  template <class Setting>
  void AddIcons(const std::vector<Setting>& items, UpgradeMenuItem& group, int firstIndex, bool tutorial);
  template <class Field>
  void ShowNewUpgrade(Field field);
  bool PanelMotion(int index);
  void OpenPanel();
  void SwapPanel();
  void ClosePanel();
  void JumpToTab(int tab);
  void SetTierMarks(int currentTier);
  void SetTierMark(engine::UiImage* mark, bool opened);
  void SetBackground(bool finishedView);
  void SetEffects(bool panelGlow, bool finishedGlow);
  float PanelWidth() const;
  float GroupWidth(const UpgradeMenuItem& item) const;
  float GroupX(const UpgradeMenuItem& item) const;
  /// The weapons group's width for the tab asked every frame: worked out again only when an element's
  /// rectangle, parent or set of elements changed anywhere (the interface module counts each), since
  /// the width of an element walks up to its canvas.
  float WeaponsWidth() const;
  struct KeptWidth {
    const engine::RectTransform* rect = nullptr;
    unsigned long changes = 0, made = 0, moved = 0;
    bool operator==(const KeptWidth&) const = default;
  };
  mutable KeptWidth weaponsWidthFor_;
  mutable float weaponsWidth_ = 0.0f;
  mutable bool weaponsWidthKnown_ = false;
  engine::Routine ScrollStrip(float target);
  engine::Routine NewUpgradePopup();
  static bool InTutorial();

  engine::Coroutine scrollRoutine_;
  engine::Coroutine popupRoutine_;
  std::vector<engine::GameObject*> icons_;
};

}  // namespace Brawler::Upgrades

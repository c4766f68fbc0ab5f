#pragma once
// The hub of the scene "Menu": the mode buttons that open the hero store for a kind of session, the
// store's back button, the settings button, the carousel position when the store opens, the visits
// to the menu and the first-play date.
#include <functional>
#include <string>
#include <vector>

#include "foundation/GameSessionType.h"
#include "foundation/HeroType.h"
#include "foundation/TimeManager.h"
#include "match/SessionManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "ui/DailyBonusLinks.h"
#include "ui/GetSessionEnum.h"
#include "ui/MenuAnimations.h"

namespace Brawler {

/// The story ladder's banner as the menu sees it.
class IBannerHandler {
 public:
  virtual ~IBannerHandler() = default;
  virtual bool IsBannerOpen() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
};

/// The menu's answer to the story ladder opening: its back button takes over the store's.
class IBannerStorySetupButton {
 public:
  virtual ~IBannerStorySetupButton() = default;
  virtual void SetupStoryBannerBackButton() = 0;
};

/// The store's name plate going back to the game's logo.
class ILogoBackHandler {
 public:
  virtual ~ILogoBackHandler() = default;
  virtual void SetLogo() = 0;
};

class Menu : public engine::Component, public IBannerStorySetupButton {
 public:
  // --- Scene references ---
  engine::Ref<engine::Button> settingsButton;       // opens the settings panel
  engine::Ref<engine::Button> StoreBack;            // the store's back button
  engine::Ref<engine::GameObject> storeBackObject;  // shown in the settings button's place while the store is open
  engine::Ref<engine::Button> storyButton;
  engine::Ref<engine::Button> NoAds;
  engine::Ref<engine::GameObject> bonusButton;
  engine::Ref<engine::Button> playButton;  // the store's start button
  ButtonAnimationHandler buttonBot, buttonFriend, buttonCooP;
  // The side buttons, bound at creation to the side-panel controller's slide list: the settings
  // button, the three further side buttons, the store's back button (in the settings button's place).
  engine::Ref<GameSettingsMenu> gameMenu;
  SideButtonsAnimatorHandler SettingsMenu;
  SideButtonsAnimatorHandler buttons[3];
  SideButtonsAnimatorHandler characterStoreBackButton;
  StoreAnimationHandler storeHandler;
  BannerAnimationHandler everydayBonusBanner;
  ButtonAnimationHandler everydayBonusBackButton;
  // The story button's hint: a picture switched on while the button's animator is nudged.
  engine::Ref<engine::UiImage> img;
  engine::Ref<engine::Animator> storyAnimator;
  int storyAnimation = engine::Animator::StringToHash("Tutorial");

  // --- Injected or filled in by the scene's other screens ---
  Matches::ISessionLoader* sessionLoader = nullptr;  // the hero store's session starter
  ILogoBackHandler* logoBackHandler = nullptr;
  IBannerHandler* storyBannerHandler = nullptr;
  IGiftCorner* transitions = nullptr;  // the gift corner (and through it the daily gift panel)
  IGuidedDailyGift* guidedMenu = nullptr;
  /// Opens the settings panel (the side-panel controller fills it in).
  std::function<void()> openSettings;
  /// Positions the carousel on a card index (the hero carousel fills it in).
  std::function<void(int)> scrollTo;
  /// The locked hero whose price matches the balance, as a card index, or -1 (the shop auto-scroller).
  std::function<int(int points, int souls)> findAffordable;
  /// The index of the card of a hero, or -1; the number of cards.
  std::function<int(HeroType)> cardIndexOf;
  std::function<int()> cardCount;

  Server::Time::TimeManager timeManager;
  bool isDaylyBannerActive = false;
  /// The index the last ScrollPosition asked for.
  int lastScrollIndex = -1;

  template <class V>
  void Fields(V& v) {
    v("settingsButton", settingsButton);
    v("StoreBack", StoreBack);
    v("storeBackObject", storeBackObject);
    v("storyButton", storyButton);
    v("NoAds", NoAds);
    v("bonusButton", bonusButton);
    v("playButton", playButton);
    v("buttonBot", buttonBot.animator);
    v("buttonFriend", buttonFriend.animator);
    v("buttonCooP", buttonCooP.animator);
    v("holder", storeHandler.holder);
    v("storeHolder", storeHandler.storeHolder);
    v("storeButtons", storeHandler.buttons);
    v("bannerButtons", everydayBonusBanner.buttons);
    v("bannerObjects", everydayBonusBanner.gameObjects);
    v("bannerAnimator", everydayBonusBanner.animator);
    v("bannerSlide", everydayBonusBanner.SlideAnimation);
    v("useBannerAnimation", everydayBonusBanner.useBannerAnimation);
    v("useBoth", everydayBonusBanner.useBoth);
    v("everydayBonusBackButton", everydayBonusBackButton.animator);
    v("img", img);
    v("storyAnimator", storyAnimator);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- Buttons ---
  void OpenStore(GetSessionEnum* sessionEnumGetter);
  void CharStoreBack();
  void CloseStoryBanner();
  /// The store's start button: starts the session kind the last mode button chose.
  void Play();
  void EveryDayBonus();
  void EveryBonusBack();

  // --- Called by other screens ---
  bool IsStoreActive() const { return storeHandler.isActive; }
  bool IsStoryBannerOpen() const { return storyBannerHandler && storyBannerHandler->IsBannerOpen(); }
  void ScrollPosition();
  void CharStore(int index);
  /// The story button's hint: after 2.5 s, 25 s of nudges every third second.
  void ShowStoryArrows();
  void ActivateBonusButtonOnReady();
  void SetupStoryBannerBackButton() override;
  void HideNoadsButton();
  /// The side buttons around the roulette: the store's back button while the store is open, else
  /// the settings button, then the three further side buttons slide out (false) or back in (true).
  void SlideSideButtonsAround(bool in);
  /// The menu's own session starter (the story ladder hands it its banner).
  Matches::SessionManager& Sessions() { return ownSessions_; }

  /// The card index ScrollPosition picks for a profile: the guide hero at guided step 2, every third
  /// visit a locked hero the balance can pay for, else the selected hero (0 with no card found).
  static int ChooseScrollIndex(int customMenu, int visits, int guideIndex, int affordableIndex, int selectedIndex);

  /// The one menu of the loaded scenes, or null.
  static Menu* Find();

 private:
  engine::Routine StartRoutine();
  void SetStoreBackHandler(void (Menu::*handler)());
  void SlideStoreBack(bool in);
  void CheckForButtons();
  void SlideSideButtons(bool in);
  void ServerCallback(engine::DateTime time);
  engine::Routine WaitDayly();
  engine::Routine DeactivateBonusButton();
  engine::Routine ActivateBonusButton();
  engine::Routine BackSound();
  engine::Routine StoryArrows();
  Matches::SessionManager ownSessions_;
};

}  // namespace Brawler

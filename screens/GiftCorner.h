#pragma once
// The menu's gift corner and the daily gift. The corner shows the free-spin roulette button when a
// spin is due, else the free-spin countdown (or a pack teaser in its place), and nothing of the
// roulette while the daily gift is due; it opens the roulette screen and walks the ladder of waits
// between free spins (rewards/GiftRecords). The daily gift owns the check that decides the corner's
// look, and its panel hands out one day of a cycle each HoursToNextGift hours.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/TimeManager.h"
#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/CoinsHandler.h"
#include "rewards/GiftRecords.h"
#include "rewards/RewardTimer.h"
#include "rewards/Roulette.h"
#include "ui/DailyBonusLinks.h"
#include "ui/GameSettingsMenu.h"
#include "ui/Menu.h"

namespace Brawler::GiftsTransitions {

/// The starter and master packs' teasers in the corner, as the corner asks them. The packs'
/// overlay implements it; without one no pack is offered.
class IPackTeaser {
 public:
  virtual ~IPackTeaser() = default;
  virtual bool IsStarter() = 0;
  virtual bool IsMaster() = 0;
  virtual void ShowStarter() = 0;
  virtual void ShowMaster() = 0;
  virtual void HideStarter() = 0;
  virtual void HideMaster() = 0;
  /// Forces the starter pack: its lifetime starts (when it had not), and with `saveTime` its
  /// countdown too.
  virtual void ShowStarterBanner(bool saveTime) = 0;
  /// Opens the starter pack's banner, when the pack is on offer.
  virtual void ShowStarterBanner() = 0;
};

}  // namespace Brawler::GiftsTransitions

namespace Brawler::GiftsTransitions {
class GiftsUITransitions;
}

namespace Brawler::DailyReward {

class DailyRewardComponent;

/// One day cell of the daily panel: a normal half and a selected half.
class Day : public engine::Component {
 public:
  bool isChestDay = false;
  engine::Ref<engine::GameObject> normal, selected;  // the halves
  engine::Ref<engine::UiImage> rewardNormal, rewardNormalIcon;
  engine::Ref<engine::Text> rewardAmountNormal, dayNormal;
  engine::Ref<engine::GameObject> normalTextMiniWindow;
  engine::Ref<engine::UiImage> rewardSelected, rewardSelectedIcon;
  engine::Ref<engine::Text> rewardAmountSelected, daySelected;
  engine::Ref<engine::GameObject> selectedTextMiniWindow;
  engine::Ref<engine::GameObject> ClaimedSelectedAnimator;  // the highlight
  template <class V>
  void Fields(V& v) {
    v("isChestDay", isChestDay);
    v("normal", normal);
    v("selected", selected);
    v("rewardNormal", rewardNormal);
    v("rewardNormalIcon", rewardNormalIcon);
    v("rewardAmountNormal", rewardAmountNormal);
    v("dayNormal", dayNormal);
    v("normalTextMiniWindow", normalTextMiniWindow);
    v("rewardSelected", rewardSelected);
    v("rewardSelectedIcon", rewardSelectedIcon);
    v("rewardAmountSelected", rewardAmountSelected);
    v("daySelected", daySelected);
    v("selectedTextMiniWindow", selectedTextMiniWindow);
    v("ClaimedSelectedAnimator", ClaimedSelectedAnimator);
  }
  /// Shows the highlight for 1.32 s unless it shows already.
  void StartRoutine();
  bool highlightRunning = false;

 private:
  engine::Routine Highlight();
};

/// The look of a cell, as the panel draws it.
enum class DayLook { Normal, Selected, NormalClaimed, SelectedClaimed };

/// Draws the day cells and the preview window.
class Customizer {
 public:
  std::string normalSprite, normalLastSprite, selectedSprite, selectedLastSprite, claimedNormalSprite,
      claimedSelectedSprite;
  std::vector<engine::Ref<Day>> days;
  engine::Ref<engine::UiImage> activeWindow, activeWindowRewardIcon;
  engine::Ref<engine::Text> activeWindowDayText;
  engine::Ref<engine::GameObject> coin2, coin3, soul, blood, skinAnimation;
  DailyRewardComponent* mainComponent = nullptr;

  void CustomizeNormalDay(int index, const std::string& icon, int amount, DailyRewardType type);
  void CustimizeSelectedDay(int index, const std::string& icon, int amount, DailyRewardType type);
  void CustomizeNormalClaimedDay(int index, const std::string& icon, DailyRewardType type);
  void CustomizeSelectedClaimedDay(int index, const std::string& icon, DailyRewardType type);
  void CustomizeAllToNormal();
  void CustomizeAllToNormalClaimed();
  engine::GameObject* GetTypedSpriteRendererAW(DailyRewardType type, int amount) const;
  /// The look each cell was last given (for the report and tests).
  std::vector<DayLook> looks;

 private:
  Day* DayAt(int index);
  void SetLook(int index, DayLook look);
};

/// The daily gift's timing: the record, the check that decides between the panel and the corner,
/// the claim time and the countdown.
class TimeDailyManager : public engine::Component {
 public:
  DailyGiftSave data;
  float HoursToNextGift = 24;
  engine::Ref<engine::Text> TextForTimer;
  engine::Ref<GiftsTransitions::GiftsUITransitions> transitions;
  engine::Ref<GameSettingsMenu> gameSettingsMenu;
  Server::Time::TimeManager timeManager;
  RewardTimer rewardTimer;
  bool isStartProcessRunning = false;

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focus) override;
  void OnDestroy() override;

  /// Stops the component's routines and runs the daily check; `callback` runs when it ends.
  void StartWithDalay(std::function<void()> callback = {});
  /// Records a claim now and moves to the next day.
  void Click();
  /// The seconds left of the wait at `now` since `lastGiftTime`.
  float GetSecondsLeft(std::int64_t currentServerTime, std::uint64_t lastGiftTime) const;
  /// The number of days of the cycle (the panel's gifts).
  virtual int GiftCount() const { return 1; }
  /// A clock turned back before the stored claim: the claim time becomes now (saved).
  void MendClock(std::int64_t now);

 protected:
  virtual void SetCurrentServerTime(engine::DateTime time);
  virtual void TimerCallback() {}
  void SetClickTime(engine::DateTime time, bool advance);
  void SaveRecord();
  void LoadRecord();

 private:
  engine::Routine CheckRoutine(std::function<void()> callback);
};

/// The daily gift panel of the menu.
class DailyRewardComponent : public TimeDailyManager, public IDailyRewardPanel {
 public:
  std::vector<DailyRewardAsset> gifts;
  // The claim, the double claim for a video and the next day's gift for a video (the panel's
  // "button", "doubleButton" and "adsButton").
  engine::Ref<engine::Button> claimButton, doubleClaimButton, nextDayButton;
  Customizer customizer;
  std::vector<Avatar> avatars;
  std::vector<RewardSkin> rewardSkins;
  engine::Ref<engine::GameObject> bonusButton;  // the menu's daily bonus button
  engine::Ref<CoinsHandler> coinReciever;
  /// The wait before the claim button shows once the banner opens (after the guided menu).
  float claimButtonDelay = 5;

  template <class V>
  void Fields(V& v) {
    v("HoursToNextGift", HoursToNextGift);
    v("TextForTimer", TextForTimer);
    v("transitions", transitions);
    v("gameSettingsMenu", gameSettingsMenu);
    v("gifts", gifts);
    v("button", claimButton);
    v("doubleButton", doubleClaimButton);
    v("adsButton", nextDayButton);
    v("normalSprite", customizer.normalSprite);
    v("normalLastSprite", customizer.normalLastSprite);
    v("selectedSprite", customizer.selectedSprite);
    v("selectedLastSprite", customizer.selectedLastSprite);
    v("claimedNormalSprite", customizer.claimedNormalSprite);
    v("claimedSelectedSprite", customizer.claimedSelectedSprite);
    v("days", customizer.days);
    v("activeWindow", customizer.activeWindow);
    v("activeWindowRewardIcon", customizer.activeWindowRewardIcon);
    v("activeWindowDayText", customizer.activeWindowDayText);
    v("coin2", customizer.coin2);
    v("coin3", customizer.coin3);
    v("soul", customizer.soul);
    v("blood", customizer.blood);
    v("skinAnimation", customizer.skinAnimation);
    v("avatars", avatars);
    v("rewardSkins", rewardSkins);
    v("bonusButton", bonusButton);
    v("coinReciever", coinReciever);
    v("claimButtonDelay", claimButtonDelay);
  }

  void Awake() override;

  // --- IDailyRewardPanel ---
  void TurnClaim() override;
  engine::GameObject* adsButton() override { return nextDayButton ? nextDayButton->gameObject() : nullptr; }
  engine::GameObject* button() override { return claimButton ? claimButton->gameObject() : nullptr; }
  engine::GameObject* doubleButton() override { return doubleClaimButton ? doubleClaimButton->gameObject() : nullptr; }
  bool NextGiftIsHero() const override;

  int GiftCount() const override { return static_cast<int>(gifts.size()); }
  /// The index of the day the next claim grants, clamped into the list.
  int NextIndex() const;
  void ActivateButton(int giftId);
  void DisableButtonAndEndChecking();
  void SetupRewards(engine::DateTime serverTime);
  /// The claim button's handler.
  void GetGift(int id);
  /// Grants a day's gift (`twice`: doubled, except a hero or a chest).
  void GetReward(const DailyRewardAsset& gift, bool twice);
  void GetDoubleGiftForVideo();
  void CallbackDouble();
  void GetNextGiftForVidio();
  void CallbackNext();
  void SwitchNextPrizeAdsButton();
  void OffNextPrizeAdsButton();
  void SwitchDoubleButton();
  void OffDoubleButton();
  /// The hero a skin day at `index` offers (HeroType::Thanos on day 8, else HeroType::Leia).
  static HeroType SkinHeroFor(int index);
  /// Turns a skin day into its hero, or into one energy when that hero is owned.
  void SetSkinReward(int index);
  /// The icons of coin, souls and energy days by amount, and the skin days' heroes.
  void DressGifts();

 protected:
  void SetCurrentServerTime(engine::DateTime time) override;
  void TimerCallback() override;

 private:
  engine::Routine SetupRoutine(engine::DateTime time);
  engine::Routine ShowClaimLater();
  void SetupPanelsAndButtons(engine::DateTime time);
  void ShowNextDayButton();
  bool IsDue(std::int64_t ticks, bool withCallback);
};

}  // namespace Brawler::DailyReward

namespace Brawler::GiftsTransitions {

/// The gift corner of the menu.
class GiftsUITransitions : public engine::Component, public IGiftCorner, public Roulette::IGiftsUITransitions {
 public:
  engine::Ref<Menu> mainMenu;
  engine::Ref<DailyReward::DailyRewardComponent> rewardComponent_;
  engine::Ref<Roulette::Roulette> roulette;
  engine::Ref<engine::Text> timer;
  RouletteTimes times;
  engine::Ref<engine::GameObject> slidePlane;
  engine::Ref<engine::Button> rouletteButton;
  engine::Ref<engine::GameObject> rouletteTimerHolder;
  engine::Ref<engine::GameObject> ConnectionAnimation;
  engine::Ref<GameSettingsMenu> gameSettingsMenu;
  /// The packs' teasers; found in the scene when not set.
  IPackTeaser* packTransition = nullptr;

  RoulletteTimeAsset _data;
  engine::Animator* currentAnimator = nullptr;
  int hashAct = engine::Animator::StringToHash("Activate");
  int hashDeact = engine::Animator::StringToHash("Deactivate");
  bool isRouletteActive = false;
  Server::Time::TimeManager timeManager;
  RewardReadiness rewardReadiness;
  RewardTimer rewardTimer;
  bool isShown = false;

  template <class V>
  void Fields(V& v) {
    v("mainMenu", mainMenu);
    v("rewardComponent", rewardComponent_);
    v("roulette", roulette);
    v("timer", timer);
    v("times", times);
    v("slidePlane", slidePlane);
    v("rouletteButton", rouletteButton);
    v("rouletteTimerHolder", rouletteTimerHolder);
    v("ConnectionAnimation", ConnectionAnimation);
    v("gameSettingsMenu", gameSettingsMenu);
  }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnDestroy() override;

  // --- IGiftCorner ---
  bool isDailyReady(std::uint64_t ticks, std::function<void()> callback) override;
  void ResetTimerAsset(std::uint64_t ticks) override;
  void EndCheckingForRoulette() override;
  IDailyRewardPanel* rewardComponent() override { return rewardComponent_.get(); }

  // --- The roulette screen ---
  void ActivateSlidePlane(bool isActivate) override;

  void SetCurrentTime(engine::DateTime timeToSet);
  bool isReadyRoulette(std::int64_t timeToCheck);
  void ShowPack();
  void HidePack();
  void StartTimer(std::int64_t t);
  void ActivateRouletteButton(std::int64_t t);
  void TimeRegistration();
  /// A pack was bought: the check runs again.
  void OnBuyPack();
  void SaveGiftScript();
  void LoadGiftScript();
  /// The wait that runs now, in minutes.
  float CurrentWaitMinutes() const { return times.MinutesAt(_data.currentUsedTimeID); }

 private:
  engine::Routine FirstOffer();
  engine::Routine StartRoutine();
  engine::Routine OpenRoutine();
  void SetRouletteButton(bool shown, bool handler);
  bool Online() const;
  IPackTeaser* Packs();
};

}  // namespace Brawler::GiftsTransitions

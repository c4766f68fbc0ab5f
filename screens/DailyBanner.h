#pragma once
// The older construction of the daily banner and the gift corner's timers, on the local clock: the
// timers' record (rewards/DailyBannerRecords), the countdowns that show HH:MM:SS, the check that
// shows the daily button or the roulette button and timer (`ButtonTransitions`), the gift table with
// its skin choice and the banner's four cell looks and preview. Nothing in play uses this family.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/HeroType.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/CoinsHandler.h"
#include "progression/EnergyHandler.h"
#include "progression/SoulsHandler.h"
#include "rewards/DailyBannerRecords.h"
#include "rewards/GiftRecords.h"
#include "screens/GiftCorner.h"

namespace Brawler::ROREZ {

namespace Managers {

struct TimeVisualization {
  engine::Ref<engine::Text> TimeText;
  /// HH:MM:SS of the whole seconds left (when the text is set).
  void SetText(float secondsLeft) const;
  template <class V>
  void Fields(V& v) {
    v("TimeText", TimeText);
  }
};

/// A countdown towards a wait's end on the local clock; it ends with no action.
class TimeManager : public engine::Component {
 public:
  TimeVisualization timeVisualization;
  Time::ReadinessChecker checker;
  template <class V>
  void Fields(V& v) {
    v("TimeText", timeVisualization.TimeText);
  }
  /// Stops the running countdown and starts one for the wait of `secondsForNext` (minutes, as the
  /// record keeps them) since `lastGiftTime`.
  void SetTimer(std::uint64_t lastGiftTime, float secondsForNext);
  bool Counting() const { return counting; }

 protected:
  /// Due: the button shows (true). Not due: the countdown starts and the button hides (false).
  bool Check(engine::GameObject* button, std::uint64_t lastGiftTime, float minutes);

 private:
  engine::Routine Countdown(float secondsLeft);
  engine::Coroutine running;
  bool counting = false;
};

class Timer : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}
};

}  // namespace Managers

namespace Daily {

class DailyRewardChecker : public Managers::TimeManager {
 public:
  bool IsDailyRewardReady(engine::GameObject* button, std::uint64_t lastGiftTime, float minutes) {
    return Check(button, lastGiftTime, minutes);
  }
};

class RouletteChecker : public Managers::TimeManager {
 public:
  bool IsRouletteReady(engine::GameObject* button, std::uint64_t lastGiftTime, float minutes) {
    return Check(button, lastGiftTime, minutes);
  }
};

namespace Gifts {

struct DailyGift {
  DailyReward::DailyRewardType type = DailyReward::DailyRewardType::Coin;
  std::int32_t amount = 0;
  std::int32_t index = 0;
  std::string icon;
  HeroType skinPrize = HeroType::None;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("amount", amount);
    v("index", index);
    v("icon", icon);
    v("skinPrize", skinPrize);
  }
};

}  // namespace Gifts

namespace Skins {

struct Avatar {
  HeroType type = HeroType::None;
  std::string sprite;
  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("sprite", sprite);
  }
};

/// The icon choice of a gift type by amount (the thresholds of the live daily gift).
using Skin = DailyReward::RewardSkin;

struct DailyGiftSkin {
  std::vector<Avatar> avatars;
  std::vector<Skin> skins;
  template <class V>
  void Fields(V& v) {
    v("avatars", avatars);
    v("skins", skins);
  }
  const Skin* SkinOf(DailyReward::DailyRewardType type) const;
};

}  // namespace Skins

class DailyGiftCustomizer {
 public:
  /// A skin gift offers Bruiser at index 7, Robot elsewhere; an owned hero turns it into one energy
  /// (the energy entry's small icon). A gift given no hero ends with none.
  static void SetSkinReward(const Skins::DailyGiftSkin& skins, Gifts::DailyGift& gift);
  /// A coin, souls or energy gift's icon by its amount.
  static void SetIcon(const Skins::DailyGiftSkin& skins, Gifts::DailyGift& gift);
};

class DailyTable : public DailyGiftCustomizer {
 public:
  std::vector<Gifts::DailyGift> gifts;
  Skins::DailyGiftSkin skins;
  template <class V>
  void Fields(V& v) {
    v("gifts", gifts);
    v("skins", skins);
  }
};

namespace Banner {

struct ActiveWindowUIElements {
  std::string normalSprite, normalLastSprite, selectedSprite, selectedLastSprite, claimedNormalSprite,
      claimedSelectedSprite;
  engine::Ref<engine::UiImage> activeWindow, activeWindowRewardIcon;
  engine::Ref<engine::Text> activeWindowDayText;
};

struct ActiveWindowEffects : ActiveWindowUIElements {
  engine::Ref<engine::GameObject> coin2, coin3, souls, blood, skinAnimation;
  /// `blood` for energy, `souls` for souls, coins `coin2` up to 500 and `coin3` above; else none.
  engine::GameObject* GetTypedSpriteRendererAW(DailyReward::DailyRewardType type, int amount) const;
};

struct BannerWindows : ActiveWindowEffects {
  template <class V>
  void Fields(V& v) {
    v("normalSprite", normalSprite);
    v("normalLastSprite", normalLastSprite);
    v("selectedSprite", selectedSprite);
    v("selectedLastSprite", selectedLastSprite);
    v("claimedNormalSprite", claimedNormalSprite);
    v("claimedSelectedSprite", claimedSelectedSprite);
    v("activeWindow", activeWindow);
    v("activeWindowRewardIcon", activeWindowRewardIcon);
    v("activeWindowDayText", activeWindowDayText);
    v("coin2", coin2);
    v("coin3", coin3);
    v("souls", souls);
    v("blood", blood);
    v("skinAnimation", skinAnimation);
  }
};

/// "Day N": the localized day word and the day number.
std::string DayText(int index);

// The four cell looks, each in a frame, a text and a layout step.
struct SkinningDay {
  void SkinTheDay(DailyReward::Day& day, const BannerWindows& w, const Gifts::DailyGift& gift, int index) const;
};
struct SkinningSelectedDay {
  void SkinTheSelectedDay(DailyReward::Day& day, const BannerWindows& w, const Gifts::DailyGift& gift, int index) const;
};
struct SkinningClaimedDay {
  void SkinTheDay(DailyReward::Day& day, const BannerWindows& w, const Gifts::DailyGift& gift) const;
};
struct SkinningClaimedSelectedDay {
  void SkinTheSelectedClaimedDay(DailyReward::Day& day, const BannerWindows& w, const Gifts::DailyGift& gift) const;
};
struct SkinningActiveWindow {
  void CustomizeActiveWindow(const BannerWindows& w, const Gifts::DailyGift& gift, int index) const;
};

class DailyBannerCustomizer : public engine::Component {
 public:
  std::vector<engine::Ref<DailyReward::Day>> days;
  BannerWindows windows;
  SkinningDay normal;
  SkinningSelectedDay selected;
  SkinningClaimedDay claimed;
  SkinningClaimedSelectedDay claimedSelected;
  SkinningActiveWindow activeWindow;
  template <class V>
  void Fields(V& v) {
    v("days", days);
    windows.Fields(v);
  }
  /// After a second, each gift's icon or hero (one a frame end), one frame more, then every cell
  /// in its normal look.
  engine::Routine SetupGifts(DailyTable& table);
  void SkinningAllWindowsToNormalDay(const std::vector<Gifts::DailyGift>& gifts);
  /// Cells 0 to nextGiftIndex - 2 claimed, when 1 < nextGiftIndex < giftsCount - 1.
  void SkinningAllToClaimed(int nextGiftIndex, int giftsCount, const std::vector<Gifts::DailyGift>& gifts);
  DailyReward::Day* DayAt(int index) const;
};

struct ClaimButtons {
  engine::Ref<engine::Button> claimButton, doubleClaimButton, adsClaimButton;
  template <class V>
  void Fields(V& v) {
    v("claimButton", claimButton);
    v("doubleClaimButton", doubleClaimButton);
    v("adsClaimButton", adsClaimButton);
  }
};

class DailyRewardBanner : public engine::Component {
 public:
  DailyTable table;
  engine::Ref<DailyBannerCustomizer> customizer;
  ClaimButtons claimButtons;
  engine::Ref<CoinsHandler> coinsHandler;
  engine::Ref<EnergyHandler> energyHandler;
  engine::Ref<SoulsHandler> soulsHandler;
  template <class V>
  void Fields(V& v) {
    v("table", table);
    v("customizer", customizer);
    claimButtons.Fields(v);
    v("coinsHandler", coinsHandler);
    v("energyHandler", energyHandler);
    v("soulsHandler", soulsHandler);
  }
};

}  // namespace Banner

}  // namespace Daily

/// The older gift corner's buttons: at start the daily button when the daily gift is due, else the
/// roulette button or its timer.
class ButtonTransitions : public engine::Component {
 public:
  Daily::DailyAssetManager assetManager;
  Time::TimeEventRecorder timeEventRecorder;
  engine::Ref<Daily::DailyRewardChecker> dailyRewardChecker;
  engine::Ref<Daily::RouletteChecker> rouletteChecker;
  engine::Ref<engine::GameObject> RouletteButton, RouletteTimer, DailyButton;
  Time::RouletteTime rTime;
  Time::DailyTime dTime;
  template <class V>
  void Fields(V& v) {
    v("dailyRewardChecker", dailyRewardChecker);
    v("rouletteChecker", rouletteChecker);
    v("RouletteButton", RouletteButton);
    v("RouletteTimer", RouletteTimer);
    v("DailyButton", DailyButton);
    v("rTime", rTime);
    v("dTime", dTime);
  }
  void Start() override;
  /// The record reloaded, then the daily check and, while the daily gift is not due, the spin's.
  void Check();
};

}  // namespace Brawler::ROREZ

#pragma once

#include <functional>
#include <string>

namespace engine {
class Button;
class Component;
}  // namespace engine

namespace Brawler {

enum class RewardedPlacement : int {
  rv_quest_next,
  rv_quest_more_reward,
  rv_achivement_more_reward,
  rv_roulette_2x_reward,
  rv_daily_2x_reward,
  rv_daily_nextday_reward,
  rv_energy,
  rv_character_monsterslayer,
  rv_character_epicwoman,
  rv_battle_end_2x_reward,
  rv_trycharacter_aquaman,
  rewardedVideo
};
enum class InterstitialPlacement : int {
  int_main_screen_from_settings,
  int_main_screen_from_battle,
  int_league_before_reward,
  int_league_win
};
enum class WinVideoPlacement : int { int_free_battle_end, rv_league_checkpoint };
enum class BannerPlace : int { MainMenu, VS, League, Settings, AfterBattle, AfterBattleReward };

using AdCallback = std::function<void()>;

/// An ad service behind the advertisement front end. Show callbacks are kept until the ad ends:
/// a rewarded video's callback is its reward and runs only after the whole video; an
/// interstitial's continues the flow it interrupted.
class IADSService {
 public:
  virtual ~IADSService() = default;
  virtual void Init() = 0;
  /// After a battle or at a story checkpoint; the placement's kind decides what is shown.
  virtual void ShowWinRvVideo(AdCallback callback, WinVideoPlacement placement, bool story) = 0;
  /// An interstitial while leaving a screen.
  virtual void ShowFleeVideo(AdCallback callback, InterstitialPlacement placement, bool story) = 0;
  virtual void ShowVideoForReward(AdCallback callback, RewardedPlacement placement) = 0;
  virtual bool IsPlacementReady(const std::string& placement) = 0;
  /// Arms a video button: `callbackAd` becomes its only click listener once an ad is ready,
  /// `callbackFailAd` runs while none is, `noInet` runs (a frame later) without internet. The arming
  /// runs on `host`, or on the button when there is none, and stops when that object goes.
  virtual void SetupButton(engine::Button* button, const std::string& placement, AdCallback callbackAd,
                           AdCallback callbackFailAd, AdCallback noInet, engine::Component* host = nullptr) = 0;
};

}  // namespace Brawler

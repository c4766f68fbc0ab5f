#pragma once

#include <functional>
#include <string>

namespace Brawler {

enum class RewardedPlacement : int {
  rv_quest_next, rv_quest_more_reward, rv_achivement_more_reward, rv_roulette_2x_reward, rv_daily_2x_reward,
  rv_daily_nextday_reward, rv_energy, rv_character_monsterslayer, rv_character_epicwoman, rv_battle_end_2x_reward,
  rv_trycharacter_aquaman, rewardedVideo
};
enum class InterstitialPlacement : int {
  int_main_screen_from_settings, int_main_screen_from_battle, int_league_before_reward, int_league_win
};
enum class WinVideoPlacement : int { int_free_battle_end, rv_league_checkpoint };
enum class BannerPlace : int { MainMenu, VS, League, Settings, AfterBattle, AfterBattleReward };

/// An ad service behind the advertisement front end.
class IADSService {
 public:
  virtual ~IADSService() = default;
  virtual void Init() = 0;
  virtual void ShowWinRvVideo(std::function<void()> callback, WinVideoPlacement placement, bool story) = 0;
  virtual void ShowFleeVideo(std::function<void()> callback, InterstitialPlacement placement, bool story) = 0;
  virtual void ShowVideoForReward(std::function<void()> callback, RewardedPlacement placement) = 0;
  virtual bool IsPlacementReady(const std::string& placement) = 0;
};

}  // namespace Brawler

#pragma once
// The texts of the ad placements (the names handed to the ad network) and the rule that tells a
// rewarded video from an interstitial.
#include <array>
#include <string>

#include "services/IADSService.h"

namespace Brawler {

constexpr std::array<const char*, 12> RewardedPlacementNames = {"rv_quest_next",
                                                                "rv_quest_more_reward",
                                                                "rv_achivement_more_reward",
                                                                "rv_roulette_2x_reward",
                                                                "rv_daily_2x_reward",
                                                                "rv_daily_nextday_reward",
                                                                "rv_energy",
                                                                "rv_character_monsterslayer",
                                                                "rv_character_epicwoman",
                                                                "rv_battle_end_2x_reward",
                                                                "rv_trycharacter_aquaman",
                                                                "rewardedVideo"};
constexpr std::array<const char*, 4> InterstitialPlacementNames = {
    "int_main_screen_from_settings", "int_main_screen_from_battle", "int_league_before_reward", "int_league_win"};
constexpr std::array<const char*, 2> WinVideoPlacementNames = {"int_free_battle_end", "rv_league_checkpoint"};

std::string ToString(RewardedPlacement placement);
std::string ToString(InterstitialPlacement placement);
std::string ToString(WinVideoPlacement placement);

/// A placement whose text begins with "rv" or contains "rewardedVideo" is a rewarded video; every
/// other one is an interstitial.
bool IsRewardedPlacement(const std::string& placement);

}  // namespace Brawler

/*
 * Gives the daily-quest statistics their numbers and a matching table of names, shared by the
 * quest definitions and the saved progress.
 */
#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// The daily-quest statistics, stored as their numbers.
enum class DailyStatName : int {
  // Numbering starts at 0. A value inserted further up would shift those after it, and stored
  // numbers would then mean other statistics, so new ones belong at the end.
  wins,
  gamesPlayed,
  killWithGun,
  levelPlayed,
  charPlayed,
  coinsGot,
  buyChar,
  takeDailyReward,
  takeRoulette,
  killedByGun,
  killWithTrap,
  killLowHp,
  getAchievement,
  useTaunt,
  playLadder,
  flawless,
  useClaimX2,
  buyAltStyle,
  upgrade,
  spendDonate,
  spendCoins,
  usePremium,
  use2Spin,
  useAltTaunt,
  watchAds,
  playWithFriend,
  playMulti,
  play4Friends,
  postWin,
  postLose,
  postNews,
  postAchiev,
  getRank,
  getRankLevel,
  winMulti
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::DailyStatName> {
  // The position is the enum's number: killWithGun is 2, so names[2] holds its text. Entries run
  // from 0 to 34 and must grow together with the enum.
  static constexpr std::array<const char*, 35> names = {
      "wins",           "gamesPlayed",     "killWithGun",  "levelPlayed",  "charPlayed",   "coinsGot",
      "buyChar",        "takeDailyReward", "takeRoulette", "killedByGun",  "killWithTrap", "killLowHp",
      "getAchievement", "useTaunt",        "playLadder",   "flawless",     "useClaimX2",   "buyAltStyle",
      "upgrade",        "spendDonate",     "spendCoins",   "usePremium",   "use2Spin",     "useAltTaunt",
      "watchAds",       "playWithFriend",  "playMulti",    "play4Friends", "postWin",      "postLose",
      "postNews",       "postAchiev",      "getRank",      "getRankLevel", "winMulti"};
};

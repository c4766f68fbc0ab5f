/*
 * Computes a match's numbers from plain arguments, without touching the scene or keeping state.
 * Round points and the timer display share one rounding helper. AddWin and Check work on a tally
 * the caller owns, so a result has to be booked before it is checked. RematchArena also edits the
 * caller's list of played arenas.
 */
#include "match/MatchRules.h"

#include <algorithm>
#include <cmath>

namespace Brawler::Matches {

namespace {
// Splits off the fraction, so 2.5 gives 2 and 3.5 gives 4: a tie goes to whichever neighbour is
// even.
int RoundHalfToEven(double value) {
  const double floor = std::floor(value);
  const double fraction = value - floor;
  if (fraction > 0.5) return static_cast<int>(floor) + 1;
  if (fraction < 0.5) return static_cast<int>(floor);
  return static_cast<int>(std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1);
}
}  // namespace

int MatchRules::RoundPoints(float damageDealt, float healthLeft) {
  const double health = std::min(static_cast<double>(healthLeft), 100.0);
  // The cap on health keeps the divisor at 25 or more. Damage 50 with 60 health left gives 50 / 65
  // * 65 = 50 points.
  const double p = static_cast<double>(damageDealt) / (100.0 - health + 25.0) * 65.0;
  // The negated test also sends a NaN to the minimum of 30.
  if (!(p >= 30.0)) return 30;
  return RoundHalfToEven(p);
}

float MatchRules::DealerlessShare(float damage, int entries) {
  if (entries <= 1) return 0.0f;
  return damage / static_cast<float>(entries - 1);
}

int MatchRules::Standing(const std::vector<int>& kdPoints, int playerKdPoints) {
  return static_cast<int>(std::count_if(kdPoints.begin(), kdPoints.end(), [&](int kd) { return kd > playerKdPoints; }));
}

int MatchRules::DeathmatchPoints(const std::vector<int>& table, int standing) {
  if (table.empty()) return 0;
  if (standing < 0) standing = 0;
  if (standing >= static_cast<int>(table.size())) standing = static_cast<int>(table.size()) - 1;
  return table[static_cast<size_t>(standing)];
}

int MatchRules::TimerDisplay(float seconds) { return RoundHalfToEven(seconds); }

void MatchRules::AddWin(std::map<int, int>& matchData, int side, bool win, bool online) {
  int& wins = matchData[side];
  if (!online || win) wins += 1;
}

MatchOutcome MatchRules::Check(const std::map<int, int>& matchData, bool online, int localActor) {
  bool weWon = false, theyWon = false;
  const int ourSide = online ? localActor : 1;
  for (const auto& [side, wins] : matchData) {
    if (wins < 2) continue;
    if (side == ourSide)
      weWon = true;
    else
      theyWon = true;
  }
  // Our side is tested first, so a tally with both sides at two wins counts as Won.
  if (weWon) return MatchOutcome::Won;
  if (theyWon) return MatchOutcome::Lost;
  return MatchOutcome::Ongoing;
}

int MatchRules::RematchArena(const std::vector<std::string>& sceneNames, const std::string& currentScene,
                             std::vector<int>& playedLevels, bool random, const std::function<int(int)>& draw) {
  const int count = static_cast<int>(sceneNames.size());
  if (count == 0) return -1;
  if (count == 1) return 0;
  const auto it = std::find(sceneNames.begin(), sceneNames.end(), currentScene);
  int b = it == sceneNames.end() ? -1 : static_cast<int>(it - sceneNames.begin());
  if (b >= 0) {
    playedLevels.push_back(b);
    // With three arenas, a list of {0, 1} and current arena 2, the list fills up and restarts as
    // {2}, which leaves 0 and 1 to draw from.
    if (static_cast<int>(playedLevels.size()) >= count) {
      playedLevels.clear();
      playedLevels.push_back(b);
    }
  }
  const auto played = [&](int index) {
    return std::find(playedLevels.begin(), playedLevels.end(), index) != playedLevels.end();
  };
  if (random) {
    // Draws until an arena not yet played comes up; a bounded number of draws, then the first
    // such arena in order.
    for (int tries = 0; tries < 64 * count; ++tries) {
      const int drawn = std::clamp(draw(count), 0, count - 1);
      if (!played(drawn)) return drawn;
    }
    for (int i = 0; i < count; ++i)
      if (!played(i)) return i;
    return 0;
  }
  // An unknown current scene has b at -1 and so leads to arena 0; the last arena wraps round to 0
  // as well.
  const int next = b + 1;
  return next < count ? next : 0;
}

}  // namespace Brawler::Matches

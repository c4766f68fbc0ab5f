#pragma once
// The pure rules of a match, apart from the scene: the reward points of a round, the share of
// dealer-less damage, the deathmatch standing and its points, counting round wins, and the next
// arena of a rematch.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Brawler::Matches {

/// How a match stands after a round result was counted.
enum class MatchOutcome { Ongoing, Won, Lost };

class MatchRules {
 public:
  /// Points of a round for the damage the player dealt and the health kept: at least 30, else
  /// damage / (100 - health + 25) * 65 rounded to the nearest integer, halves to even. Health above
  /// 100 counts as 100.
  static int RoundPoints(float damageDealt, float healthLeft);
  /// What each other fighter is credited with for dealer-less damage shared among `entries` fighters
  /// (the taker included); nothing when the taker is alone.
  static float DealerlessShare(float damage, int entries);
  /// The player's deathmatch standing: how many fighters have strictly more K/D points (0 is first;
  /// ties count in the player's favour).
  static int Standing(const std::vector<int>& kdPoints, int playerKdPoints);
  /// The points of a standing; a standing past the table pays its last entry (none: 0).
  static int DeathmatchPoints(const std::vector<int>& table, int standing);
  /// The round timer's display: `seconds` rounded to the nearest whole number, halves to even.
  static int TimerDisplay(float seconds);

  /// Books one side's round result. Offline the call names the winning side and adds a win to it;
  /// online every device reports its own result, and only a win adds one (a loss adds the side with 0).
  static void AddWin(std::map<int, int>& matchData, int side, bool win, bool online);
  /// Whether a side has two round wins: offline side 1 is the player; online `localActor` is.
  static MatchOutcome Check(const std::map<int, int>& matchData, bool online, int localActor);

  /// The next arena of a rematch, as the master draws it: the current arena joins the played list
  /// (which is emptied first when every arena was played), then a random arena not yet played (or
  /// the next one in order). `draw(n)` returns a uniform integer in [0, n). Always an index in range
  /// when there is an arena at all, else -1.
  static int RematchArena(const std::vector<std::string>& sceneNames, const std::string& currentScene,
                          std::vector<int>& playedLevels, bool random, const std::function<int(int)>& draw);
};

}  // namespace Brawler::Matches

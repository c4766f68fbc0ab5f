#pragma once
// The rules of the story ladder on its saved progress: which level the next story battle loads, how
// a result is booked (climbing after a win, staying or falling one level after a loss past the point
// of no return), the fall, the checkpoint that moves the point of no return, and collecting a level's
// reward. Levels are numbered from 0 in the ladder's order.
#include <string>
#include <vector>

#include "foundation/HeroType.h"
#include "foundation/StorySave.h"

namespace Brawler {
struct HeroSaveSettings;
struct StoryLevel;
class SoulsHandler;
}  // namespace Brawler

namespace Brawler::Matches {

class StoryRules {
 public:
  /// Losses from this level index on set the league-interstitial flags (fixed, whatever the point of
  /// no return).
  static constexpr int kLeagueAdLevel = 10;

  /// Drops a lost last entry (and, past the point of no return, the one before it); returns the index
  /// of the level to load, or -1 when every level of a ladder of `levels` is reached and won.
  static int NextBattle(StorySave& save, int levels);
  /// Books the result of the level just played (`scene`, at index lastPlayedStory.size()) and reports
  /// it to the analytics; a ladder whose lists are shorter than `levels` is padded first.
  static void BookResult(StorySave& save, const std::string& scene, bool win, int levels = 0);
  /// The fall the ladder shows after a loss past the point of no return: the last won entry and the
  /// last entry go.
  static void ApplyFall(StorySave& save);
  /// The end of any move of the hero on the ladder.
  static void EndMove(StorySave& save, bool animated);
  /// The level whose second loss past the point of no return offers a checkpoint, or -1.
  static int CheckpointLevel(const StorySave& save);
  /// The checkpoint video was watched on the level `level` (scene `levelName`).
  static void AcceptCheckpoint(StorySave& save, int level, const std::string& levelName = {});
  static void DeclineCheckpoint(StorySave& save, int level);
  /// Fills `rewardRecieved` and `loosesPerLevel` up to `levels` entries.
  static void PadLists(StorySave& save, int levels);
  /// Whether the level's reward can be collected now: its entry is won and the reward not taken.
  static bool CanCollect(const StorySave& save, int level);
  /// Marks the reward collected; false when it can not be.
  static bool Collect(StorySave& save, int level);

  /// What a level's card gives.
  enum class RewardKind { Souls, WeaponBadge, Final };
  /// The final reward's hero.
  static constexpr HeroType kFinalHero = HeroType::JackSparrow;
  /// Collects a level's reward, once: its souls through the screen's counter (`souls`; into the
  /// profile when the screen has none) with their analytics; a weapon badge only marks it; the final
  /// reward pays its souls, then unlocks and selects the final hero and marks the story finished.
  /// False when the reward can not be collected. The caller saves the main save.
  static bool CollectReward(StorySave& save, HeroSaveSettings& heroes, const std::vector<StoryLevel>& story, int level,
                            RewardKind kind, SoulsHandler* souls);
};

}  // namespace Brawler::Matches

/*
 * Keeps the rules of the story ladder, working on the StorySave passed in. The list of played
 * levels is the position itself: its length is the index of the next level, wins stay in it, and a
 * loss waits at its end until NextBattle or ApplyFall resolves it. BookResult adds to the list and
 * sets the flags for the ladder's animation, which EndMove clears. Repeated losses lead to a
 * checkpoint offer, and accepting it raises pointOfNoReturn, below which the hero no longer falls.
 * Rewards are tracked apart, per level.
 */
#include "match/StoryRules.h"

#include <algorithm>

#include "foundation/EnumNames.h"
#include "foundation/HeroSaveSettings.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/StoryModSettings.h"
#include "progression/SoulsHandler.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler::Matches {

int StoryRules::NextBattle(StorySave& save, int levels) {
  auto& played = save.lastPlayedStory;
  const int c = static_cast<int>(played.size());
  // A loss at the end is removed together with the win before it, so the hero drops one level:
  // win, win, loss with pointOfNoReturn 0 leaves one win, and level 1 is next. If pointOfNoReturn
  // were 2, both wins would stay and level 2 would be next.
  if (c > 0 && !played.back().playedAndWin) {
    played.pop_back();
    if (static_cast<int>(played.size()) - 1 >= save.pointOfNoReturn && c >= 2) played.erase(played.begin() + (c - 2));
  }
  const int next = static_cast<int>(played.size());
  // -1 tells the caller that no level is left to play.
  return next < levels ? next : -1;
}

// Only grows the lists, so a save made with fewer levels keeps its entries and gains empty ones.
void StoryRules::PadLists(StorySave& save, int levels) {
  if (static_cast<int>(save.rewardRecieved.size()) < levels)
    save.rewardRecieved.resize(static_cast<size_t>(levels), false);
  if (static_cast<int>(save.loosesPerLevel.size()) < levels) save.loosesPerLevel.resize(static_cast<size_t>(levels), 0);
}

void StoryRules::BookResult(StorySave& save, const std::string& scene, bool win, int levels) {
  auto& played = save.lastPlayedStory;
  const int c = static_cast<int>(played.size());
  // The level being played has index c, so this is the one below it, to which a loss would drop
  // the hero.
  const int index = c - 1;
  if (!win && index >= kLeagueAdLevel) save.lastWasLose = true;
  if (win && save.lastWasLose && index >= kLeagueAdLevel) save.thisWasWin = true;
  // Looked up before anything is added, so that booking the same scene twice does not lengthen the
  // list.
  const bool listed =
      std::any_of(played.begin(), played.end(), [&](const StorySave::StoryLevel& l) { return l.levelName == scene; });
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  // Nothing is added to the list here, so the next battle has the same index. On the first level
  // index is -1, so with pointOfNoReturn 0 a loss there costs nothing.
  if (!win && index < save.pointOfNoReturn) {
    // The level is played again.
    save.ShowBanner = true;
    save.charTransferShown = true;
  } else if (!win) {
    if (!listed) played.emplace_back(scene, false);
    const int last = static_cast<int>(played.size()) - 1;
    // The padding must cover `last` before the count is raised, even if the list has outgrown
    // `levels`.
    PadLists(save, std::max(levels, last + 1));
    save.loosesPerLevel[static_cast<size_t>(last)] += 1;
    if (analytics) analytics->StoryRollback(last);
    save.charTransferShown = false;
    save.ShowAnimationDown = true;
    save.ShowBanner = true;
  } else {
    if (!listed) played.emplace_back(scene, true);
    save.charTransferShown = false;
    save.ShowAnimationUp = true;
    save.ShowBanner = true;
  }
  if (!analytics) return;
  // The events name the level just played (also when a loss keeps the hero on it and nothing is added).
  analytics->LogLeagueProgression(
      win ? engine::AnalyticsProgressionStatus::Complete : engine::AnalyticsProgressionStatus::Fail, c);
  analytics->LogLeagueDesign(win ? AnalyticsController::Status::Win : AnalyticsController::Status::Loose, c);
}

// Carries out a fall on a list that ends in a loss: the latest win goes first, then the loss, so
// win, win, loss becomes one win. NextBattle then sees a win at the end and does not drop the hero
// a second time.
void StoryRules::ApplyFall(StorySave& save) {
  auto& played = save.lastPlayedStory;
  int w = -1;
  for (int i = static_cast<int>(played.size()) - 1; i >= 0; --i)
    if (played[static_cast<size_t>(i)].playedAndWin) {
      w = i;
      break;
    }
  if (w >= 0) played.erase(played.begin() + w);
  if (!played.empty()) played.pop_back();
}

void StoryRules::EndMove(StorySave& save, bool animated) {
  save.ShowAnimationDown = false;
  save.ShowAnimationUp = false;
  save.ShowBanner = false;
  // Without an animation the flag keeps the value that BookResult gave it.
  if (animated) save.charTransferShown = true;
}

int StoryRules::CheckpointLevel(const StorySave& save) {
  // Later matches overwrite earlier ones, so the highest level with at least two losses counts.
  // Losses {0, 2, 1, 3} with pointOfNoReturn 2 give 3; {0, 2, 1, 0} give 1, which lies below it,
  // so the answer is -1.
  int k = -1;
  for (int i = 0; i < static_cast<int>(save.loosesPerLevel.size()); ++i)
    if (save.loosesPerLevel[static_cast<size_t>(i)] > 1) k = i;
  return k >= 0 && k >= save.pointOfNoReturn ? k : -1;
}

void StoryRules::AcceptCheckpoint(StorySave& save, int level, const std::string& levelName) {
  if (level < 0 || level >= static_cast<int>(save.loosesPerLevel.size())) return;
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics()) {
    analytics->StoryCheckpoint(levelName);
    analytics->Log_rv_League_Checkpoint();
  }
  save.pointOfNoReturn = level;
  save.ShowAnimationDown = false;
  // Cleared so that the same losses do not bring the offer up again.
  save.loosesPerLevel[static_cast<size_t>(level)] = 0;
  // Removes the loss booked at this level: win, win, loss with level 2 leaves two wins, so
  // NextBattle returns 2 and the hero stays.
  if (level < static_cast<int>(save.lastPlayedStory.size()))
    save.lastPlayedStory.erase(save.lastPlayedStory.begin() + level);
}

void StoryRules::DeclineCheckpoint(StorySave& save, int level) {
  if (level < 0 || level >= static_cast<int>(save.loosesPerLevel.size())) return;
  // The point of no return stays as it was, and two new losses are needed before this level is
  // offered again.
  save.loosesPerLevel[static_cast<size_t>(level)] = 0;
}

bool StoryRules::CanCollect(const StorySave& save, int level) {
  if (level < 0 || level >= static_cast<int>(save.lastPlayedStory.size())) return false;
  if (!save.lastPlayedStory[static_cast<size_t>(level)].playedAndWin) return false;
  // A list too short to hold the level means that its reward was not collected yet.
  return level >= static_cast<int>(save.rewardRecieved.size()) || !save.rewardRecieved[static_cast<size_t>(level)];
}

bool StoryRules::Collect(StorySave& save, int level) {
  if (!CanCollect(save, level)) return false;
  // Makes room first, since the list may end before this level.
  PadLists(save, level + 1);
  save.rewardRecieved[static_cast<size_t>(level)] = true;
  return true;
}

bool StoryRules::CollectReward(StorySave& save, HeroSaveSettings& heroes, const std::vector<StoryLevel>& story,
                               int level, RewardKind kind, SoulsHandler* souls) {
  // The range test runs before Collect, so a level that the story does not have is never marked as
  // collected.
  if (level < 0 || level >= static_cast<int>(story.size()) || !Collect(save, level)) return false;
  // A badge is only marked as collected; it pays no souls, even if the level lists some.
  if (kind == RewardKind::WeaponBadge) return true;
  AnalyticsController* analytics = AnalyticsModuleManager::Analytics();
  if (const int amount = story[static_cast<size_t>(level)].SoulsReward; amount > 0) {
    if (souls) {
      souls->AddSoulsAnimation(amount, true);
    } else if (PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
      // A screen without a counter still pays what it marked as collected.
      profile->SetSouls(profile->Souls() + amount);
      profile->SaveToDefaultPath();
    }
    if (analytics) {
      analytics->LogCurrencyFromLeague(AnalyticsController::Currency::Souls, amount, level);
      analytics->LogCurrencyFromAd(AnalyticsController::Currency::Souls, amount,
                                   AnalyticsController::AdvertisementPlacementID::video);
    }
  }
  // The last reward goes on to unlock and select the final hero, after its souls are paid.
  if (kind != RewardKind::Final) return true;
  if (analytics) analytics->StoryFinished();
  auto& unlocked = heroes.unlockedHeroes;
  // Added only if missing, so the hero is not listed twice.
  if (std::find(unlocked.begin(), unlocked.end(), kFinalHero) == unlocked.end()) unlocked.push_back(kFinalHero);
  heroes.selectedHero = kFinalHero;
  save.storyFinished = true;
  if (analytics) analytics->LogGetCharacter(AnalyticsController::CharacterSource::League, EnumName(kFinalHero));
  return true;
}

}  // namespace Brawler::Matches

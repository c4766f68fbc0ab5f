/*
 * Joins the data columns into lines, then writes counters, achievement tiers, rank and story state
 * into them. SetStats repeats the preparation done by Awake, so either may run first. Counters and
 * achievements that do not exist yet read as 0.
 */
#include "progression/LocalStatsMenu.h"

#include "foundation/LocalizationLoader.h"
#include "foundation/SaveFile.h"
#include "progression/AchievementStats.h"
#include "progression/LocalStatsData.h"

namespace Brawler {

namespace {

void Show(LocalStatEntry& entry, const std::string& value) {
  if (entry.value) entry.value->setText(value);
  if (entry.nameText) entry.nameText->setText(LocalizationLoader::GetString(entry.name));
}

}  // namespace

void LocalStatsMenu::Awake() {
  // The panel's own badge, when the builder set none.
  if (!rank) rank = GetComponentInChildren<IRankBadge>(true);
  JoinEntries();
}

void LocalStatsMenu::JoinEntries() {
  // Lines already present, joined earlier or set by a builder, are kept, so a second call cannot
  // double them.
  if (!entries.empty()) return;
  // The counter column decides how many lines there are. A shorter column leaves its field at the
  // default: with 7 counters and 5 value texts, the last two lines get no value text and Show
  // skips it.
  for (size_t i = 0; i < entryStats.size(); ++i) {
    LocalStatEntry entry;
    entry.stat = entryStats[i];
    if (i < entryNames.size()) entry.name = entryNames[i];
    if (i < entryNameTexts.size()) entry.nameText = entryNameTexts[i];
    if (i < entryValues.size()) entry.value = entryValues[i];
    entries.push_back(entry);
  }
}

void LocalStatsMenu::SetStats() {
  // The panel may be filled before it was ever shown, when it has not woken yet.
  if (!rank) rank = GetComponentInChildren<IRankBadge>(true);
  JoinEntries();
  LocalStatsData* stats = LocalStatsData::Instance();
  auto count = [&](LocalStat stat) { return stats ? stats->GetLocalStat(stat) : 0; };
  for (LocalStatEntry& entry : entries)
    if (entry.stat != LocalStat::pve && entry.stat != LocalStat::pvp && entry.stat != LocalStat::achievements)
      Show(entry, std::to_string(count(entry.stat)));
  // The offline line carries both battle counts, so 12 offline and 3 online read "12/3"; a
  // separate online line is left unfilled.
  for (LocalStatEntry& entry : entries)
    if (entry.stat == LocalStat::pve) {
      Show(entry, std::to_string(count(LocalStat::pve)) + "/" + std::to_string(count(LocalStat::pvp)));
      break;
    }
  AchievementStats* achievements = AchievementStats::instance;
  const int claimed = achievements ? achievements->ClaimedTiers() : 0;
  const int all = achievements ? achievements->AchievementCount() : 0;
  for (LocalStatEntry& entry : entries)
    if (entry.stat == LocalStat::achievements) {
      // Every achievement counts as three tiers: 7 claimed out of 10 achievements reads "7/30".
      Show(entry, std::to_string(claimed) + "/" + std::to_string(3 * all));
      break;
    }
  if (rank) rank->ShowRank();
  if (storyImage) {
    const SaveFile* save = SaveFile::Find();
    storyImage->setSpritePath(save && save->storySaveSettings.storyFinished ? finished : notFinished);
  }
}

}  // namespace Brawler

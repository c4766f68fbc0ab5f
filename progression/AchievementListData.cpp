/*
 * Holds the achievement list, picture table and rank table for other code to look up, and lets in
 * only data that passes one check. Awake registers the first component as the live one and reads
 * the definitions file if the list is empty. Text goes through LoadDefinitions into a local
 * AchievementDefinitions, then through SetDefinitions, which asks Problem before it moves anything
 * into the members. A refusal at any stage is logged and leaves the earlier lists in force.
 */
#include "progression/AchievementListData.h"

#include <algorithm>
#include <set>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler {

// The checks run in order and the first failure is the one reported, so mending one fault in the
// data can reveal the next.
std::string AchievementDefinitions::Problem() const {
  if (achievements.empty()) return "there is no achievement";
  const auto of = [this](int index) -> const AchievementInfo* {
    for (const AchievementInfo& a : achievements)
      if (a.index == index) return &a;
    return nullptr;
  };
  if (!of(26)) return "no achievement has the index 26 (all achievements completed)";
  std::set<int> seen;
  for (const AchievementInfo& a : achievements) {
    const std::string which = "achievement " + std::to_string(a.index);
    if (!seen.insert(a.index).second) return which + " is listed twice";
    if (a.statisticName == StatName::level) return which + " counts \"level\", the key of the rank stars";
    if (static_cast<int>(a.statisticName) < 0 || static_cast<size_t>(a.statisticName) >= EnumCount<StatName>())
      return which + " counts a statistic that does not exist";
    // Equal neighbours pass: 5, 5, 10 is accepted, 5, 10, 8 is not.
    if (!(a.t1Pts <= a.t2Pts && a.t2Pts <= a.t3Pts)) return which + " has tiers that do not ascend";
    if (a.index < 0 || static_cast<size_t>(a.index) >= images.data.size())
      return which + " has no place in the picture table";
  }
  for (int custom : {10, 21})
    if (const AchievementInfo* a = of(custom)) {
      const std::optional<int> threshold = a->Threshold();
      if (threshold && *threshold < 1) return "achievement " + std::to_string(custom) + " has a threshold below 1";
    }
  // Works on a copy because this method is const. After the sort, entry i must carry index i: with
  // 0, 1, 3 the loop stops at i = 2.
  AchievementImages sorted = images;
  sorted.SortAchievements();
  for (size_t i = 0; i < sorted.data.size(); ++i)
    if (sorted.data[i].index != static_cast<int>(i))
      return "the picture table's indexes do not run 0, 1, 2... (" + std::to_string(i) + " is missing or twice)";
  return ranks.Problem();
}

void AchievementListData::Awake() {
  if (!instance) instance = this;
  if (achievements.empty() && !asset.empty()) LoadDefinitions(asset);
}

void AchievementListData::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool AchievementListData::LoadDefinitions(const std::string& relativePath) {
  const auto text = engine::Assets::ReadText(relativePath);
  if (!text) {
    engine::Log::Error("The achievements " + relativePath + " are missing; there are none");
    return false;
  }
  // With exceptions switched off, bad JSON gives a discarded value. `error` then stays empty,
  // which is how the log below tells bad syntax from a bad field.
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  AchievementDefinitions definitions;
  std::string error;
  if (json.is_discarded() || !engine::TryPopulateFromJson(definitions, json, &error)) {
    engine::Log::Error("The achievements " + relativePath + " could not be read" +
                       (error.empty() ? std::string(": it is not valid JSON") : ": " + error));
    return false;
  }
  return SetDefinitions(std::move(definitions));
}

bool AchievementListData::SetDefinitions(AchievementDefinitions definitions) {
  const std::string problem = definitions.Problem();
  if (!problem.empty()) {
    engine::Log::Error("The achievements are refused: " + problem);
    return false;
  }
  achievements = std::move(definitions.achievements);
  images = std::move(definitions.images);
  ranks = std::move(definitions.ranks);
  return true;
}

// The pointer leads into `achievements`, so it must not be kept across a SetDefinitions, which
// replaces the elements. Null means that no achievement has the index.
AchievementInfo* AchievementListData::ByIndex(int index) {
  for (AchievementInfo& a : achievements)
    if (a.index == index) return &a;
  return nullptr;
}

}  // namespace Brawler

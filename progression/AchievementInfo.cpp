/*
 * Works out an achievement's current target and progress from its three tiers, gives access to a
 * tier's flags and prizes by number, and finds its pictures and texts. Pictures come from the
 * shared AchievementListData table by position, which relies on the table being sorted by index
 * first. AchievementStatus carries the flags out to a saved record and back.
 */
#include "progression/AchievementInfo.h"

#include <algorithm>

#include "foundation/LocalizationLoader.h"
#include "progression/AchievementListData.h"

namespace Brawler {

void AchievementImages::SortAchievements() {
  // Sorting puts an entry at its own index only if the indexes run from 0 without gaps or repeats:
  // 0, 1, 3 leaves entry 3 at position 2.
  std::stable_sort(data.begin(), data.end(), [](const ImageData& a, const ImageData& b) { return a.index < b.index; });
}

// Only the claimed flags move the target on. With tiers of 10, 50 and 100 and the first claimed,
// it stays 50 even once 50 points are reached, until that tier is claimed.
std::optional<int> AchievementInfo::Threshold() const {
  if (!t1claimed) return t1Pts;
  if (!t2claimed) return t2Pts;
  if (!t3claimed) return t3Pts;
  return std::nullopt;
}

float AchievementInfo::GetPercent() const {
  const std::optional<int> threshold = Threshold();
  if (!threshold) return 1.0f;
  if (*threshold <= 0) return 1.0f;
  // Not capped: 75 points toward 50 give 1.5.
  return static_cast<float>(currentPoints) / static_cast<float>(*threshold);
}

// Returns the flag itself, so callers can assign through it. Any tier other than 1 or 2 means the
// third, here and in the accessors below. The const overloads call Got and Claimed through a
// const_cast, so these two must not change anything themselves.
bool& AchievementInfo::Got(int tier) { return tier == 1 ? t1got : tier == 2 ? t2got : t3got; }
bool& AchievementInfo::Claimed(int tier) { return tier == 1 ? t1claimed : tier == 2 ? t2claimed : t3claimed; }
bool& AchievementInfo::Watch(int tier) { return tier == 1 ? t1watch : tier == 2 ? t2watch : t3watch; }
bool& AchievementInfo::More(int tier) { return tier == 1 ? t1more : tier == 2 ? t2more : t3more; }
int AchievementInfo::Points(int tier) const { return tier == 1 ? t1Pts : tier == 2 ? t2Pts : t3Pts; }
int AchievementInfo::Coins(int tier) const { return tier == 1 ? t1coins : tier == 2 ? t2coins : t3coins; }
int AchievementInfo::Souls(int tier) const { return tier == 1 ? t1souls : tier == 2 ? t2souls : t3souls; }

namespace {
// Null without a list or for an index outside it. The pointer goes into the table's vector, so use
// it at once, as the getters below do by copying the string.
const ImageData* PicturesOf(int index) {
  const AchievementListData* list = AchievementListData::instance;
  if (!list || index < 0 || static_cast<size_t>(index) >= list->images.data.size()) return nullptr;
  return &list->images.data[static_cast<size_t>(index)];
}
}  // namespace

std::string AchievementInfo::lockedImage() const {
  const ImageData* d = PicturesOf(index);
  return d ? d->lockedImage : std::string();
}
std::string AchievementInfo::tier1Image() const {
  const ImageData* d = PicturesOf(index);
  return d ? d->tier1Image : std::string();
}
std::string AchievementInfo::tier2Image() const {
  const ImageData* d = PicturesOf(index);
  return d ? d->tier2Image : std::string();
}
std::string AchievementInfo::tier3Image() const {
  const ImageData* d = PicturesOf(index);
  return d ? d->tier3Image : std::string();
}
std::string AchievementInfo::TierImage(int tier) const {
  return tier == 1 ? tier1Image() : tier == 2 ? tier2Image() : tier3Image();
}
std::string AchievementInfo::GetName() const { return LocalizationLoader::GetString(locName); }
std::string AchievementInfo::GetDesc() const { return LocalizationLoader::GetString(locDesc); }

// Points and the t1more to t3more flags are not carried; a new saved flag has to be added here, in
// ApplyTo and in Fields.
AchievementStatus AchievementStatus::Of(const AchievementInfo& info) {
  AchievementStatus s;
  s.achievementIndex = info.index;
  s.t1got = info.t1got;
  s.t2got = info.t2got;
  s.t3got = info.t3got;
  s.t1claim = info.t1claimed;
  s.t2claim = info.t2claimed;
  s.t3claim = info.t3claimed;
  s.t1watch = info.t1watch;
  s.t2watch = info.t2watch;
  s.t3watch = info.t3watch;
  return s;
}

// Overwrites all nine flags, clearing those unset in the record. The index is not compared, so the
// caller must pair the record with its achievement.
void AchievementStatus::ApplyTo(AchievementInfo& info) const {
  info.t1got = t1got;
  info.t2got = t2got;
  info.t3got = t3got;
  info.t1claimed = t1claim;
  info.t2claimed = t2claim;
  info.t3claimed = t3claim;
  info.t1watch = t1watch;
  info.t2watch = t2watch;
  info.t3watch = t3watch;
}

}  // namespace Brawler

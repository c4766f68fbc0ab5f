/*
 * Shows the player's rank as an emblem with stars and animates what an online match does to it.
 * ShowRank reads rank and stars from AchievementListData and lights the star set of that rank.
 * AddRank draws this old state first, lets CountRank book the result, then compares both states
 * and starts one routine. EnableImages leaves selectImageArray and lastStarI behind, and AddRank
 * needs them to describe the state before the match.
 */
#include "progression/RankBadge.h"

#include "progression/AchievementListData.h"
#include "progression/AchievementStats.h"
#include "progression/ProgressionLinks.h"

namespace Brawler {

AchievementListData* RankBadge::Data() const { return AchievementListData::instance; }

int RankBadge::SetOf(int rank) {
  // Five ranks share a set, found by integer division: rank 20 gives (20 - 1) / 5 = 3 and so set
  // 1, while rank 21 gives 4 and so set 0.
  if (rank < 1 || rank > 25) return -1;
  return 4 - (rank - 1) / 5;  // 21-25 -> 0, ..., 1-5 -> 4
}

void RankBadge::SetImageArray() {
  allImages = {RankImageData{r25_21, r25_21Holder}, RankImageData{r20_16, r20_16Holder},
               RankImageData{r15_11, r15_11Holder}, RankImageData{r10_6, r10_6Holder}, RankImageData{r5_1, r5_1Holder}};
}

void RankBadge::ShowRank() {
  SetImageArray();
  const AchievementListData* data = Data();
  if (!data) return;
  const int rank = data->GetRank();
  const int stars = data->GetRankStars();
  if (badge) badge->setSpritePath(data->GetRankSprite(rank));
  SetStars(rank, stars);
}

void RankBadge::SetStars(int rank, int stars) {
  const int set = SetOf(rank);
  if (set < 0) return;
  EnableImages(allImages[static_cast<size_t>(set)], stars);
}

void RankBadge::EnableImages(const RankImageData& images, int stars) {
  // The sets are told apart by their first image.
  const engine::UiImage* first = images.images.empty() ? nullptr : images.images.front().get();
  for (size_t i = 0; i < allImages.size(); ++i) {
    const RankImageData& set = allImages[i];
    const bool current = !set.images.empty() && set.images.front().get() == first;
    if (current) selectImageArray = static_cast<int>(i);
    if (set.holder) set.holder->SetActive(current);
  }
  // lastStarI is the index of the last lit star, but it is 0 both for one star and for none;
  // AddRank looks at oldStars to tell the two apart.
  lastStarI = 0;
  for (size_t i = 0; i < images.images.size(); ++i)
    if (engine::UiImage* star = images.images[i].get()) star->gameObject()->SetActive(static_cast<int>(i) < stars);
  if (stars >= 1) lastStarI = stars - 1;
}

void RankBadge::DisableImages() {
  for (const RankImageData& set : allImages)
    for (const auto& star : set.images)
      if (star) star->gameObject()->SetActive(false);
}

engine::UiImage* RankBadge::Star(int position) const {
  const auto& images = allImages[static_cast<size_t>(selectImageArray)].images;
  if (position < 0 || static_cast<size_t>(position) >= images.size()) return nullptr;
  return images[static_cast<size_t>(position)].get();
}

std::optional<RankBadge::Counted> RankBadge::CountRank(bool win) {
  AchievementListData* data = AchievementListData::instance;
  if (!data) return std::nullopt;
  Counted c;
  // The old values must be read before the stats count the match; without a stats object nothing
  // changes in between and both pairs agree.
  c.oldRank = data->GetRank();
  c.oldStars = data->GetRankStars();
  if (AchievementStats* stats = AchievementStats::instance) stats->AddRank(win ? 1 : -1);
  c.newRank = data->GetRank();
  c.newStars = data->GetRankStars();
  // A promotion is the rank quest's deed: the number falls toward 1.
  if (c.newRank < c.oldRank) ProgressionLinks::AddDailyStatistic(ProgressionDailyStat::getRankLevel, 1);
  return c;
}

void RankBadge::AddRank(bool win) {
  ShowRank();
  if (!Data()) return;
  const std::optional<Counted> counted = CountRank(win);
  if (!counted) return;
  const int oldRank = counted->oldRank, oldStars = counted->oldStars;
  const int newRank = counted->newRank, newStars = counted->newStars;
  if (newRank != oldRank) {
    StartCoroutine(RankChange(newRank < oldRank, newRank, newStars));
    return;
  }
  const auto& set = allImages[static_cast<size_t>(selectImageArray)].images;
  if (win) {
    int position = 0;
    if (oldStars >= 1) {
      // With 2 stars lit, lastStarI is 1 and position becomes 2, the next star. In a full set the
      // index is pulled back to stay in range: 5 lit images give lastStarI 3 and position 4.
      if (lastStarI + 1 >= static_cast<int>(set.size())) lastStarI = static_cast<int>(set.size()) - 2;
      position = lastStarI + 1;
    } else {
      position = lastStarI;
    }
    lastAnimatedStar = position;
    StartCoroutine(StarShow(Star(position)));
  } else {
    lastAnimatedStar = lastStarI;
    StartCoroutine(StarGo(Star(lastStarI)));
  }
}

engine::Routine RankBadge::StarShow(engine::Ref<engine::UiImage> star) {
  if (star) star->gameObject()->SetActive(false);
  co_await engine::Seconds(3);
  if (star && !appearEffect.empty()) appearEffect.Instantiate(star->transform());
}

engine::Routine RankBadge::StarGo(engine::Ref<engine::UiImage> star) {
  co_await engine::Seconds(3);
  // The star may have gone during the wait, so the reference is tested after it.
  if (!star) co_return;
  star->gameObject()->SetActive(false);
  if (!disappearEffect.empty()) disappearEffect.Instantiate(star->transform());
}

engine::Routine RankBadge::RankChange(bool up, int rank, int stars) {
  co_await engine::Seconds(3);
  if (newRankEffect) newRankEffect->SetActive(true);
  co_await engine::Seconds(0.5f);
  const AchievementListData* data = Data();
  if (badge && data) badge->setSpritePath(data->GetRankSprite(rank));
  // A promotion ends with the stars dark, while a drop lights the stars of the lower rank.
  if (up)
    DisableImages();
  else
    SetStars(rank, stars);
}

}  // namespace Brawler

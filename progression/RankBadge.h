#pragma once
// The rank badge: the emblem of the player's rank with a row of stars inside it, and the change
// after an online match animated (a star shows or goes, or the emblem turns to the next rank).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/UiImage.h"
#include "progression/LocalStatsMenu.h"

namespace Brawler {

class AchievementListData;

/// One star set: its star images and the object that shows them.
struct RankImageData {
  std::vector<engine::Ref<engine::UiImage>> images;
  engine::Ref<engine::GameObject> holder;
};

class RankBadge : public engine::Component, public IRankBadge {
 public:
  engine::Ref<engine::GameObject> newRankEffect;
  engine::PrefabRef disappearEffect, appearEffect;
  engine::Ref<engine::UiImage> badge;
  // The five star sets, for ranks 21-25, 16-20, 11-15, 6-10 and 1-5 (images and holder each).
  std::vector<engine::Ref<engine::UiImage>> r25_21, r20_16, r15_11, r10_6, r5_1;
  engine::Ref<engine::GameObject> r25_21Holder, r20_16Holder, r15_11Holder, r10_6Holder, r5_1Holder;

  std::array<RankImageData, 5> allImages;
  int lastStarI = 0;
  int selectImageArray = 0;

  template <class V>
  void Fields(V& v) {
    v("newRankEffect", newRankEffect);
    v("disappearEffect", disappearEffect);
    v("appearEffect", appearEffect);
    v("badge", badge);
    v("r25_21", r25_21);
    v("r20_16", r20_16);
    v("r15_11", r15_11);
    v("r10_6", r10_6);
    v("r5_1", r5_1);
    v("r25_21Holder", r25_21Holder);
    v("r20_16Holder", r20_16Holder);
    v("r15_11Holder", r15_11Holder);
    v("r10_6Holder", r10_6Holder);
    v("r5_1Holder", r5_1Holder);
  }

  void ShowRank() override;
  void AddRank(bool win) override;
  void SetImageArray();
  void SetStars(int rank, int stars);
  void EnableImages(const RankImageData& images, int stars);
  void DisableImages();

  /// Counts an online match's outcome in the player's rank stars (+1 a win, -1 a loss, never
  /// below 0), booking a promotion for the daily quests; what the emblem then animates. The
  /// results screen counts through it even without an emblem to show.
  struct Counted {
    int oldRank = 0, newRank = 0, oldStars = 0, newStars = 0;
  };
  static std::optional<Counted> CountRank(bool win);
  /// The star set of a rank number (0 to 4), or -1 outside 1 to 25.
  static int SetOf(int rank);
  /// Which star shows or goes after a match in the same rank (for the routines and tests).
  int lastAnimatedStar = -1;

 private:
  AchievementListData* Data() const;
  engine::UiImage* Star(int position) const;
  engine::Routine StarShow(engine::Ref<engine::UiImage> star);
  engine::Routine StarGo(engine::Ref<engine::UiImage> star);
  engine::Routine RankChange(bool up, int rank, int stars);
};

}  // namespace Brawler

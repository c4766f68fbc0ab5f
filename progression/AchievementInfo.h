#pragma once
// One achievement: its definition (designer data) and the player's progress, the saved flags of one
// achievement, and the pictures of every achievement by index.
#include <optional>
#include <string>
#include <vector>

#include "foundation/LocalizationString.h"
#include "progression/AchievementStats.h"

namespace Brawler {

/// The pictures of one achievement (sprite asset paths).
struct ImageData {
  int index = 0;
  std::string lockedImage, tier1Image, tier2Image, tier3Image;
  template <class V>
  void Fields(V& v) {
    v("index", index);
    v("lockedImage", lockedImage);
    v("tier1Image", tier1Image);
    v("tier2Image", tier2Image);
    v("tier3Image", tier3Image);
  }
};

/// The picture table: after sorting, the pictures of an achievement stand at its index.
struct AchievementImages {
  std::vector<ImageData> data;
  /// Orders the table by index, keeping equal indexes in their order.
  void SortAchievements();
  template <class V>
  void Fields(V& v) {
    v("data", data);
  }
};

struct AchievementInfo {
  std::string nameToDisplay;  // editor label, not shown
  LocalizationString locName{};
  int index = 0;
  StatName statisticName = StatName::none;
  int currentPoints = 0;
  std::string description;  // editor text, not shown
  LocalizationString locDesc{};
  bool hasTiers = true;
  int t1Pts = 0, t2Pts = 0, t3Pts = 0;
  int t1souls = 0, t1coins = 0, t2souls = 0, t2coins = 0, t3souls = 0, t3coins = 0;
  bool t1got = false, t2got = false, t3got = false;
  bool t1claimed = false, t2claimed = false, t3claimed = false;
  bool t1watch = false, t2watch = false, t3watch = false;
  // The second prize of a claimed tier for a video; held in memory only.
  bool t1more = false, t2more = false, t3more = false;

  /// Points of the first unclaimed tier; none when all three are claimed.
  std::optional<int> Threshold() const;
  /// Progress toward the first unclaimed tier (1 when all are claimed); an empty target counts as done.
  float GetPercent() const;
  bool AllClaimed() const { return t1claimed && t2claimed && t3claimed; }

  // Tier n (1 to 3) of the flags and prizes.
  bool& Got(int tier);
  bool& Claimed(int tier);
  bool& Watch(int tier);
  bool& More(int tier);
  bool Got(int tier) const { return const_cast<AchievementInfo*>(this)->Got(tier); }
  bool Claimed(int tier) const { return const_cast<AchievementInfo*>(this)->Claimed(tier); }
  int Points(int tier) const;
  int Coins(int tier) const;
  int Souls(int tier) const;

  // The pictures at this achievement's index of the global picture table ("" when there is none).
  std::string lockedImage() const;
  std::string tier1Image() const;
  std::string tier2Image() const;
  std::string tier3Image() const;
  std::string TierImage(int tier) const;
  std::string GetName() const;
  std::string GetDesc() const;

  template <class V>
  void Fields(V& v) {
    v("nameToDisplay", nameToDisplay);
    v("locName", locName);
    v("index", index);
    v("statisticName", statisticName);
    v("currentPoints", currentPoints);
    v("description", description);
    v("locDesc", locDesc);
    v("hasTiers", hasTiers);
    v("t1Pts", t1Pts);
    v("t2Pts", t2Pts);
    v("t3Pts", t3Pts);
    v("t1souls", t1souls);
    v("t1coins", t1coins);
    v("t2souls", t2souls);
    v("t2coins", t2coins);
    v("t3souls", t3souls);
    v("t3coins", t3coins);
    v("t1got", t1got);
    v("t2got", t2got);
    v("t3got", t3got);
    v("t1claimed", t1claimed);
    v("t2claimed", t2claimed);
    v("t3claimed", t3claimed);
    v("t1watch", t1watch);
    v("t2watch", t2watch);
    v("t3watch", t3watch);
  }
};

/// The saved flags of one achievement (the video prizes are not saved).
struct AchievementStatus {
  int achievementIndex = 0;
  bool t1got = false, t2got = false, t3got = false;
  bool t1claim = false, t2claim = false, t3claim = false;
  bool t1watch = false, t2watch = false, t3watch = false;
  template <class V>
  void Fields(V& v) {
    v("achievementIndex", achievementIndex);
    v("t1got", t1got);
    v("t2got", t2got);
    v("t3got", t3got);
    v("t1claim", t1claim);
    v("t2claim", t2claim);
    v("t3claim", t3claim);
    v("t1watch", t1watch);
    v("t2watch", t2watch);
    v("t3watch", t3watch);
  }
  static AchievementStatus Of(const AchievementInfo& info);
  void ApplyTo(AchievementInfo& info) const;
};

}  // namespace Brawler

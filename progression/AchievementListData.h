#pragma once
// The achievement definitions and the player's progress in them, the pictures, the rank table and
// the rank stars. One lives on the global controller's object; its definitions are designer data
// ("Settings/Achievements.json"), checked when they are read.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "progression/AchievementInfo.h"
#include "progression/AchievementStats.h"
#include "progression/RankData.h"

namespace Brawler {

/// What the definitions file holds.
struct AchievementDefinitions {
  std::vector<AchievementInfo> achievements;
  AchievementImages images;
  RankData ranks;
  template <class V>
  void Fields(V& v) {
    v("achievements", achievements);
    v("images", images);
    v("ranks", ranks);
  }
  /// Why these definitions cannot be used ("" when they can): no achievement, none of index 26, one
  /// counting `level`, a first unclaimed threshold below 1 for 10 or 21, an index outside the picture
  /// table (or a table whose indexes do not run 0, 1, 2...), a rank table that is empty or overlaps.
  std::string Problem() const;
};

class AchievementListData : public engine::Component {
 public:
  static constexpr const char* AssetPath = "Settings/Achievements.json";
  /// The live one (the global controller's), or null.
  static inline AchievementListData* instance = nullptr;

  std::string asset = AssetPath;  // read when `achievements` is empty at wake-up
  AchievementImages images;
  std::vector<AchievementInfo> achievements;
  CustomAchievementData customAchievementData;
  RankData ranks;
  engine::DateTime thisLogin;  // nothing sets it, so the login streak stays still
  int rankStars = 0;

  template <class V>
  void Fields(V& v) {
    v("asset", asset);
  }

  void Awake() override;
  void OnDestroy() override;

  /// Reads and checks the definitions file; refused data logs why and leaves the lists as they were.
  bool LoadDefinitions(const std::string& relativePath);
  /// Takes checked definitions; refused ones log why and change nothing.
  bool SetDefinitions(AchievementDefinitions definitions);

  int GetRank() const { return ranks.GetRank(rankStars); }
  int GetRankStars() const { return ranks.GetRankStars(rankStars); }
  std::string GetRankSprite(int rank) const { return ranks.GetRankSprite(rank); }

  AchievementInfo* ByIndex(int index);
};

}  // namespace Brawler

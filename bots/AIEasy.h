#pragma once
// The bots' difficulty, one record for the whole game: softened settings for a new player's first
// bot matches, normal settings (no aim scatter, no extra delays, every search on) for good once
// twenty bot appearances have been counted. Its file is "AIEasy" at the top of the data folder.
#include <string>

namespace Brawler::ArtificialIntelligence::Data {

struct AIEasy {
  static constexpr const char* kName = "AIEasy";
  /// Appearances from which the normal settings replace the softened ones.
  static constexpr int kNormalFromGames = 20;

  std::string name = kName;
  float targetShootingOffset = 0;
  float aimRateInSeconds = 0;
  float meleePunchRate = 0;
  bool checkForBetterGun = true;
  bool checkForShields = true;
  bool checkForBoost = true;
  bool checkForFirstAidKit = true;
  bool canAttackMelee = true;
  int gameWithBotPlayed = 0;

  template <class V>
  void Fields(V& v) {
    v("targetShootingOffset", targetShootingOffset);
    v("aimRateInSeconds", aimRateInSeconds);
    v("meleePunchRate", meleePunchRate);
    v("checkForBetterGun", checkForBetterGun);
    v("checkForShields", checkForShields);
    v("checkForBoost", checkForBoost);
    v("checkForFirstAidKit", checkForFirstAidKit);
    v("canAttackMelee", canAttackMelee);
    v("gameWithBotPlayed", gameWithBotPlayed);
  }

  /// The difficulty values alike (the count aside).
  bool SameSettings(const AIEasy& o) const {
    return targetShootingOffset == o.targetShootingOffset && aimRateInSeconds == o.aimRateInSeconds &&
           meleePunchRate == o.meleePunchRate && checkForBetterGun == o.checkForBetterGun &&
           checkForShields == o.checkForShields && checkForBoost == o.checkForBoost &&
           checkForFirstAidKit == o.checkForFirstAidKit && canAttackMelee == o.canAttackMelee;
  }
  /// The asset the game ships as the first record ("Settings/AIEasy.json"); defaults when missing.
  static AIEasy Initial();
};

}  // namespace Brawler::ArtificialIntelligence::Data

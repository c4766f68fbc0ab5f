#pragma once

#include <string>
#include <vector>

#include "foundation/HeroType.h"

namespace Brawler {

/// How hard a story level's bots fight, and their health and sideways force.
struct BotDifficulties {
  float targetShootingOffset = 0;
  float aimRateInSeconds = 0;
  float meleePunchRate = 0;
  bool checkForBetterGun = true;
  bool checkForShields = true;
  bool checkForBoost = true;
  bool checkForFirstAidKit = true;
  bool canAttackMelee = true;
  float botHealth = 100;
  float botSpeed = 60;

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
    v("botHealth", botHealth);
    v("botSpeed", botSpeed);
  }
};

/// One level of the story ladder (designer values).
struct StoryLevel {
  std::string LevelName;
  std::vector<HeroType> enemyTypesOnThisLevel;
  /// The level's card picture, also its enemies' picture on the versus screen (asset path).
  std::string levelSprite;
  int SoulsReward = 0;
  BotDifficulties botDifficulties;
  // Pictures (sprite asset paths): the reward and the weapon badge.
  std::string receivedReward, notReceivedReward, openedWeaponsSprite, closedWeaponsSprite;

  template <class V>
  void Fields(V& v) {
    v("LevelName", LevelName);
    v("enemyTypesOnThisLevel", enemyTypesOnThisLevel);
    v("levelSprite", levelSprite);
    v("SoulsReward", SoulsReward);
    v("botDifficulties", botDifficulties);
    v("receivedReward", receivedReward);
    v("notReceivedReward", notReceivedReward);
    v("openedWeaponsSprite", openedWeaponsSprite);
    v("closedWeaponsSprite", closedWeaponsSprite);
  }
};

/// The story ladder's level list; the ladder's pictures and difficulties come with the story mode.
struct StoryModSettings {
  std::vector<StoryLevel> story;
  float changeLeagueX = 0;
  // Pictures (sprite asset paths): the lines under reached and unreached cards, the league logos,
  // the final card's hero after and before the final reward.
  std::string selectedLineSprite, unSelectedLineSprite, League1, League2, jackSpriteForFinalOpen,
      jackSpriteForFinalClosed;

  template <class V>
  void Fields(V& v) {
    v("story", story);
    v("changeLeagueX", changeLeagueX);
    v("selectedLineSprite", selectedLineSprite);
    v("unSelectedLineSprite", unSelectedLineSprite);
    v("League1", League1);
    v("League2", League2);
    v("jackSpriteForFinalOpen", jackSpriteForFinalOpen);
    v("jackSpriteForFinalClosed", jackSpriteForFinalClosed);
  }
};

}  // namespace Brawler

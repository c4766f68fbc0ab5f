#pragma once

#include <string>
#include <vector>

#include "foundation/HeroType.h"

namespace Brawler {

/// One level of the story ladder (designer values).
struct StoryLevel {
  std::string LevelName;
  std::vector<HeroType> enemyTypesOnThisLevel;
  int SoulsReward = 0;

  template <class V>
  void Fields(V& v) {
    v("LevelName", LevelName);
    v("enemyTypesOnThisLevel", enemyTypesOnThisLevel);
    v("SoulsReward", SoulsReward);
  }
};

/// The story ladder's level list; the ladder's pictures and difficulties come with the story mode.
struct StoryModSettings {
  std::vector<StoryLevel> story;
  float changeLeagueX = 0;

  template <class V>
  void Fields(V& v) {
    v("story", story);
    v("changeLeagueX", changeLeagueX);
  }
};

}  // namespace Brawler

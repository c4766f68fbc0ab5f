#pragma once

#include <string>

#include "foundation/HeroType.h"

namespace Brawler {

/// A hero's record of the older hero store, one plain JSON file per hero in "/Save/Characters/";
/// read once by the main save's import.
struct CharacterObject {
  std::string name;  // the hero's name; the file is named after it, it is not a field of the file
  HeroType characterType = HeroType::None;
  bool isUnlocked = false;
  bool isSelected = false;
  bool isGirl = false;
  bool isSpecial = false;
  int adsShowed = 0;

  template <class V>
  void Fields(V& v) {
    v("characterType", characterType);
    v("isUnlocked", isUnlocked);
    v("isSelected", isSelected);
    v("isGirl", isGirl);
    v("isSpecial", isSpecial);
    v("adsShowed", adsShowed);
  }
};

}  // namespace Brawler

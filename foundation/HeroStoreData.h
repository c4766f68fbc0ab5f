#pragma once

#include <string>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/HeroType.h"

namespace Brawler {

enum class HeroGenderType : int { male, female };

/// One hero card of the roster; prices and pictures come with the hero store.
struct HeroCard {
  std::string name;
  HeroType hero = HeroType::None;
  HeroGenderType gender = HeroGenderType::male;

  std::string GetName() const { return name; }
  void SetName() { name = EnumName(hero); }

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("hero", hero);
    v("gender", gender);
  }
};

/// The hero store's cards.
struct HeroStoreData {
  std::vector<HeroCard> heroes;

  template <class V>
  void Fields(V& v) {
    v("heroes", heroes);
  }
};

}  // namespace Brawler

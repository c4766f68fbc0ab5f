#pragma once

#include <array>

#include "foundation/EnumNames.h"

namespace Brawler {

/// Every playable hero, stored as its number; `None` is never a hero. The names are the heroes' text ids
/// (older per-hero files, analytics, the online avatar exchange).
enum class HeroType : int {
  None,
  Leia,
  Man,
  Ninja,
  Pirate,
  Potter,
  Robot,
  Bruiser,
  SailorMoon,
  Thanos,
  Blusterman,
  Venom,
  Wrestler,
  Chearleader,
  PoisonIvy,
  Aquaman,
  Witcher,
  WonderWoman,
  HarleyQueen,
  Rick,
  Deadpool,
  JackSparrow,
  Vampire,
  Baron,
  Kitana,
  Supremo,
  Joker,
  JohnSnow,
  Homer,
  Drunkard,
  Daenerys,
  Sam
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::HeroType> {
  static constexpr std::array<const char*, 32> names = {
    "None",
    "Leia",
    "Man",
    "Ninja",
    "Pirate",
    "Potter",
    "Robot",
    "Bruiser",
    "SailorMoon",
    "Thanos",
    "Blusterman",
    "Venom",
    "Wrestler",
    "Chearleader",
    "PoisonIvy",
    "Aquaman",
    "Witcher",
    "WonderWoman",
    "HarleyQueen",
    "Rick",
    "Deadpool",
    "JackSparrow",
    "Vampire",
    "Baron",
    "Kitana",
    "Supremo",
    "Joker",
    "JohnSnow",
    "Homer",
    "Drunkard",
    "Daenerys",
    "Sam"
  };
};

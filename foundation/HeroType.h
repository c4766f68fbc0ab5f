#pragma once

#include <array>
#include <optional>
#include <string_view>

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
      "None",       "Leia",        "Man",         "Ninja",    "Pirate",   "Potter",      "Robot",     "Bruiser",
      "SailorMoon", "Thanos",      "Blusterman",  "Venom",    "Wrestler", "Chearleader", "PoisonIvy", "Aquaman",
      "Witcher",    "WonderWoman", "HarleyQueen", "Rick",     "Deadpool", "JackSparrow", "Vampire",   "Baron",
      "Kitana",     "Supremo",     "Joker",       "JohnSnow", "Homer",    "Drunkard",    "Daenerys",  "Sam"};
};

namespace Brawler {

/// The hero with that text id (a file's or another player's); nothing for `None` or a name this game
/// does not know.
inline std::optional<HeroType> HeroFromName(std::string_view name) {
  const auto hero = EnumFromName<HeroType>(name);
  if (!hero || *hero == HeroType::None) return std::nullopt;
  return hero;
}

}  // namespace Brawler

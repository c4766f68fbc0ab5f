#pragma once
// What a run counts of the guns, per kind: shots fired, hits dealt and the damage they did. The
// "match" section of the run report shows it under "guns". The counts start over with each scene.
#include <array>
#include <nlohmann/json.hpp>

#include "foundation/WeaponType.h"

namespace Brawler::Weapons {

class WeaponReport {
 public:
  struct Counts {
    int shots = 0;
    int hits = 0;
    float damage = 0;
  };
  static void Shot(WeaponType kind);
  static void Hit(WeaponType kind, float damage);
  static const Counts& Of(WeaponType kind);
  static void Clear();
  /// The kinds that fired or hit, by name.
  static nlohmann::ordered_json Describe();

 private:
  static std::array<Counts, 11>& Table();
};

}  // namespace Brawler::Weapons

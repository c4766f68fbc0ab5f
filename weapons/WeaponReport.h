#pragma once
// What a run counts of the guns, per kind: shots fired, hits dealt and the damage they did. The
// "match" section of the run report shows it under "guns". The pickups taken (shields, boosts,
// fields, kits) are counted by kind and taker under "pickups".
#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/WeaponType.h"

namespace Brawler::Targets {
class Target;
}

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
  /// A pickup of `kind` ("basic", "jet", "firstAid", ...) taken by `taker` (its object's name).
  static void PickupTaken(const std::string& kind, const Targets::Target* taker);
  /// How many pickups of `kind` were taken, by anyone.
  static int PickupsTaken(const std::string& kind);
  static void Clear();
  /// The kinds that fired or hit, by name.
  static nlohmann::ordered_json Describe();
  /// {kind: {taker: count}}.
  static nlohmann::ordered_json DescribePickups();

 private:
  static std::array<Counts, 11>& Table();
  static std::map<std::string, std::map<std::string, int>>& Pickups();
};

}  // namespace Brawler::Weapons

/*
 * Keeps running totals for guns and pickups in two function-local statics and turns them into
 * JSON. Shot, Hit and PickupTaken add to the totals, the describing methods read them, and they
 * grow until Clear resets both.
 */
#include "weapons/WeaponReport.h"

#include "fighters/Target.h"
#include "foundation/EnumNames.h"
#include "platform/core/GameObject.h"

namespace Brawler::Weapons {

namespace {
// A value outside 0..None falls into the None slot, so -1 is counted there instead of indexing
// before the array. This relies on None being at most 10, the last slot of the table.
size_t Index(WeaponType kind) {
  const int i = static_cast<int>(kind);
  return i >= 0 && i <= static_cast<int>(WeaponType::None) ? static_cast<size_t>(i)
                                                           : static_cast<size_t>(WeaponType::None);
}
}  // namespace

std::array<WeaponReport::Counts, 11>& WeaponReport::Table() {
  static std::array<Counts, 11> table;
  return table;
}

void WeaponReport::Shot(WeaponType kind) { Table()[Index(kind)].shots += 1; }

void WeaponReport::Hit(WeaponType kind, float damage) {
  Counts& c = Table()[Index(kind)];
  c.hits += 1;
  c.damage += damage;
}

const WeaponReport::Counts& WeaponReport::Of(WeaponType kind) { return Table()[Index(kind)]; }

std::map<std::string, std::map<std::string, int>>& WeaponReport::Pickups() {
  static std::map<std::string, std::map<std::string, int>> table;
  return table;
}

void WeaponReport::PickupTaken(const std::string& kind, const Targets::Target* taker) {
  // Missing entries start at 0 on first use. Takers whose objects share a name share one count.
  Pickups()[kind][taker ? taker->gameObject()->name() : std::string("nobody")] += 1;
}

int WeaponReport::PickupsTaken(const std::string& kind) {
  // find is used rather than operator[], so asking about a kind nobody took does not add it to the
  // report.
  auto it = Pickups().find(kind);
  if (it == Pickups().end()) return 0;
  int n = 0;
  for (const auto& [who, count] : it->second) n += count;
  return n;
}

nlohmann::ordered_json WeaponReport::DescribePickups() {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const auto& [kind, takers] : Pickups())
    for (const auto& [who, count] : takers) out[kind][who] = count;
  return out;
}

void WeaponReport::Clear() {
  // Overwrites the counts in place, so a reference obtained from Of stays valid and reads zeros
  // afterwards.
  Table() = {};
  Pickups().clear();
}

nlohmann::ordered_json WeaponReport::Describe() {
  nlohmann::ordered_json guns = nlohmann::ordered_json::object();
  for (size_t i = 0; i < Table().size(); ++i) {
    const Counts& c = Table()[i];
    // A kind with hits but no recorded shots is still listed.
    if (c.shots == 0 && c.hits == 0) continue;
    guns[EnumName(static_cast<WeaponType>(i))] = {{"shots", c.shots}, {"hits", c.hits}, {"damage", c.damage}};
  }
  return guns;
}

}  // namespace Brawler::Weapons

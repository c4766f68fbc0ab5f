#pragma once
// The starter and master packs' records: which pack was shown and bought, when each was first shown
// (the profile's pack fields, UTC) and the packs' contents and lifetime (the data asset
// "Settings/Packs.json"). The packs' screens (screens/PackScreens) build on these.
#include <array>
#include <string>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/HeroType.h"
#include "foundation/TimeManager.h"
#include "platform/core/DateTime.h"

namespace Brawler::Offers {

enum class PackType : int { Starter = 0, Master = 1 };

/// Whether a pack was shown once and whether it was bought (the profile's flags).
class PackIsShowed {
 public:
  bool IsShowed(PackType type) const;
  bool Purchased(PackType type) const;
};

class PackGetTime : public PackIsShowed {
 public:
  /// The pack's first show (UTC); for any other value the local time now.
  engine::DateTime GetPackStarterTime(PackType type) const;
};

class PackSaveAsset : public PackGetTime {
 public:
  Server::Time::TimeManager timeManager;  // kept with the record; the operations read the UTC clock

  /// Records the pack's first show at `now` (UTC) and saves the profile; later calls change nothing.
  void SavePackTime(PackType type) { SavePackTime(type, engine::DateTime::UtcNow()); }
  void SavePackTime(PackType type, engine::DateTime now);
  /// True while the pack's start plus `timeWorking` hours is at or after `now`.
  bool IsHaveTime(PackType type, float timeWorking) const {
    return IsHaveTime(type, timeWorking, engine::DateTime::UtcNow());
  }
  bool IsHaveTime(PackType type, float timeWorking, engine::DateTime now) const;
  /// A clock turned back before the pack's start: the start becomes `now` (saved), so the pack
  /// neither ends at once nor lives longer than its lifetime from now. True when it changed.
  bool MendClockSetBack(PackType type, engine::DateTime now);

 private:
  void SaveStarter(engine::DateTime now);
  void SaveMaster(engine::DateTime now);
};

/// A pack's lifetime from its first show, in hours.
struct PackTimeAsset {
  float lifeTime = 3;
  float GetLifeTime() const { return lifeTime; }
  template <class V>
  void Fields(V& v) {
    v("lifeTime", lifeTime);
  }
};

struct StarterAsset {
  int SoulsToBuy = 0;
  int CoinsToBuy = 0;
  int premiumDays = 0;
  HeroType HeroToBuy = HeroType::None;
  int Souls() const { return SoulsToBuy; }
  int Coins() const { return CoinsToBuy; }
  int PremiumDays() const { return premiumDays; }
  HeroType Hero() const { return HeroToBuy; }
  template <class V>
  void Fields(V& v) {
    v("SoulsToBuy", SoulsToBuy);
    v("CoinsToBuy", CoinsToBuy);
    v("premiumDays", premiumDays);
    v("HeroToBuy", HeroToBuy);
  }
};

struct MasterAsset {
  int SoulsToBuy = 0;
  int CoinsToBuy = 0;
  int premiumDays = 0;
  std::vector<HeroType> heroes;
  int Souls() const { return SoulsToBuy; }
  int Coins() const { return CoinsToBuy; }
  int PremiumDays() const { return premiumDays; }
  const std::vector<HeroType>& Heros() const { return heroes; }
  template <class V>
  void Fields(V& v) {
    v("SoulsToBuy", SoulsToBuy);
    v("CoinsToBuy", CoinsToBuy);
    v("premiumDays", premiumDays);
    v("heroes", heroes);
  }
};

/// The packs' data asset: the lifetime and both packs' contents.
struct PackAssets {
  static constexpr const char* kFile = "Settings/Packs.json";
  PackTimeAsset time;
  StarterAsset starter;
  MasterAsset master;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("starter", starter);
    v("master", master);
  }
  /// Reads the asset; a missing or damaged one is said in the log and gives the defaults.
  static PackAssets Load(const std::string& file = kFile);
};

/// The store's product ids of the packs.
struct PackProducts {
  static constexpr const char* Starter = "starter_pack";
  static constexpr const char* Master = "master_pack";
  static const char* Of(PackType type) { return type == PackType::Starter ? Starter : Master; }
};

/// The analytics id of a pack ("Starter_Pack", "Master_Pack").
const char* PackOfferId(PackType type);

/// What a bought pack grants, beyond its souls and coins: the heroes not owned yet are added to the
/// main save (the first becomes the selected one when `selectFirst`), premium is extended by
/// `premiumDays` from its end (or from now). Returns the heroes added; saves what it changed.
struct PackGrantResult {
  std::vector<HeroType> added;
  bool saved = true;
};
PackGrantResult GrantPackHeroes(const std::vector<HeroType>& heroes, bool selectFirst);
bool GrantPremiumDays(int days, engine::DateTime now = engine::DateTime::Now());

}  // namespace Brawler::Offers

template <>
struct Brawler::EnumNames<Brawler::Offers::PackType> {
  static constexpr std::array<const char*, 2> names = {"Starter", "Master"};
};

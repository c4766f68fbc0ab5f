#pragma once
// The offers' record "OA" (the rent and rate-the-game counters and flags) in its binary-wrapped
// file under "<data>/Save/Games/", and the counting rules of the rent and rate offers, kept apart
// from the banners so that the numbers can be checked alone.
#include <cstdint>
#include <string>

#include "foundation/EnumNames.h"
#include "foundation/HeroType.h"

namespace Brawler::Offers {

struct OfferAsset {
  static constexpr const char* DataName = "OA";
  std::string name = DataName;
  /// Single fights against a bot finished with internet.
  std::int32_t games = 0;
  /// Losses in a row of those fights (0 after a win).
  std::int32_t losesCount = 0;
  /// The hero selected before a rent began (None while no rent runs); stored as its number.
  HeroType lastHero = HeroType::None;
  bool isCharacterRenting = false;
  bool isWinMatch = false;
  bool isFirstTimeRateUsShowed = false;
  bool secondTimeRentShowed = false;
  /// The game count at which a postponed rate banner is due.
  std::int32_t showRateUsOnGame = 0;
  bool isWaitingRU = false;
  bool isRated = false;

  template <class V>
  void Fields(V& v) {
    v("games", games);
    v("losesCount", losesCount);
    v("lastHero", lastHero);
    v("isCharacterRenting", isCharacterRenting);
    v("isWinMatch", isWinMatch);
    v("isFirstTimeRateUsShowed", isFirstTimeRateUsShowed);
    v("secondTimeRentShowed", secondTimeRentShowed);
    v("showRateUsOnGame", showRateUsOnGame);
    v("isWaitingRU", isWaitingRU);
    v("isRated", isRated);
  }
  bool operator==(const OfferAsset&) const = default;
};

struct OfferFiles {
  /// "<data>/Save/Games/".
  static std::string ModFolder();
  /// "<data>/Save/Games/OA".
  static std::string FilePath();
  static bool Exists();
  /// Writes the record to its file and hands it back.
  static OfferAsset& Save(OfferAsset& data);
  /// A fresh record named "OA" from the file: defaults when the file is missing; a damaged file is
  /// said in the log, kept aside by the saver, and gives the defaults too.
  static OfferAsset Load();
};

/// x mod k as the offers count: a k of 0 leaves x unchanged, a k of -1 gives 0 (no division by
/// zero, no overflow), any other k the remainder of x divided by k.
int OfferRemainder(int x, int k);

/// The designer's counts: the rent offer at game F (`firstTimeShow`), once more S games later
/// (`secondTime`), then every E games (`everyTime`); the rate banner every K games (`everyTimeShow`).
struct OfferCounts {
  int firstTimeShow = 2;
  int secondTime = 3;
  int everyTime = 5;
  int everyTimeShow = 4;
};

enum class OfferChoice : int { None, Rent, Rate };

/// What the rent and rate decision did: the offer to raise, and which records it changed (the
/// caller saves them).
struct OfferDecision {
  OfferChoice choice = OfferChoice::None;
  bool recordChanged = false;
  bool profileChanged = false;
};

/// The rent and rate decision on a record already re-read from its file, past the online, internet
/// and game-count gates. `rentPossible`: no rent runs and the selected hero is not the rent hero.
/// `profileRateShown` is the profile's first-rate flag (set here when the first banner is raised).
OfferDecision DecideRentAndRate(OfferAsset& data, const OfferCounts& counts, bool rentPossible, bool& profileRateShown);

/// A counted fight's result on the record: a loss adds to the losses in a row, a win clears them.
void CountResult(OfferAsset& data, bool isLoose);

}  // namespace Brawler::Offers

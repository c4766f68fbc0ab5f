/*
 * Keeps the offers record in a binary file and decides between a rent offer, a rating request and
 * nothing. CountResult sets isWinMatch, which DecideRentAndRate reads, so a result has to be
 * counted before the decision.
 */
#include "rewards/OfferAsset.h"

#include <filesystem>
#include <system_error>

#include "foundation/LoadManager.h"
#include "foundation/PathManager.h"
#include "platform/core/Log.h"

namespace Brawler::Offers {

std::string OfferFiles::ModFolder() { return PathManager::PersistentDataPath() + "/Save/Games/"; }

std::string OfferFiles::FilePath() { return ModFolder() + OfferAsset::DataName; }

bool OfferFiles::Exists() {
  std::error_code error;
  return std::filesystem::is_regular_file(FilePath(), error);
}

OfferAsset& OfferFiles::Save(OfferAsset& data) { return LoadManager::SaveBinary(data, data.name, ModFolder()); }

OfferAsset OfferFiles::Load() {
  OfferAsset fresh;
  const bool existed = Exists();
  LoadManager::LoadBinary(fresh, fresh.name, ModFolder());
  // A file that vanished during the load was set aside as unreadable.
  if (existed && !Exists()) {
    engine::Log::Warning("Offers: " + FilePath() + " did not read; it is kept aside and the offers start anew");
    fresh = OfferAsset{};
  }
  return fresh;
}

// A zero divisor returns x, so only x = 0 then counts as a hit. -1 is answered directly because
// the lowest int % -1 overflows.
int OfferRemainder(int x, int k) {
  if (k == 0) return x;
  if (k == -1) return 0;
  return x % k;
}

OfferDecision DecideRentAndRate(OfferAsset& data, const OfferCounts& counts, bool rentPossible,
                                bool& profileRateShown) {
  OfferDecision out;
  const int F = counts.firstTimeShow;
  if (data.games == F && rentPossible) {
    out.choice = OfferChoice::Rent;
    return out;
  }
  if (data.games > F) {
    const int d = data.games - F;
    // The flag moves the rent offer from secondTime to everyTime. With F 3, secondTime 2 and
    // everyTime 5, rent comes at game 5 and next at game 8.
    if (OfferRemainder(d, counts.secondTime) == 0 && !data.secondTimeRentShowed && rentPossible) {
      data.secondTimeRentShowed = true;
      out.choice = OfferChoice::Rent;
      out.recordChanged = true;
      return out;
    }
    if (OfferRemainder(d, counts.everyTime) == 0 && data.secondTimeRentShowed && rentPossible) {
      out.choice = OfferChoice::Rent;
      return out;
    }
  }
  if (data.isRated) return out;
  // Either flag ends the first-time stage, which needs a win from game F + 1 on.
  if (!data.isFirstTimeRateUsShowed && !profileRateShown) {
    if (data.games >= F + 1 && data.isWinMatch) {
      profileRateShown = true;
      data.isFirstTimeRateUsShowed = true;
      out.choice = OfferChoice::Rate;
      out.recordChanged = out.profileChanged = true;
    }
    return out;
  }
  const int r = data.games - F - 1;
  const bool atCount = OfferRemainder(r, counts.everyTimeShow) == 0;
  // A loss puts the request off by one game: lost at 8, it waits for 9, and another loss moves it
  // to 10.
  if (!data.isWinMatch) {
    if (atCount || data.isWaitingRU) {
      data.isWaitingRU = true;
      data.showRateUsOnGame = data.games + 1;
      out.recordChanged = true;
    }
    return out;
  }
  if (atCount || (data.isWaitingRU && data.games == data.showRateUsOnGame)) {
    data.isWaitingRU = false;
    out.choice = OfferChoice::Rate;
    out.recordChanged = true;
  }
  return out;
}

void CountResult(OfferAsset& data, bool isLoose) {
  if (isLoose) {
    data.losesCount += 1;
    data.isWinMatch = false;
  } else {
    data.losesCount = 0;
    data.isWinMatch = true;
  }
}

}  // namespace Brawler::Offers

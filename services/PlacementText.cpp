/*
 * Finds a placement's text by using the enum value as an index into its name table, so the order
 * of each table must follow the order of its enum.
 */
#include "services/PlacementText.h"

namespace Brawler {

namespace {
template <class Names, class E>
std::string NameOf(const Names& names, E value) {
  const auto index = static_cast<size_t>(value);
  // A value past the table gives its number instead of reading out of bounds: with four
  // interstitial names, 3 gives "int_league_win" and 4 gives "4".
  return index < names.size() ? names[index] : std::to_string(static_cast<int>(value));
}
}  // namespace

std::string ToString(RewardedPlacement placement) { return NameOf(RewardedPlacementNames, placement); }
std::string ToString(InterstitialPlacement placement) { return NameOf(InterstitialPlacementNames, placement); }
std::string ToString(WinVideoPlacement placement) { return NameOf(WinVideoPlacementNames, placement); }

bool IsRewardedPlacement(const std::string& placement) {
  return placement.rfind("rv", 0) == 0 || placement.find("rewardedVideo") != std::string::npos;
}

}  // namespace Brawler

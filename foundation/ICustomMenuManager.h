#pragma once
// The guided first menu as the screens below the menu see it (the session start, the roulette).
// The menu's guide implements it; a scene without one has no guide to advance or show.
namespace Brawler::Matches {

class ICustomMenuManager {
 public:
  virtual ~ICustomMenuManager() = default;
  /// Advances the guided first menu by one step.
  virtual void Claim() = 0;
  /// Shows or hides the guide's overlay (the roulette hides it while its guided spin runs).
  virtual void Turn(bool /*on*/) {}
  /// Shows or hides the guide's arrows at the roulette's claim (`claim`: the claim button's).
  virtual void TurnClaim(bool /*on*/, bool /*claim*/) {}
};

}  // namespace Brawler::Matches

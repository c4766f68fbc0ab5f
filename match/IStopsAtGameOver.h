#pragma once
// A level component that stops when the game-over slide starts (the gun spawners, the way-point
// movers): the referee disables every component of the scene that carries this mark.
namespace Brawler::Matches {

class IStopsAtGameOver {
 public:
  virtual ~IStopsAtGameOver() = default;
};

}  // namespace Brawler::Matches

#pragma once
// The roulette's odds modifiers as a match reports to them. The modifier manager implements it; a
// scene without one reports nowhere.
namespace Brawler::Roulette {

class IRouletteModManager {
 public:
  virtual ~IRouletteModManager() = default;
  /// A match ended: counts the lost matches in a row for the energy modifier (a win resets them).
  virtual void OnLooseCount(bool isLoose) = 0;
  /// An online round started: today is the last game with people.
  virtual void OnPlayWithPeople() = 0;
};

}  // namespace Brawler::Roulette

#pragma once
// The match referee as the dismemberment asks it. The match scene's referee implements it.

namespace Brawler::HealthSystem {

class IResultsHandler {
 public:
  virtual ~IResultsHandler() = default;
  /// The match has ended.
  virtual bool GameOver() const = 0;
};

}  // namespace Brawler::HealthSystem

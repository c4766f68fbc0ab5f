#pragma once
// The guided first menu as the session start sees it. The menu's guide implements it; a scene
// without one has no guide to advance.
namespace Brawler::Matches {

class ICustomMenuManager {
 public:
  virtual ~ICustomMenuManager() = default;
  /// Advances the guided first menu by one step.
  virtual void Claim() = 0;
};

}  // namespace Brawler::Matches

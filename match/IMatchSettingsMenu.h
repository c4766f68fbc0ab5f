#pragma once
// The in-match settings menu as the referee sees it. The interface's settings menu implements it;
// a scene without one has no side panels to close and none that hold the back key.
namespace Brawler::Matches {

class IMatchSettingsMenu {
 public:
  virtual ~IMatchSettingsMenu() = default;
  /// Closes whichever side panel is open (settings, achievements, quests, statistics).
  virtual void ClosePanels() = 0;
  /// The blocker, the settings banner or the statistics panel is showing: the back key is theirs.
  virtual bool HoldsBackKey() const = 0;
};

}  // namespace Brawler::Matches

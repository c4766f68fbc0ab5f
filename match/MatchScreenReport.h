#pragma once
// The match's parts of the run report's "screen" section: the visible canvases, the camera, and per
// head-up health panel its fighter, slot, fill amounts and number.
namespace Brawler::Matches {

class MatchScreenReport {
 public:
  static void Register();
};

}  // namespace Brawler::Matches

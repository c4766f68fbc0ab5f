#pragma once

namespace Brawler {

/// What shows and hides a match's input and head-up canvases (the match's referee), so a picture of
/// the play can be taken without them.
class IGameplayCanvases {
 public:
  virtual ~IGameplayCanvases() = default;
  virtual void SetCanvases(bool shown) = 0;
};

}  // namespace Brawler

#pragma once

namespace Brawler {

/// The lobby's versus screen as the session load sees it: once a scene has loaded, an offline
/// session fills the screen's slots.
class IAvatarLevels {
 public:
  virtual ~IAvatarLevels() = default;
  virtual void SetLevelID() = 0;
};

}  // namespace Brawler

#pragma once

#include "platform/core/Component.h"

namespace Brawler {

/// The results screen's screenshot taker, held by the global controller; the object pool asks it for
/// a picture when many effects are on screen. The results screen supplies the pictures.
class Screenshot : public engine::Component {
 public:
  virtual void Take25Effects() {}
  virtual void Take30Effects() {}
};

}  // namespace Brawler

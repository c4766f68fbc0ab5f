#pragma once

#include "platform/core/Component.h"

namespace Brawler {

/// Keeps its object alive across scene loads (the start scene's global objects).
class PersistentObject : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace Brawler

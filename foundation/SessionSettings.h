#pragma once

#include "foundation/GameSessionType.h"

namespace Brawler {

/// The kind of the current session. It is not saved (the section is written as an empty object), so
/// every run starts as a tutorial session until a menu button sets the type.
struct SessionSettings {
  GameSessionType sessionType = GameSessionType::Tutorial;

  template <class V>
  void Fields(V& /*v*/) {}
};

}  // namespace Brawler

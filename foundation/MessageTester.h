#pragma once
// Calls every coloured and formatted debug log entry point once when it starts (with empty
// messages): its only effect is the debug log's switch check.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Brawler {

class MessageTester : public engine::Component {
 public:
  engine::Color DebugMessageColor{0, 0, 0, 1};

  template <class V>
  void Fields(V& v) {
    v("DebugMessageColor", DebugMessageColor);
  }

  void Start() override;
};

}  // namespace Brawler

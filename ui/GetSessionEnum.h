#pragma once
// The kind of session a mode button of the menu starts.
#include "foundation/GameSessionType.h"
#include "platform/core/Component.h"

namespace Brawler {

class GetSessionEnum : public engine::Component {
 public:
  GameSessionType sessionType = GameSessionType::None;

  template <class V>
  void Fields(V& v) {
    v("sessionType", sessionType);
  }
};

}  // namespace Brawler

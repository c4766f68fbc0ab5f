#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "services/GDPR.h"

namespace Brawler {

class SceneSelector;

/// Switches on the start scene's objects one per frame, makes the ad front end and marks the start
/// scene ready.
class SelectorEnabler : public engine::Component, public IConsentFollower {
 public:
  engine::Ref<SceneSelector> selector;
  std::vector<engine::Ref<engine::GameObject>> objects;

  void Initialize() override;
  engine::Routine Run();

  template <class V>
  void Fields(V& v) {
    v("selector", selector);
    v("objects", objects);
  }

 private:
  bool running = false;
};

}  // namespace Brawler

#pragma once
// Switches off every joint below the fighter, once, when its health runs out.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Brawler {

namespace Person {
class Player;
}

class DissectOnDeath : public engine::Component {
 public:
  engine::Ref<Person::Player> health;
  bool end = false;

  template <class V>
  void Fields(V&) {}

  void Start() override;
  void Update() override;
};

}  // namespace Brawler

#pragma once
// Keeps the practice arena going: a living fighter that falls out of the arena is brought back to
// where it started, and a dead dummy is replaced by a new one at its starting point a few seconds
// after it died. Every fighter wears a health mark over its head. The arena's fighters are found
// once, at its start; the dummies it makes it keeps itself and hands to the camera.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace Brawler {

namespace Person {
class Player;
}
class MidpointCamera;

class ArenaRespawn : public engine::Component {
 public:
  float fallHeight = -6.0f;         // a chest below this height has fallen out
  std::string dummyName = "Dummy";  // the fighter that is replaced when it dies
  std::string dummyTemplate = "PracticeDummy";
  float dummyDelay = 5.0f;  // seconds from the dummy's death to the new one

  template <class V>
  void Fields(V& v) {
    v("fallHeight", fallHeight);
    v("dummyName", dummyName);
    v("dummyTemplate", dummyTemplate);
    v("dummyDelay", dummyDelay);
  }

  void Start() override;
  void Update() override;

  /// Puts a fighter back on its starting point, at rest and on its feet.
  void BringBack(Person::Player& fighter);
  /// Gives a fighter its health mark (the tuning's health display).
  void GiveHealthMark(Person::Player& fighter);
  /// How many times a fighter was brought back or a dummy replaced.
  int broughtBack = 0;
  int dummiesMade = 0;

 private:
  std::map<std::string, engine::Vector2> spawns;  // by the fighter's object name
  float deadFor = 0;
  engine::Ref<Person::Player> pendingMark;
  std::vector<engine::Ref<Person::Player>> fighters;
  engine::Ref<MidpointCamera> camera;
};

}  // namespace Brawler

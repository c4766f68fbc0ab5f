#pragma once
// Keeps every living fighter of the scene in the picture: the camera follows the midpoint of the
// fighters' chests, zooms out when they are far apart (never closer than it starts), and is held
// within the arena's edges when they are set. It finds the scene's fighters once, at its start; one
// that comes later is handed to it (Follow).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace Brawler {

namespace Person {
class Player;
}

class MidpointCamera : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;    // the camera moved; this object's camera when unset
  float margin = 1.5f;                // world units kept between a fighter and the picture's edge
  float heightOffset = 1.0f;          // the picture's centre stands this far above the midpoint
  float maxSize = 6.0f;               // the widest zoom, as an orthographic size
  float followRate = 6.0f;            // how fast the camera closes on its goal, per second
  float leftEdge = 0, rightEdge = 0;  // the arena's walls; equal: no limit
  float floorY = -1.0f;               // the picture's bottom never goes below this

  template <class V>
  void Fields(V& v) {
    v("cam", cam);
    v("margin", margin);
    v("heightOffset", heightOffset);
    v("maxSize", maxSize);
    v("followRate", followRate);
    v("leftEdge", leftEdge);
    v("rightEdge", rightEdge);
    v("floorY", floorY);
  }

  void Start() override;
  void LateUpdate() override;
  /// Goes straight to the goal (after a load, a respawn).
  void Snap();
  /// Keeps a fighter that came into the scene after the camera started in the picture too.
  void Follow(Person::Player* fighter);

 private:
  /// Where the camera should be and how wide it should see, or false when no fighter lives.
  bool Goal(engine::Vector2& centre, float& size) const;
  void Apply(engine::Vector2 centre, float size);
  float startSize = 0;
  std::vector<engine::Ref<Person::Player>> fighters;
};

}  // namespace Brawler

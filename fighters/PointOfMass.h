#pragma once
// Puts a body's centre of mass on a marker.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

class PointOfMass : public engine::Component {
 public:
  engine::Ref<engine::Transform> massPoint;
  engine::Ref<engine::Rigidbody2D> rb;

  template <class V>
  void Fields(V& v) {
    v("massPoint", massPoint);
    v("rb", rb);
  }

  /// The marker's place, in the body's own coordinates, becomes the body's centre of mass.
  void Start() override;
};

}  // namespace Brawler

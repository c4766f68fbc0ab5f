#pragma once
// A bot's sight: whether nothing stands between its eye and a target, and the aim direction.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/LayerMask.h"

namespace engine {
class Transform;
}

namespace Brawler::ArtificialIntelligence {

class FieldOfView : public engine::Component {
 public:
  float fieldOfView = 0;
  engine::Ref<engine::Transform> EyePoint;
  engine::LayerMask obstacleMask;
  engine::Vector2 LastKnowSighting;
  bool CanSeeTarget = false;
  engine::Ref<engine::Transform> _target;
  bool isDebugLine = true;

  template <class V>
  void Fields(V& v) {
    v("EyePoint", EyePoint);
    v("obstacleMask", obstacleMask);
  }

  bool IsOnSight(engine::Transform* target);
  void CheckSight(engine::Transform* target);
  /// Nothing of the obstacle layers lies on the straight line from the eye to the target.
  bool ClearLineOfSight(engine::Transform* target) const;
  /// The unit vector from this object to the target; zero when they are at one point.
  engine::Vector2 NormalizedDirection(engine::Transform* target) const;

 private:
  engine::Vector2 Eye() const;
};

/// The obstacle sense of a bot's jump rule: a short ray to the side it walks to.
class RaycastObjects : public engine::Component {
 public:
  float fraction = 0.5f;
  float rayLenght = 5;
  engine::Ref<engine::Transform> leftPoint, rightPoint;
  engine::LayerMask obstacleMask;
  engine::Ref<engine::Component> bot;
  float fractionLength = 0;
  bool showRaycastingRays = false, showFractions = false, debug = false;

  template <class V>
  void Fields(V& v) {
    v("fraction", fraction);
    v("rayLenght", rayLenght);
    v("leftPoint", leftPoint);
    v("rightPoint", rightPoint);
    v("obstacleMask", obstacleMask);
  }

  void Awake() override;
  /// Whether an obstacle stands within `rayLenght` x `fraction` to the side of `direction`.
  void Check(bool& needJump, float direction) const;
};

}  // namespace Brawler::ArtificialIntelligence

#pragma once
// The beam of a laser turret, on a projectile: a ray from the beam's position along its right axis to
// the first obstacle of `layersToHit` (never the layer the ray skips, 31), drawn in segments of at most
// about `maxSegmentLenght`, with sparks along it and an edge collider out to its end. It lasts
// `timeShooting` seconds and a frame, pushes each body that touches it, is cast again on every touch
// and when something leaves it, and then hands the turret its next rest and goes back to the pool.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Gradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::Guns::Laser {

class LaserTurret;

class LaserLine : public engine::Component {
 public:
  /// The layer the ray never stops at.
  static constexpr int kSkippedLayer = 31;

  /// The beam's drawing passes (glow and core).
  std::vector<std::shared_ptr<engine::Material>> thickMat;
  float rayLenght = 20;
  float maxSegmentLenght = 2;
  engine::LayerMask layersToHit = -1;
  engine::Ref<engine::ParticleSystem> system;

  // --- Run time ---
  float lineForce = 0;
  float startWidth = 0.1f;
  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::EdgeCollider2D> col;
  engine::Ref<LaserTurret> turret;
  float timeShooting = 1;
  int newLayers = 0;
  engine::Gradient startColor;
  engine::Coroutine cor;
  /// The beam's length now.
  float length = 0;

  template <class V>
  void Fields(V& v) {
    v("thickMat", thickMat);
    v("rayLenght", rayLenght);
    v("maxSegmentLenght", maxSegmentLenght);
    v("layersToHit", layersToHit);
    v("system", system);
  }

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void DrawLaser();
  /// Lays the beam out to `hitDistance` (negative: nothing hit, the full length).
  void SetLineSegments(float hitDistance);
  void SetThickLine();
  void Reuse();
  /// The number of drawn segments of a beam (at least 1; halves round to even).
  static int SegmentCount(float length, float maxSegment);

 private:
  engine::Routine FadeLine();
  /// Casts the ray against `newLayers`; the distance to the hit, or -1.
  float Cast() const;
  void Touched(engine::Rigidbody2D* body);
};

}  // namespace Brawler::Guns::Laser

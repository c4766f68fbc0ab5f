/*
 * Draws a laser beam and ends it after its shining time. DrawLaser sets the layer mask, casts for
 * the length, shapes line, collider and sparks, then starts FadeLine, which waits and ends in
 * Reuse, where the turret is told to shoot and the object is switched off. Contacts cast again
 * with the mask DrawLaser left in `newLayers`, so the beam follows what blocks it.
 */
#include "hazards/LaserLine.h"

#include <cmath>

#include "hazards/LaserTurret.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::Guns::Laser {

void LaserLine::Awake() {
  line = GetComponent<engine::LineRenderer>();
  col = GetComponent<engine::EdgeCollider2D>();
  if (line) {
    startWidth = line->startWidth();
    startColor = line->colorGradient();
  }
}

void LaserLine::OnEnable() {
  if (col) col->setEnabled(false);
  if (line) line->setStartWidth(startWidth);
}

int LaserLine::SegmentCount(float length, float maxSegment) {
  // Written as a negated comparison so that a NaN segment length also gives 1.
  if (!(maxSegment > 0) || !std::isfinite(length)) return 1;
  // Rounding to the nearest count means a segment can exceed the maximum: 10 / 4 = 2.5 gives 2
  // segments of 5, while 14 / 4 = 3.5 gives 4 of 3.5.
  const int count = static_cast<int>(std::nearbyint(length / maxSegment));  // halves to even
  return count < 1 ? 1 : count;
}

float LaserLine::Cast() const {
  const engine::RaycastHit2D hit =
      engine::Physics2D::Raycast(transform()->position(), transform()->right(), rayLenght, newLayers);
  // A miss is -1, so that a hit at distance 0 still counts as one.
  return hit ? hit.distance : -1.0f;
}

void LaserLine::DrawLaser() {
  newLayers = layersToHit & ~(1 << kSkippedLayer);
  // The trigger setting is shared by the physics queries, so it is put back right after the cast.
  const bool triggers = engine::Physics2D::queriesHitTriggers();
  engine::Physics2D::setQueriesHitTriggers(false);
  const float hit = Cast();
  engine::Physics2D::setQueriesHitTriggers(triggers);
  SetLineSegments(hit);
  cor = StartCoroutine(FadeLine());
}

void LaserLine::SetLineSegments(float hitDistance) {
  length = hitDistance >= 0 ? hitDistance : rayLenght;
  const int count = SegmentCount(length, maxSegmentLenght);
  if (engine::ParticleSystem* sparks = system.get()) {
    sparks->shape().radius = length / 2;
    engine::Transform* t = sparks->transform();
    t->setLocalPosition({length / 2, t->localPosition().y});
  }
  std::vector<engine::Vector2> points;
  points.reserve(static_cast<size_t>(count) + 1);
  // One point more than segments: length 6 in 3 segments gives x = 0, 2, 4 and 6.
  for (int i = 0; i <= count; ++i) points.push_back({length / static_cast<float>(count) * static_cast<float>(i), 0});
  if (col) {
    // The collider keeps its first point, and only its second moves to the beam's end.
    std::vector<engine::Vector2> edge = col->points();
    if (edge.empty()) edge.push_back({0, 0});
    if (edge.size() < 2) edge.push_back(points.back());
    edge[1] = points.back();
    col->setPoints(std::move(edge));
  }
  if (line) line->SetPositions(std::move(points));
}

void LaserLine::SetThickLine() {
  if (!line) return;
  line->setColorGradient(startColor);
  line->setStartWidth(startWidth);
  if (!thickMat.empty()) line->setSharedMaterials(thickMat);
}

engine::Routine LaserLine::FadeLine() {
  if (col) col->setEnabled(true);
  float shone = 0;
  // The beam keeps its look while it shines (nothing else draws on its line): it is set once, not
  // copied again every frame.
  if (shone < timeShooting) SetThickLine();
  while (shone < timeShooting) {
    co_await engine::NextFrame();
    shone += engine::Time::deltaTime();
  }
  // With a timeShooting of 0 the loop is skipped, and the beam still lasts until this next frame.
  co_await engine::NextFrame();
  Reuse();
}

void LaserLine::Reuse() {
  StopCoroutine(cor);
  if (LaserTurret* owner = turret.get()) owner->Shoot();
  gameObject()->SetActive(false);
}

void LaserLine::Touched(engine::Rigidbody2D* body) {
  if (body) body->AddForce(transform()->right() * lineForce, engine::ForceMode2D::Impulse);
  SetLineSegments(Cast());
}

void LaserLine::OnCollisionEnter2D(const engine::Collision2D& collision) { Touched(collision.rigidbody); }
void LaserLine::OnCollisionExit2D(const engine::Collision2D& /*collision*/) { SetLineSegments(Cast()); }
void LaserLine::OnTriggerEnter2D(engine::Collider2D* other) { Touched(other ? other->attachedRigidbody() : nullptr); }
void LaserLine::OnTriggerExit2D(engine::Collider2D* /*other*/) { SetLineSegments(Cast()); }

}  // namespace Brawler::Guns::Laser

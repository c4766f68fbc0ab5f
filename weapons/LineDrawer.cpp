/*
 * Fires a beam as one raycast and then plays it out over time. DrawLine picks the layers, casts
 * the ray, lays out the line and the edge collider and starts Beam, which waits through the thin
 * look, restores the thick one, switches the collider on and narrows the line to nothing. The
 * trigger handler pushes bodies only while that collider is enabled, so it depends on how far Beam
 * has got. Awake has to read the line's width and colours first, because OnEnable and Beam restore
 * from them.
 */
#include "weapons/LineDrawer.h"

#include <cmath>

#include "fighters/FoundationServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

namespace Brawler::Weapons {

namespace {
// Beams pass over the ground layer: it is never among the layers they stop at.
constexpr int kBeamPassesLayer = 18;
}  // namespace

void LineDrawer::Awake() {
  line = GetComponent<engine::LineRenderer>();
  col = GetComponent<engine::EdgeCollider2D>();
  if (line) {
    startWidth = line->widthMultiplier();
    startColor = line->colorGradient();
  }
}

void LineDrawer::OnEnable() {
  if (col) col->setEnabled(false);
  if (line) line->setWidthMultiplier(startWidth);
}

int LineDrawer::Segments(float length, float maxSegment) {
  // The negated comparison also catches a NaN maxSegment, and the second test keeps an infinite or
  // NaN length away from the cast to int.
  if (!(maxSegment > 0) || !std::isfinite(length)) return 1;
  // With maxSegment 1, a length of 2.5 gives 2 and 3.5 gives 4; 0.3 gives 0, which the next line
  // raises to 1.
  const float n = std::nearbyint(length / maxSegment);  // the default rounding: half to even
  return n < 1 ? 1 : static_cast<int>(n);
}

std::vector<engine::Vector2> LineDrawer::Points(float length, int segments) {
  std::vector<engine::Vector2> points;
  // There is one point more than there are segments: length 3 in 2 segments gives x = 0, 1.5 and
  // 3. `segments` must be at least 1, which Segments guarantees, or the division breaks down.
  for (int i = 0; i <= segments; ++i)
    points.push_back({length / static_cast<float>(segments) * static_cast<float>(i), 0});
  return points;
}

void LineDrawer::DrawLine(int layer) {
  const LayerSetup& layers = FoundationServices::Settings().layerMask;
  int leaveOut = -1;
  if (layer == layers.playerBulletLayer)
    leaveOut = layers.bodyLayer;
  else if (layer == layers.enemyBulletLayer)
    leaveOut = layers.enemyBodyLayer;
  else if (layer == layers.secondPlayerBulletLayer)
    leaveOut = layers.secondBodyLayer;
  else if (layer == layers.secondEnemyBulletLayer)
    leaveOut = layers.secondEnemyBodyLayer;
  // Clearing the firing side's body layer lets the ray pass through that side's bodies: a leaveOut
  // of 9 clears bit 9. The range test keeps the shift defined.
  if (leaveOut >= 0 && leaveOut < 32) newLayers = layersToHit & ~(1u << leaveOut);
  newLayers &= ~(1u << kBeamPassesLayer);
  const bool triggers = engine::Physics2D::queriesHitTriggers();
  // The setting is shared by all physics queries, so the earlier value is put back right after the
  // cast.
  engine::Physics2D::setQueriesHitTriggers(false);
  const engine::Vector2 from = transform()->position();
  const engine::Vector2 along = transform()->right();
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(from, along, rayLenght, static_cast<int>(newLayers));
  engine::Physics2D::setQueriesHitTriggers(triggers);
  length = hit ? hit.distance : rayLenght;
  const std::vector<engine::Vector2> points = Points(length, Segments(length, maxSegmentLenght));
  if (line) {
    line->setUseWorldSpace(false);
    line->SetPositions(points);
  }
  // The collider reaches 1 unit beyond the drawn end, because the ray stops at the surface of what
  // it met: a beam of length 4 gets an edge from 0 to 5.
  if (col) col->setPoints({{0, 0}, points.back() + engine::Vector2{1, 0}});
  StartCoroutine(Beam());
}

engine::Routine LineDrawer::Beam() {
  if (line) {
    line->setColorGradient(thinGrad);
    line->setWidthMultiplier(thinWidth);
    line->setSharedMaterials({thinLineMat});
  }
  co_await engine::Seconds(thinTime);
  if (line) {
    line->setColorGradient(startColor);
    line->setWidthMultiplier(startWidth);
    line->setSharedMaterials(thickMat);
  }
  if (col) col->setEnabled(true);
  float t = 0;
  while (t < 1) {
    co_await engine::NextFrame();
    t += engine::Time::deltaTime() / (fadeTime > 0 ? fadeTime : 0.0001f);
    if (line) line->setWidthMultiplier(startWidth * std::max(0.0f, 1 - t));
  }
  gameObject()->SetActive(false);
}

void LineDrawer::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!col || !col->enabled() || !other) return;
  if (engine::Rigidbody2D* body = other->attachedRigidbody())
    body->AddForce(transform()->right() * lineForce, engine::ForceMode2D::Impulse);
}

}  // namespace Brawler::Weapons

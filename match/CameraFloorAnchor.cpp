/*
 * Places this object on the ground under the lowest weighted member of the camera group and sets
 * its own weight there on each update. When the ray finds no ground, the object stays where it was
 * and only its weight drops to 0.
 */
#include "match/CameraFloorAnchor.h"

#include <limits>

#include "fighters/FoundationServices.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace Brawler::Matches {

void CameraFloorAnchor::Update() {
  engine::TargetGroup* g = group.get();
  if (!g) return;
  engine::Transform* self = transform();
  // The lowest framed fighter and the framed fighters' mean x.
  float lowest = std::numeric_limits<float>::infinity(), lowestX = 0, sumX = 0, sumW = 0;
  for (const auto& m : g->members()) {
    // Counting itself would let the anchor feed on its own position.
    if (!m.target || m.target.get() == self || m.weight <= 0.0f) continue;
    const engine::Vector2 p = m.target->position();
    sumX += p.x * m.weight;
    sumW += m.weight;
    if (p.y < lowest) lowest = p.y, lowestX = p.x;
  }
  engine::RaycastHit2D hit;
  // A positive sum also proves that a lowest point was found and makes the division below valid.
  if (sumW > 0.0f) {
    const int mask =
        groundMask != 0 ? groundMask : static_cast<int>(FoundationServices::Settings().layerMask.walkableLayer);
    hit = engine::Physics2D::Raycast({lowestX, lowest}, {0, -1}, reach, mask);
  }
  grounded_ = static_cast<bool>(hit);
  if (grounded_) self->setPosition({sumX / sumW, hit.point.y});
  g->AddMember(self, grounded_ ? weight : 0.0f, radius);
}

}  // namespace Brawler::Matches

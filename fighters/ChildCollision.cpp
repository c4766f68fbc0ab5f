/*
 * Tracks touching colliders in a map and derives both touch flags from it. The physics callbacks
 * feed ContactBegan and ContactEnded, and every change to the map ends in Refresh, which keeps
 * flags and counts in step with it.
 */
#include "fighters/ChildCollision.h"

#include "fighters/FoundationServices.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/LayerMask.h"

namespace Brawler {

void ChildCollision::OnCollisionEnter2D(const engine::Collision2D& col) {
  if (!col.collider || !col.gameObject) return;
  const auto walkableMask = static_cast<int>(FoundationServices::Settings().layerMask.walkableLayer);
  ContactBegan(col.collider, engine::LayerMask::Contains(walkableMask, col.gameObject->layer()),
               col.gameObject->CompareTag(kPlatformSideTag));
}

void ChildCollision::OnCollisionExit2D(const engine::Collision2D& col) { ContactEnded(col.collider); }

void ChildCollision::OnDisable() {
  // Contacts are forgotten here, so an end reported later finds no entry and is ignored.
  contacts_.clear();
  collision = nullptr;
  Refresh();
}

void ChildCollision::ContactBegan(engine::Collider2D* other, bool walkable, bool side) {
  Kind& kind = contacts_[other];
  if (kind.count == 0) {
    // The kind is decided when the contact begins, so that the same test ends it.
    kind.walkable = walkable;
    kind.side = side;
  }
  ++kind.count;
  collision = other;
  Refresh();
}

void ChildCollision::ContactEnded(engine::Collider2D* other) {
  auto it = contacts_.find(other);
  if (it == contacts_.end()) return;
  // A collider that began twice needs two ends: the count goes from 2 to 1 and the entry stays,
  // then to 0 and it is erased.
  if (--it->second.count <= 0) contacts_.erase(it);
  if (collision == other) collision = nullptr;
  Refresh();
}

void ChildCollision::Refresh() {
  walkableCount_ = 0;
  sideCount_ = 0;
  // Counts colliders, not contacts: an entry with count 2 adds one.
  for (const auto& [other, kind] : contacts_) {
    if (kind.walkable) ++walkableCount_;
    if (kind.side) ++sideCount_;
  }
  touchWalkable = walkableCount_ > 0;
  touchSide = sideCount_ > 0;
}

}  // namespace Brawler

/*
 * Reparents what touches the platform and undoes that when it leaves. Both handlers sort the other
 * object in the same order: tagged itself, directly under a tagged parent, then under some other
 * parent. No list of riders is kept, so the parent links are the only record of what is being
 * carried.
 */
#include "hazards/MovingPlatform.h"

#include "hazards/HazardRules.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision2D.h"

namespace Brawler::Level {

namespace {
constexpr const char* kPlayerTag = "Player";
bool Tagged(const engine::Transform* t) { return t && t->gameObject()->tag() == kPlayerTag; }
}  // namespace

void MovingPlatform::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || OnBulletLayer(other)) return;
  engine::Transform* self = transform();
  engine::Transform* t = other->transform();
  engine::Transform* parent = t->parent();
  if (Tagged(t)) {
    if (parent != self) t->SetParent(self, true);
  } else if (parent && Tagged(parent)) {
    if (parent->parent() != self) parent->SetParent(self, true);
  } else if (parent) {
    if (parent->parent() != self)
      parent->SetParent(self, true);
    else if (parent != self)
      t->SetParent(self, true);
  } else {
    t->SetParent(self, true);
  }
}

void MovingPlatform::OnCollisionExit2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || OnBulletLayer(other)) return;
  engine::Transform* t = other->transform();
  engine::Transform* parent = t->parent();
  if (Tagged(t)) {
    if (parent) t->SetParent(nullptr, true);
  } else if (parent && Tagged(parent)) {
    // A fighter that is inactive in the hierarchy keeps its parent.
    if (parent->parent() && parent->gameObject()->activeInHierarchy()) parent->SetParent(nullptr, true);
  } else if (parent) {
    // A crate that landed without a parent is now a direct child of the platform, so it is let go
    // itself; a part whose parent was attached releases that parent instead.
    if (parent != transform() && parent->parent())
      parent->SetParent(nullptr, true);
    else
      t->SetParent(nullptr, true);
  }
}

}  // namespace Brawler::Level

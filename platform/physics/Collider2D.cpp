/*
 * Connects a collider to the physics world through a record that it gets on enable and drops on
 * leaving. Setters store their value and, while there is a record, tell the world about it. The
 * geometry getters first flush a dirty record so that they read current shapes, which come either
 * from the record's fixtures or from its side set.
 */
#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SideTriggers.h"

namespace engine {

using physics::ToB2;
using physics::ToVector;

namespace {

/// Calls `fn(const b2Shape*)` for each shape of the collider: its fixtures', or those kept aside.
template <class Fn>
void ForEachShape(const physics::ColliderRecord& record, Fn&& fn) {
  if (record.side) {
    record.side->ForEach([&](const b2Shape& shape) { fn(&shape); });
    return;
  }
  for (const b2Fixture* f : record.fixtures) fn(f->GetShape());
}

}  // namespace

Collider2D::~Collider2D() { LeaveWorld(); }

void Collider2D::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (!world_) {
    Log::Error(TypeName() + " on '" + gameObject()->name() +
               "': no PhysicsWorld module in this engine; it has no shapes");
    return;
  }
  if (!record_) record_ = world_->AddCollider(*this);
}

void Collider2D::OnDisable() { LeaveWorld(); }

void Collider2D::LeaveWorld() {
  // A second call finds record_ null and returns, so the destructor can follow OnDisable without
  // removing the collider twice.
  if (!world_ || !record_) return;
  // Forgotten first: the exits the world sends on the way may bring the collider back.
  record_ = nullptr;
  world_->RemoveCollider(*this);
}

void Collider2D::FlushIfDirty() const {
  if (record_ && record_->dirty) world_->Flush();
}

void Collider2D::OnDestroy() {
  // LeaveWorld clears only record_, so world_ is still there for a collider that was disabled
  // before.
  if (world_) world_->ForgetIgnores(*this);
}

void Collider2D::ShapeChanged() {
  if (record_) world_->ColliderChanged(*record_);
}

void Collider2D::setIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  if (record_) world_->ColliderReset(*record_);
}

void Collider2D::setOffset(Vector2 value) {
  if (!physics::IsUsable(value)) return;
  offset_ = value;
  ShapeChanged();
}

void Collider2D::setDensity(float value) {
  if (!std::isfinite(value) || value < 0.0f) return;
  density_ = value;
  ShapeChanged();
}

void Collider2D::setSharedMaterial(const PhysicsMaterial2D& material) {
  // A NaN or infinity rejects the whole material, while a negative value is raised to 0: friction
  // -0.5 becomes 0.
  if (!std::isfinite(material.friction) || !std::isfinite(material.bounciness)) return;
  material_.friction = std::max(material.friction, 0.0f);
  material_.bounciness = std::max(material.bounciness, 0.0f);
  ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  FlushIfDirty();
  return record_ && record_->owner ? record_->owner->component : nullptr;
}

int Collider2D::shapeCount() const {
  FlushIfDirty();
  if (!record_) return 0;
  return static_cast<int>(record_->side ? record_->side->size() : record_->fixtures.size());
}

Bounds Collider2D::bounds() const {
  FlushIfDirty();
  if (!record_ || shapeCount() == 0 || !record_->body) return {transform()->position(), {}};
  b2AABB all;
  bool first = true;
  ForEachShape(*record_, [&](const b2Shape* shape) {
    b2AABB box;
    shape->ComputeAABB(&box, record_->body->GetTransform(), 0);
    if (shape->GetType() != b2Shape::e_circle) {
      // Box2D pads polygons and edges with a thin skin; the collider's extent is without it.
      const b2Vec2 skin(shape->m_radius, shape->m_radius);
      // Each side moves inward by the radius: -0.51 to 0.51 with a radius of 0.01 becomes -0.5 to
      // 0.5.
      box.lowerBound += skin;
      box.upperBound -= skin;
    }
    // The first box has to replace `all`, because a default b2AABB holds no set values to combine
    // with.
    if (first)
      all = box;
    else
      all.Combine(box);
    first = false;
  });
  return Bounds::FromMinMax(ToVector(all.lowerBound), ToVector(all.upperBound));
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  FlushIfDirty();
  if (!record_ || !physics::IsUsable(point)) return false;
  bool inside = false;
  ForEachShape(*record_, [&](const b2Shape* shape) {
    inside = inside || shape->TestPoint(record_->body->GetTransform(), ToB2(point));
  });
  return inside;
}

}  // namespace engine

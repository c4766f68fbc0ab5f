#include "platform/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using physics::ToB2;
using physics::ToVector;

Collider2D::~Collider2D() {
  if (world_ && registered_) world_->RemoveCollider(*this);
}

void Collider2D::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (!world_) {
    Log::Error(TypeName() + " on '" + gameObject()->name() + "': no PhysicsWorld module in this engine; it has no shapes");
    return;
  }
  world_->AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
  if (world_) world_->ForgetIgnores(*this);
}

void Collider2D::ShapeChanged() {
  if (world_ && registered_) world_->ColliderChanged(*this);
}

void Collider2D::setIsTrigger(bool value) {
  if (value == isTrigger_) return;
  isTrigger_ = value;
  if (world_ && registered_) world_->ColliderReset(*this);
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
  if (!std::isfinite(material.friction) || !std::isfinite(material.bounciness)) return;
  material_.friction = std::max(material.friction, 0.0f);
  material_.bounciness = std::max(material.bounciness, 0.0f);
  ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (world_ && registered_ && dirty_) world_->Flush();
  return rigidbody_;
}

int Collider2D::shapeCount() const {
  if (world_ && registered_ && dirty_) world_->Flush();
  return static_cast<int>(fixtures_.size());
}

Bounds Collider2D::bounds() const {
  if (world_ && registered_ && dirty_) world_->Flush();
  if (fixtures_.empty() || !body_) return {transform()->position(), {}};
  b2AABB all;
  bool first = true;
  for (const b2Fixture* f : fixtures_) {
    b2AABB box;
    const b2Shape* shape = f->GetShape();
    shape->ComputeAABB(&box, body_->GetTransform(), 0);
    if (shape->GetType() != b2Shape::e_circle) {
      // Box2D pads polygons and edges with a thin skin; the collider's extent is without it.
      const b2Vec2 skin(shape->m_radius, shape->m_radius);
      box.lowerBound += skin;
      box.upperBound -= skin;
    }
    if (first) all = box;
    else all.Combine(box);
    first = false;
  }
  return Bounds::FromMinMax(ToVector(all.lowerBound), ToVector(all.upperBound));
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (world_ && registered_ && dirty_) world_->Flush();
  if (!physics::IsUsable(point)) return false;
  for (const b2Fixture* f : fixtures_)
    if (f->TestPoint(ToB2(point))) return true;
  return false;
}

}  // namespace engine

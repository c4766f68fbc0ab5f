/*
 * Registers the effector with the physics world on enable and takes it out on disable or
 * destruction.
 */
#include "platform/physics/BuoyancyEffector2D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

BuoyancyEffector2D::~BuoyancyEffector2D() {
  // OnDisable keeps world_, so this can be a second removal of the same effector.
  if (world_) world_->RemoveEffector(*this);
}

bool BuoyancyEffector2D::Usable() const {
  // Fields can fill these past Set's check, so the limit is tested again.
  for (float v : {surfaceLevel_, density_, linearDrag_, angularDrag_})
    if (!std::isfinite(v) || std::abs(v) >= 1.0e9f) return false;
  return true;
}

void BuoyancyEffector2D::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (!world_) {
    Log::Error("BuoyancyEffector2D on '" + gameObject()->name() + "': no PhysicsWorld module in this engine");
    return;
  }
  world_->AddEffector(*this);
}

void BuoyancyEffector2D::OnDisable() {
  if (world_) world_->RemoveEffector(*this);
}

}  // namespace engine

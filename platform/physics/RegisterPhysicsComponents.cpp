/*
 * Ties each type name used in data to the class it creates, through one ComponentRegistry call per
 * component. The calls share no state here beyond that registry.
 */
#include "platform/physics/RegisterPhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/DistanceJoint2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace engine {

void RegisterPhysicsComponents() {
  // The string is what templates and scenes refer to, so it has to stay the same even if the C++
  // class is renamed. A new physics component needs its own line here and its header included
  // above.
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
  ComponentRegistry::Register<CapsuleCollider2D>("CapsuleCollider2D");
  ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
  ComponentRegistry::Register<EdgeCollider2D>("EdgeCollider2D");
  ComponentRegistry::Register<HingeJoint2D>("HingeJoint2D");
  ComponentRegistry::Register<SpringJoint2D>("SpringJoint2D");
  ComponentRegistry::Register<DistanceJoint2D>("DistanceJoint2D");
  ComponentRegistry::Register<BuoyancyEffector2D>("BuoyancyEffector2D");
}

}  // namespace engine

#pragma once
// Makes the physics components known to templates and scenes by their type names ("Rigidbody2D",
// "BoxCollider2D", "CircleCollider2D", "CapsuleCollider2D", "PolygonCollider2D", "EdgeCollider2D",
// "HingeJoint2D", "SpringJoint2D", "DistanceJoint2D", "BuoyancyEffector2D"). The app and tests call
// it once before loading data; calling it again does no harm.
namespace engine {

void RegisterPhysicsComponents();

}  // namespace engine

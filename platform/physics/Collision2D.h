#pragma once
// What a collision callback receives.
//
// Conventions (fixed, and tested):
// - `collider`, `rigidbody` and `gameObject` are the OTHER side: the collider that touched the one
//   whose callback runs. `otherCollider` / `otherRigidbody` are the side that receives the callback.
// - Every contact normal points from the other collider (`collider`) toward the collider that
//   receives the callback (`otherCollider`). A box resting on the ground gets normals pointing up;
//   the ground gets normals pointing down.
// - Relative velocities are the other side's velocity minus the receiving side's: a ball falling at
//   5 m/s onto static ground tells the ground (0, -5) and tells the ball (0, 5). On Enter they are
//   taken as the contact began, before the impact was resolved (the approach speed); on Stay and
//   Exit they are the velocities after the step.
// - Exit callbacks carry no contact points.
#include <stdexcept>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
  Vector2 point;             // world position of the contact
  Vector2 normal;            // from the other collider toward the receiving one
  Vector2 relativeVelocity;  // other's point velocity minus the receiver's, at `point`
  float separation = 0.0f;   // negative while the shapes overlap
  float normalImpulse = 0.0f;
  float tangentImpulse = 0.0f;
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiving collider
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
};

struct Collision2D {
  Collider2D* collider = nullptr;         // the other collider
  Collider2D* otherCollider = nullptr;    // the receiving collider
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body (null when it is static)
  Rigidbody2D* otherRigidbody = nullptr;  // the receiving collider's body
  GameObject* gameObject = nullptr;       // the other collider's object
  Transform* transform = nullptr;         // its transform
  Vector2 relativeVelocity;               // other body's velocity minus the receiving body's
  std::vector<ContactPoint2D> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  /// The contact at `index`; throws std::out_of_range outside [0, contactCount()).
  const ContactPoint2D& GetContact(int index) const {
    if (index < 0 || index >= contactCount()) throw std::out_of_range("Collision2D::GetContact: no such contact");
    return contacts[static_cast<size_t>(index)];
  }
  /// Copies the contacts into `out` (replacing what it held); returns their number.
  int GetContacts(std::vector<ContactPoint2D>& out) const {
    out = contacts;
    return contactCount();
  }
};

}  // namespace engine

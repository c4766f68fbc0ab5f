/*
 * Forwards each static call to the PhysicsWorld that Find returns at that moment, so no world
 * pointer is kept between calls. Find gives null when no engine is current, and each method checks
 * for that. Setters then do nothing and remember nothing for a later world, while getters and
 * queries return a fixed fallback.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsWorld.h"

namespace engine {

Vector2 Physics2D::gravity() {
  // The fallback is zero gravity, not the -9.81 that settings start with.
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->gravity() : Vector2{};
}

void Physics2D::setGravity(Vector2 value) {
  // The world refuses a non-finite value with a warning and keeps its old gravity.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->setGravity(value);
}

bool Physics2D::queriesHitTriggers() {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->queriesHitTriggers() : true;
}

void Physics2D::setQueriesHitTriggers(bool value) {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->setQueriesHitTriggers(value);
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Find();
  // The empty hit has a null collider, so it tests false like a miss.
  return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w ? w->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  Collider2D* found = nullptr;
  // The local pointer serves as a result array of one slot, so no vector is needed; it stays null
  // if nothing is written.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->OverlapCircleNonAlloc(point, radius, layerMask, &found, 1);
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
  std::vector<Collider2D*> out;
  // SIZE_MAX as the limit means the number of results is not capped.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->OverlapCircle(point, radius, layerMask, SIZE_MAX, out);
  return out;
}

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Find();
  // Without a world the span is left untouched and the count is 0, so callers must go by the
  // count, not by the entries.
  return w ? w->OverlapCircleNonAlloc(point, radius, layerMask, results.data(), results.size()) : 0;
}

Collider2D* Physics2D::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  // A limit of 1 is enough, as only the first entry is returned.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->OverlapBox(point, size, angle, layerMask, 1, out);
  return out.empty() ? nullptr : out.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle, int layerMask) {
  std::vector<Collider2D*> out;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->OverlapBox(point, size, angle, layerMask, SIZE_MAX, out);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  std::vector<Collider2D*> out;
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->OverlapPoint(point, layerMask, 1, out);
  return out.empty() ? nullptr : out.front();
}

void Physics2D::IgnoreCollision(Collider2D* collider1, Collider2D* collider2, bool ignore) {
  // The world ignores the call if either collider is null or both are the same.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->IgnoreCollision(collider1, collider2, ignore);
}

bool Physics2D::GetIgnoreCollision(Collider2D* collider1, Collider2D* collider2) {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w && w->GetIgnoreCollision(collider1, collider2);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The world sets both layers' rows, so argument order does not matter; a layer outside 0..31
  // only logs a warning.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* w = PhysicsWorld::Find();
  return w && w->GetIgnoreLayerCollision(layer1, layer2);
}

void Physics2D::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->SyncTransforms();
}

}  // namespace engine

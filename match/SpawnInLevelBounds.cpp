/*
 * Finds places where a fighter fits by drawing random points in a box and testing each one. A
 * search first takes the box from the level's polygon, then draws until enough points are kept or
 * the attempts run out, either in one go or one draw per frame. GetFreePosition later picks from
 * the kept points, or from a list the caller brings, and tests again for free space. The second
 * use needs no search at all, only the layer mask.
 */
#include "match/SpawnInLevelBounds.h"

#include <algorithm>
#include <random>

#include "fighters/FoundationServices.h"
#include "foundation/Online.h"
#include "foundation/RandomSeed.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace Brawler::Matches {

namespace {
std::mt19937& Rng() {
  static std::mt19937 rng{RandomSeed()};
  return rng;
}

// The ground a spawn point must stand above.
int GroundMask() {
  const int ground = engine::LayerMask::NameToLayer("Ground");
  // Layer 18 is used when no layer is named "Ground".
  return ground >= 0 ? (1 << ground) : (1 << 18);
}

bool HasComponentNamed(engine::GameObject* go, const char* typeName) {
  for (const auto& c : go->components())
    if (c->TypeName() == typeName) return true;
  return false;
}
}  // namespace

int SpawnInLevelBounds::SpawnBlockingMask() {
  int mask = ~0;
  for (const char* name : {"SecurityPoint", "NodeTrigger", "Gun", "Pickup", "Ignore Raycast", "Weight"}) {
    const int layer = engine::LayerMask::NameToLayer(name);
    // An undefined layer name gives a negative number, which must not be used as a shift count.
    if (layer >= 0) mask &= ~(1 << layer);
  }
  return mask & ~engine::Physics2D::IgnoreRaycastLayer;
}

SpawnInLevelBounds::SpawnInLevelBounds() : layerMask(SpawnBlockingMask()) {}

SpawnInLevelBounds::SpawnInLevelBounds(engine::Component* monoBeh, bool isMine, bool async)
    : layerMask(SpawnBlockingMask()) {
  // In an online room only the owner searches; offline everyone does. Otherwise foundPositions
  // stays empty.
  if (!monoBeh || !(isMine || !Online::InRoom())) return;
  if (async)
    monoBeh->StartCoroutine(Search());
  else
    SearchNow();
}

bool SpawnInLevelBounds::FindBounds() {
  // The polygon is looked up once and kept for as long as the reference is valid.
  if (levelBounds) return true;
  engine::GameObject* bounds = engine::GameObject::FindWithTag("levelBounds");
  if (bounds) levelBounds = bounds->GetComponent<engine::PolygonCollider2D>();
  return static_cast<bool>(levelBounds);
}

bool SpawnInLevelBounds::IsFree(engine::Vector2 point) const {
  // The box centre lies 1 below the point and the box is 5 by 7, so for a point at (0, 0) it
  // covers x from -2.5 to 2.5 and y from -4.5 to 2.5.
  return engine::Physics2D::OverlapBox(point - engine::Vector2{0, kBoxDrop}, {kBoxWidth, kBoxHeight}, 0, layerMask) ==
         nullptr;
}

bool SpawnInLevelBounds::Qualifies(engine::Vector2 point) const {
  if (!IsFree(point)) return false;
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast(point, {0, -1}, 100.0f, GroundMask());
  return hit && !HasComponentNamed(hit.collider->gameObject(), "NonBulletCon");
}

bool SpawnInLevelBounds::PrepareBox() {
  if (!FindBounds()) return false;
  float left = 0, right = 0, bottom = 0, top = 0;
  engine::Transform* t = levelBounds->transform();
  for (engine::Vector2 local : levelBounds->points()) {
    const engine::Vector2 p = t->TransformPoint(local + levelBounds->offset());
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  // The margins keep draws away from the edges: bounds of -30 to 30 across and -20 to 15 up give a
  // box of -25 to 25 and -10 to 10. A small shape can turn the box inside out, which the return
  // value reports so that no draw uses it.
  box_ = {left + 5, bottom + 10, right - 5, top - 5};
  attempts_ = 0;
  return box_[0] < box_[2] && box_[1] < box_[3];
}

bool SpawnInLevelBounds::Searching() const {
  return static_cast<int>(foundPositions.size()) < kWantedPoints && attempts_ < kMaxAttempts;
}

bool SpawnInLevelBounds::DrawOnce() {
  ++attempts_;
  std::uniform_real_distribution<float> x(box_[0], box_[2]), y(box_[1], box_[3]);
  const engine::Vector2 point{x(Rng()), y(Rng())};
  if (!Qualifies(point)) return false;
  foundPositions.push_back(point);
  return true;
}

void SpawnInLevelBounds::SearchNow() {
  if (!PrepareBox()) return;
  while (Searching()) DrawOnce();
}

engine::Routine SpawnInLevelBounds::Search() {
  if (!PrepareBox()) co_return;
  // Each point gets the tuning's number of draws; a point that finds none is given up and the
  // next one is looked for, until enough are found or the attempts are spent.
  while (Searching()) {
    DrawOnce();
    // The routine resumes on this object's members, so the object must stay alive and in place
    // until the search ends, up to 400 frames.
    co_await engine::NextFrame();
  }
}

engine::Vector2 SpawnInLevelBounds::GetFreePosition() { return GetFreePosition(foundPositions); }

engine::Vector2 SpawnInLevelBounds::GetFreePosition(std::vector<engine::Vector2>& positions) {
  // A shuffle in place: each slot swaps with a random one from itself to the end. The caller's
  // list is reordered, but keeps its points.
  for (size_t i = 0; i < positions.size(); ++i) {
    std::uniform_int_distribution<size_t> pick(i, positions.size() - 1);
    std::swap(positions[i], positions[pick(Rng())]);
  }
  // Tested again because something may have moved onto a point since it was found. An empty list
  // goes straight to the no-point value.
  for (const engine::Vector2& p : positions)
    if (IsFree(p)) return p;
  return {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
}

}  // namespace Brawler::Matches

/*
 * Keeps a tree of 2D transforms whose local values are the source and whose world values are
 * caches. Setters write local values and end in Touch, which marks this node and its descendants
 * stale; RefreshWorld and RefreshVersion later rebuild the caches from the parent's. World-space
 * setters convert into the parent's space first. SetParent relinks the tree and then brings scene,
 * pose and active state into line with the new parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

// Scales first, then rotates, then translates. (a, b) is the image of the x axis and (c, d) that
// of the y axis: 90 degrees with scale (2, 1) sends (1, 0) to about (0, 2) before translation.
Matrix2D Matrix2D::TRS(Vector2 t, float degrees, Vector2 s) {
  float r = degrees * Mathf::Deg2Rad;
  float c = std::cos(r), sn = std::sin(r);
  Matrix2D m;
  m.a = c * s.x;
  m.b = sn * s.x;
  m.c = -sn * s.y;
  m.d = c * s.y;
  m.tx = t.x;
  m.ty = t.y;
  return m;
}

Matrix2D Matrix2D::Inverse() const {
  float det = Determinant();
  // A flattened matrix, such as one with scale 0 on an axis, has no inverse; a default matrix is
  // returned instead of dividing by almost nothing.
  if (std::abs(det) < 1e-12f) return Matrix2D{};
  float inv = 1.0f / det;
  Matrix2D m;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  // Uses the inverted a to d just set, so it must come after them: the translation is undone in
  // the inverse's own axes.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  return m;
}

Transform::~Transform() = default;

// Common end of the setters. The version rises and OnTransformChanged runs even when the caches
// are already stale, so repeated writes between two reads still count.
void Transform::Touch() {
  ++version_;
  NoteChangeBelow();
  localStale_ = true;
  // Marked already (a body's part written back after its root): nothing below to mark either.
  if (!(worldStale_ && versionStale_)) Invalidate();
  OnTransformChanged();
}

void Transform::Invalidate() {
  // Stopping here relies on a node with both marks having only such nodes below it, which holds
  // because a child's refresh reads its parent. One mark alone is not enough: descendants may
  // still hold the other cache fresh.
  if (worldStale_ && versionStale_) return;
  worldStale_ = versionStale_ = true;
  for (Transform* child : children_) child->Invalidate();
}

// A mirrored transform (negative scale on one axis) turns its children's rotations the other way.
static bool Mirrors(Vector2 s) { return (s.x < 0.0f) != (s.y < 0.0f); }

void Transform::RefreshWorld() const {
  // The local matrix is cached apart from the world one, so when only an ancestor moved the sine
  // and cosine are not computed again.
  if (localStale_) {
    local_ = Matrix2D::TRS(localPosition_, localRotation_, localScale_);
    localMirror_ = Mirrors(localScale_) ? -1.0f : 1.0f;
    localStale_ = false;
  }
  const Matrix2D& local = local_;
  const float ownMirror = localMirror_;
  if (parent_) {
    const World& up = parent_->world();
    world_.matrix = up.matrix * local;
    // Under a mirrored parent the local angle counts backwards: parent rotation 30, mirror -1 and
    // local 20 give 10.
    world_.rotation = up.rotation + up.mirror * localRotation_;
    world_.mirror = up.mirror * ownMirror;
    // A product per axis that leaves rotation out; skew from uneven scales shows only in the
    // matrix.
    world_.scale = Vector2::Scale(up.scale, localScale_);
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.mirror = ownMirror;
    world_.scale = localScale_;
  }
  worldStale_ = false;
  // The cached inverse belonged to the previous matrix.
  inverseKnown_ = false;
}

void Transform::RefreshVersion() const {
  // Adding the parent's version lets a change above show in this number without touching version_
  // here.
  worldVersion_ = version_ + (parent_ ? parent_->version() : 0);
  versionStale_ = false;
}

void Transform::setLocalPosition(Vector2 p) {
  localPosition_ = p;
  Touch();
}
void Transform::setLocalRotation(float degrees) {
  localRotation_ = degrees;
  Touch();
}
void Transform::setLocalScale(Vector2 s) {
  localScale_ = s;
  Touch();
}

void Transform::setPosition(Vector2 p) {
  localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint(p) : p;
  Touch();
}

void Transform::setRotation(float degrees) {
  if (parent_) {
    const World& up = parent_->world();
    // Undoes the formula in RefreshWorld. The mirror is 1 or -1, so multiplying also divides:
    // asking for 10 under rotation 30 and mirror -1 stores 20.
    localRotation_ = (degrees - up.rotation) * up.mirror;
  } else {
    localRotation_ = degrees;
  }
  Touch();
}

// Sets both values with a single Touch, so OnTransformChanged runs once rather than twice.
void Transform::SetPositionAndRotation(Vector2 p, float degrees) {
  if (parent_) {
    localPosition_ = parent_->worldToLocalMatrix().MultiplyPoint(p);
    const World& up = parent_->world();
    localRotation_ = (degrees - up.rotation) * up.mirror;
  } else {
    localPosition_ = p;
    localRotation_ = degrees;
  }
  Touch();
}

Vector2 Transform::lossyScale() const { return parent_ ? world().scale : localScale_; }

Vector2 Transform::right() const { return engine::Rotate(Vector2{1.0f, 0.0f}, rotation()); }
Vector2 Transform::up() const { return engine::Rotate(Vector2{0.0f, 1.0f}, rotation()); }
void Transform::setRight(Vector2 direction) {
  // A zero vector has no angle and leaves the rotation as it is.
  if (direction.sqrMagnitude() > 0.0f) setRotation(std::atan2(direction.y, direction.x) * Mathf::Rad2Deg);
}

// Directions are only rotated; position, scale and mirroring do not affect them.
Vector2 Transform::TransformDirection(Vector2 v) const { return engine::Rotate(v, rotation()); }
Vector2 Transform::InverseTransformDirection(Vector2 v) const { return engine::Rotate(v, -rotation()); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a loop
  GameObject* go = gameObject();
  // The world pose, active state and scene are read before the links change, as they depend on the
  // old parent.
  Vector2 worldPos = position();
  float worldRot = rotation();
  Vector2 worldScale = lossyScale();
  bool wasActive = go->activeInHierarchy();
  Scene* oldScene = go->scene();

  if (parent_) {
    parent_->NoteChangeBelow();  // the old parents lose what lay below them
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (Engine::Current()) Engine::Current()->NoteParentChange();
  if (parent_)
    parent_->children_.push_back(this);
  else
    go->scene_ = oldScene;  // a new root stays in the scene it was in

  if (worldPositionStays) {
    // These setters already see the new parent, so the saved world values are turned into its
    // space.
    setPosition(worldPos);
    setRotation(worldRot);
    Vector2 ps = parent_ ? parent_->lossyScale() : Vector2::one();
    // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's scale
    // is 0, the world value is kept to avoid the division.
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
  }
  // Needed although the setters above touch too: localScale_ was written directly, and without
  // worldPositionStays nothing has yet marked the world values stale.
  Touch();
  // A root has no parent to switch it off, so true is passed. The engine is told only if the
  // effective state flipped.
  go->UpdateActiveInHierarchy(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
  if (Engine::Current() && wasActive != go->activeInHierarchy()) Engine::Current()->OnActiveChanged(go, wasActive);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// The first child of each name on the way that leads to the rest of the path; no string is made for
// a step (the loaders look up every reference of every copy so).
Transform* Transform::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    // A match whose subtree lacks the rest of the path does not end the search; a later sibling of
    // the same name is still tried.
    if (child->gameObject()->name() != head) continue;
    if (slash == std::string_view::npos) return child;
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Taken out first, so the index refers to the list without this child: moving A to 2 in A, B, C
  // gives B, C, A.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  // The order belongs to the parent, so its version is the one that rises.
  parent_->Touch();
}

void Transform::SetAsLastSibling() {
  // The full count is one past the last valid place and is clamped by SetSiblingIndex.
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::DetachChildren() {
  // SetParent removes entries from children_, so the loop runs over a copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr);
}

}  // namespace engine

#pragma once
// The 2D transform of a game object: local position, rotation in degrees and scale, a parent and
// children. World values are derived through the parents; a negative scale mirrors the children.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// A 2D affine matrix: [a c tx; b d ty].
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static Matrix2D TRS(Vector2 t, float degrees, Vector2 s);
  Matrix2D operator*(const Matrix2D& o) const {
    Matrix2D m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
  }
  Vector2 MultiplyPoint(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vector2 MultiplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Matrix2D Inverse() const;
  float Determinant() const { return a * d - b * c; }
};

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // Local values.
  Vector2 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector2 p);
  float localRotation() const { return localRotation_; }  // degrees, counter-clockwise
  void setLocalRotation(float degrees);
  Vector2 localScale() const { return localScale_; }
  void setLocalScale(Vector2 s);
  /// Extra depth for drawing order of sprites that share a sorting order (optional).
  float localZ() const { return localZ_; }
  void setLocalZ(float z) { localZ_ = z; }

  // World values.
  Vector2 position() const { return parent_ ? parent_->world().matrix.MultiplyPoint(localPosition_) : localPosition_; }
  void setPosition(Vector2 p);
  float rotation() const { return parent_ ? world().rotation : localRotation_; }  // degrees
  void setRotation(float degrees);
  /// setPosition and setRotation as one change (a body's pose written back after a physics step).
  void SetPositionAndRotation(Vector2 position, float degrees);
  Vector2 lossyScale() const;
  Matrix2D localToWorldMatrix() const { return world().matrix; }
  Matrix2D worldToLocalMatrix() const {
    const World& w = world();
    if (!inverseKnown_) {
      inverse_ = w.matrix.Inverse();
      inverseKnown_ = true;
    }
    return inverse_;
  }

  /// The object's local x and y axes in world space (rotation only, like the usual engines).
  Vector2 right() const;
  Vector2 up() const;
  void setRight(Vector2 direction);

  Vector2 TransformPoint(Vector2 p) const { return localToWorldMatrix().MultiplyPoint(p); }
  Vector2 InverseTransformPoint(Vector2 p) const { return worldToLocalMatrix().MultiplyPoint(p); }
  Vector2 TransformDirection(Vector2 v) const;
  Vector2 InverseTransformDirection(Vector2 v) const;
  Vector2 TransformVector(Vector2 v) const { return localToWorldMatrix().MultiplyVector(v); }
  void Translate(Vector2 delta) { setPosition(position() + delta); }
  void Rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Finds a descendant by name or by a path of names ("Arm/Hand").
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

  /// Bumps whenever this transform or any parent moves; caches compare it. It is the sum of the
  /// own count of changes and the parents', so that the difference to a parent's stays put while
  /// only the parent moves.
  unsigned long version() const {
    if (versionStale_) RefreshVersion();
    return worldVersion_;
  }
  /// Bumps whenever this transform or anything below it moves, is given another parent or another
  /// place among its siblings, or its object changes layer: a cache of what lies under a transform
  /// (the shapes under a body) compares it and may skip the whole subtree while it stays.
  unsigned long changesBelow() const { return changesBelow_; }

 protected:
  /// Called after the local values or the parent changed (layouts and bodies listen).
  virtual void OnTransformChanged() {}

 private:
  friend class GameObject;
  friend class Engine;
  void Touch();
  /// Counts a change at or below this transform here and in every parent.
  void NoteChangeBelow() {
    for (Transform* t = this; t; t = t->parent_) ++t->changesBelow_;
  }
  /// Marks the world values and version of this transform and all below it to be derived again
  /// (after it moved, or its parent changed). A transform whose values are stale has stale
  /// children, so the walk stops at one that is stale already.
  void Invalidate();
  void RefreshWorld() const;
  void RefreshVersion() const;
  /// The world values, derived from the parents' when first asked after a change.
  struct World {
    Matrix2D matrix;
    float rotation = 0.0f;
    float mirror = 1.0f;  // -1 when an odd number of this and its parents mirror (one negative axis)
    Vector2 scale{1.0f, 1.0f};
  };
  const World& world() const {
    if (worldStale_) RefreshWorld();
    return world_;
  }
  Vector2 localPosition_{};
  float localRotation_ = 0.0f;
  Vector2 localScale_{1.0f, 1.0f};
  float localZ_ = 0.0f;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  unsigned long version_ = 0;
  unsigned long changesBelow_ = 0;
  mutable World world_;
  // The world matrix's inverse, made when first asked after the world values were derived again
  // (the children's poses written back after a physics step each ask their parent's).
  mutable Matrix2D inverse_;
  mutable bool inverseKnown_ = false;
  mutable Matrix2D local_;            // the local values as a matrix, made again after they change
  mutable float localMirror_ = 1.0f;  // -1 when the local scale mirrors (one negative axis)
  mutable bool localStale_ = true;
  mutable unsigned long worldVersion_ = 0;
  mutable bool worldStale_ = true;
  mutable bool versionStale_ = true;
};

}  // namespace engine

#pragma once
// The transform of an interface element: a rectangle placed relative to its parent's rectangle.
//
// Anchors (anchorMin, anchorMax, fractions of the parent's rectangle) say which part of the parent the
// element follows; the pivot (a fraction of the element's own rectangle) is the point that the
// anchored position places and that scale and rotation turn around. The element's size is the
// anchors' span of the parent plus sizeDelta, so with both anchors on one point sizeDelta is simply
// the size. Under a screen-space canvas, world coordinates are screen pixels (origin bottom-left,
// y up), so TransformPoint of a local point gives where it is on the screen.
//
// Swap it in for the plain transform with `go->ReplaceTransform<RectTransform>()` (or make the object
// with RectTransform::Create). The local position is derived: anchoredPosition is what is kept when
// the parent's rectangle changes; setting the local or world position directly updates it.
#include <array>
#include <string>
#include <typeinfo>

#include "platform/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform();

  /// A new active game object with a rect transform, under `parent` when given.
  static RectTransform* Create(const std::string& name, Transform* parent = nullptr);
  /// The transform as a rect transform, or null when it is another kind.
  static RectTransform* Of(Transform* t);
  static const RectTransform* Of(const Transform* t) { return Of(const_cast<Transform*>(t)); }

  Vector2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vector2 v);
  /// Both anchors at once.
  void setAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  void setPivot(Vector2 v);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void setAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vector2 v);
  /// The lower-left corner relative to the lower-left anchor, and the upper-right corner relative to
  /// the upper-right anchor.
  Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
  void setOffsetMin(Vector2 v);
  Vector2 offsetMax() const { return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_); }
  void setOffsetMax(Vector2 v);

  /// The rectangle in local coordinates (the pivot is at the origin).
  Rect rect() const;
  /// The same rectangle for a caller that already has the parent's rect() (code that walks down the
  /// tree), without asking up to the root again.
  Rect RectIn(const Rect& parentRect) const;
  /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> GetWorldCorners() const;
  std::array<Vector2, 4> GetLocalCorners() const;
  /// The axis-aligned bounds of the world corners (the element's screen rectangle on an overlay canvas).
  Rect worldRect() const;

  /// Sets the size along an axis, keeping the anchors (sizeDelta absorbs the difference).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors the element to one edge of its parent, `inset` away from it, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  /// The same with the parent's rect() given (layout groups placing their children).
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size, const Rect& parentRect);

  /// The parent's rectangle in the parent's local space (empty when the parent is no rect transform).
  Rect parentRect() const;
  /// Recomputes the local position from the anchored position for this element and everything below
  /// it.
  void SyncSubtree();
  /// The same, but only where something may have put an element out of step since the last call (see
  /// below), or everywhere when `all`; the canvas does it before drawing and before pointer events.
  void SyncChangedSubtree(bool all);
  /// Nothing marked out of step here or below since the last walk.
  bool InStep() const { return !outOfStep_ && !outOfStepBelow_; }

  template <class V>
  void Fields(V& v) {
    NoteFieldsRead();  // a reader may write any of them directly
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    v("pivot", pivot_);
  }

 protected:
  void OnTransformChanged() override;

 private:
  // The anchor reference point inside a given parent rectangle; the subtree walk hands each child its
  // parent's rectangle instead of having every element ask up to the root.
  Vector2 AnchorReferenceIn(const Rect& parent) const;
  Vector2 AnchorReference() const { return AnchorReferenceIn(parentRect()); }
  void SyncSelf() { SyncSelfIn(parentRect()); }
  void SyncSelfIn(const Rect& parent);
  void SyncSubtreeIn(const Rect& parent);
  bool SyncChangedSubtreeIn(const Rect& parent, bool all);
  void RectChanged();
  void MarkOutOfStep();
  void NoteFieldsRead();
  /// Whether a layout group on the parent places this element (then its position is the group's to
  /// set, and one set from outside is a change the next layout pass must undo).
  bool PlacedByGroup() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 pivot_{0.5f, 0.5f};
  bool syncing_ = false;
  const Transform* knownParent_ = nullptr;  // the parent the interface module last heard of
  Vector2 knownScale_{1.0f, 1.0f};          // the local scale the interface module last heard of
  // The setters keep an element and everything below it in step (its local position is its anchor
  // reference plus its anchored position) at once. What they do not see marks the element out of step
  // and its rect-transform parents as having something out of step below: a new parent, a local
  // position, rotation or scale set directly (the anchored position is worked back from it), fields
  // read from a template. The canvas's walk visits only the marked paths and clears the marks; a
  // rect transform that was just made is out of step, and since it may have been hooked under a
  // parent without notice, the canvases walk everything once after one is made.
  bool outOfStep_ = true;        // this element and everything below it
  bool outOfStepBelow_ = false;  // something below this element
  // The own rectangle the children were last put in step in, with the interface module's counts of
  // rect transforms made and given new parents then. A layout group that places the element again
  // (every layout pass) leaves everything below it as it is while that rectangle is the same, no
  // mark says something below went out of step and no rect transform was made or moved since.
  bool ChildrenInStep(const Rect& own) const;
  void NoteChildrenInStep(const Rect& own);
  bool childrenKnown_ = false;
  Rect childrenIn_{};
  unsigned long childrenMade_ = 0;
  unsigned long childrenMoved_ = 0;
};

inline RectTransform* RectTransform::Of(Transform* t) {
  if (!t) return nullptr;
  // Transforms under a canvas are nearly all exactly rect transforms, and comparing the type is far
  // cheaper than the cast, which still answers for every other type.
  if (&typeid(*t) == &typeid(RectTransform)) return static_cast<RectTransform*>(t);
  return dynamic_cast<RectTransform*>(t);
}

/// Conversions between screen points and rect transforms (screen-space canvases: world = screen).
class RectTransformUtility {
 public:
  /// The screen point in the element's local space; false when the element is degenerate (no area).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2& local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
  /// A world point as a screen point (the same point on a screen-space canvas).
  static Vector2 WorldToScreenPoint(Vector2 world) { return world; }
};

}  // namespace engine

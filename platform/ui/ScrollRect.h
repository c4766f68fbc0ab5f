#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when unset) along
// the enabled axes. Released, the content keeps its velocity and slows down (inertia), and when it
// was pulled past an edge it springs back (Elastic), or it never passes an edge (Clamped). All of it
// runs on unscaled time, so a paused game still scrolls its menus. Give the viewport a RectMask2D to
// clip the content to it.
//
// Positions are normalized per axis: 0 shows the left / bottom end of the content, 1 the right / top.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds the spring takes (roughly) to bring overstretched content back.
  float elasticity = 0.1f;
  bool inertia = true;
  /// The share of the velocity kept after one second.
  float decelerationRate = 0.135f;
  /// Told the normalized position whenever the content or the view moved.
  UiEvent<Vector2> onValueChanged;

  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* rt) { content_ = rt; }
  RectTransform* viewport() const { return viewport_.get(); }
  void setViewport(RectTransform* rt) { viewport_ = rt; }
  /// The viewport, or this object's own rectangle.
  RectTransform* viewRect() const;

  /// Content units per second.
  Vector2 velocity() const { return velocity_; }
  void setVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void setNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  /// How far (content units, per axis) the content lies past the view's edges now; zero when inside.
  Vector2 Overstretch() const;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void LateUpdate() override;
  void OnDisable() override;

  template <class V>
  void Fields(V& v) {
    v("content", content_);
    v("viewport", viewport_);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
  }

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) / 2.0f; }
    bool operator==(const Bounds& o) const { return min == o.min && max == o.max; }
  };
  void EnsureLayout() const;
  void UpdateBounds() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPosition(float value, int axis);
  float NormalizedPosition(int axis) const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  Vector2 velocity_{};
  bool dragging_ = false;
  Vector2 pointerStartLocal_{};
  Vector2 contentStartPosition_{};
  mutable Bounds viewBounds_{};
  mutable Bounds contentBounds_{};
  Vector2 prevPosition_{};
  Bounds prevViewBounds_{};
  Bounds prevContentBounds_{};
  bool hasPrev_ = false;
};

}  // namespace engine

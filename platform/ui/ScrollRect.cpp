/*
 * Scrolls content inside a view by changing its anchored position. OnBeginDrag records where
 * pointer and content start, OnDrag places the content from those, and LateUpdate applies elastic
 * return, inertia and clamping when no drag runs, or tracks the velocity while one does.
 * LateUpdate also reports changes to listeners. All of them share the cached view and content
 * bounds, both in the view's local space, so UpdateBounds has to run before CalculateOffset can be
 * relied on.
 */
#include "platform/ui/ScrollRect.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {

// How far content pulled `over` past an edge actually moves: less and less the further it is pulled,
// never more than the view's size.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0.0f) return over;
  // For a view of 100 and a pull of 100 this is (1 - 1/1.55) * 100, about 35.5; the sign follows
  // the pull.
  return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport_.get()) return v;
  return RectTransform::Of(transform());
}

// Brings the layout up to date before sizes are measured; without a canvas above it does nothing.
void ScrollRect::EnsureLayout() const {
  if (Canvas* c = GetComponentInParent<Canvas>()) c->rootCanvas()->UpdateLayout();
}

void ScrollRect::UpdateBounds() const {
  RectTransform* view = viewRect();
  RectTransform* content = content_.get();
  if (!view) return;
  const Rect vr = view->rect();
  viewBounds_ = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
  if (!content) {
    contentBounds_ = {};
    return;
  }
  // The content's corners in the view's space.
  const Matrix2D toView = view->worldToLocalMatrix() * content->localToWorldMatrix();
  // Starting from inverted infinities lets the first corner set both ends.
  Vector2 lo{Mathf::Infinity, Mathf::Infinity}, hi{-Mathf::Infinity, -Mathf::Infinity};
  for (Vector2 c : content->GetLocalCorners()) {
    Vector2 p = toView.MultiplyPoint(c);
    lo = Vector2::Min(lo, p);
    hi = Vector2::Max(hi, p);
  }
  // Content smaller than the view counts as view-sized, placed by its pivot: a short list rests at
  // the top when its pivot is at the top.
  Vector2 size = hi - lo, center = (lo + hi) / 2.0f;
  const Vector2 excess = viewBounds_.size() - size;
  const Vector2 pivot = content->pivot();
  for (int axis = 0; axis < 2; ++axis) {
    if (At(excess, axis) > 0.0f) {
      // In a view from -50 to 50, content from -10 to 50 with pivot 1 has an excess of 40; its
      // centre drops from 20 to 0, so the top stays at 50 while the size grows to 100.
      At(center, axis) -= At(excess, axis) * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(viewBounds_.size(), axis);
    }
  }
  contentBounds_ = {center - size / 2.0f, center + size / 2.0f};
}

// Gives the correction that brings the content, once moved by delta, back to the view's edge; zero
// means no gap. UpdateBounds makes the content at least view-sized, so a gap can open on one side
// of an axis at a time.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  const Vector2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
  if (horizontal) {
    if (min.x > viewBounds_.min.x)
      offset.x = viewBounds_.min.x - min.x;
    else if (max.x < viewBounds_.max.x)
      offset.x = viewBounds_.max.x - max.x;
  }
  if (vertical) {
    if (max.y < viewBounds_.max.y)
      offset.y = viewBounds_.max.y - max.y;
    else if (min.y > viewBounds_.min.y)
      offset.y = viewBounds_.min.y - min.y;
  }
  return offset;
}

Vector2 ScrollRect::Overstretch() const {
  EnsureLayout();
  UpdateBounds();
  return CalculateOffset(Vector2::zero());
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = content_.get();
  if (!content) return;
  const Vector2 now = content->anchoredPosition();
  // An axis that is switched off keeps its present coordinate, whatever the caller asked for.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position.x != now.x || position.y != now.y) {
    content->setAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // A left press stops content that is still gliding, even if no drag follows.
  velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  EnsureLayout();
  UpdateBounds();
  pointerStartLocal_ = Vector2::zero();
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, pointerStartLocal_);
  // Both starting points stay fixed for the whole drag; OnDrag adds the pointer's total travel to
  // them, so rounding in single moves does not build up.
  contentStartPosition_ = content_->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!dragging_ || eventData.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, local)) return;
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The bounds were measured at the content's current position, so the delta is counted from there
  // and not from the start of the drag.
  const Vector2 offset = CalculateOffset(position - content_->anchoredPosition());
  // Puts the content exactly on the edge. Elastic mode then gives part of the pull back: offset
  // points inward, so subtracting its damped value leads outward again.
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Past an edge the content follows the finger less and less, like a rubber band.
    if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
    if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  // The velocity is kept, so LateUpdate carries the content on from the speed of the drag.
  dragging_ = false;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero();
}

void ScrollRect::LateUpdate() {
  RectTransform* content = content_.get();
  if (!content) return;
  EnsureLayout();
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset(Vector2::zero());
  // The velocity below divides by dt, so a frame without elapsed time skips all movement but still
  // checks for changes.
  if (dt > 0.0f) {
    if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
      Vector2 position = content->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float& v = At(velocity_, axis);
        // Decided per axis: one axis may spring back from its edge while the other still glides.
        if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
          float speed = v;
          const float start = At(position, axis);
          At(position, axis) =
              Mathf::SmoothDamp(start, start + At(offset, axis), speed, std::max(elasticity, 1e-4f), dt);
          // Speeds under 1 count as rest, which ends the long tail of ever smaller steps.
          if (std::abs(speed) < 1.0f) speed = 0.0f;
          v = speed;
        } else if (inertia) {
          // The rate is the share of speed left after one second, whatever the frame rate: with
          // 0.25, half is left after 0.5 s.
          v *= std::pow(Mathf::Clamp01(decelerationRate), dt);
          if (std::abs(v) < 1.0f) v = 0.0f;
          At(position, axis) += v * dt;
        } else {
          v = 0.0f;
        }
      }
      if (movementType == MovementType::Clamped) {
        // Cuts a step that would pass the edge back to it, before the content is moved.
        position += CalculateOffset(position - content->anchoredPosition());
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // Blends in the speed since the last LateUpdate, so one uneven frame cannot set the release
      // speed alone; at dt 0.02 the new value weighs 20 percent.
      const Vector2 fresh = (content->anchoredPosition() - prevPosition_) / dt;
      velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.0f);
    }
  }
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      content->anchoredPosition() != prevPosition_) {
    // The first run only records values. They are stored after this call, so a handler that
    // scrolls through setNormalizedPosition does not cause another call in the next frame.
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = content->anchoredPosition();
    hasPrev_ = true;
  }
}

float ScrollRect::NormalizedPosition(int axis) const {
  UpdateBounds();
  const float contentSize = At(contentBounds_.size(), axis), viewSize = At(viewBounds_.size(), axis);
  const float contentMin = At(contentBounds_.min, axis), viewMin = At(viewBounds_.min, axis);
  // Content that fits has the view's size, and the division below would be by zero, so the answer
  // is just 0 or 1.
  if (contentSize <= viewSize + 1e-4f) return viewMin > contentMin ? 1.0f : 0.0f;
  // Content of 300 in a view of 100, starting 50 below the view's lower edge, gives 50 / 200 =
  // 0.25; 0 shows the lower or left end.
  return (viewMin - contentMin) / (contentSize - viewSize);
}

float ScrollRect::horizontalNormalizedPosition() const { return NormalizedPosition(0); }
float ScrollRect::verticalNormalizedPosition() const { return NormalizedPosition(1); }

// The reverse of NormalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50 before
// the view's. Values outside 0 to 1 are not clamped, and an axis switched off for dragging moves
// too.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* content = content_.get();
  if (!content || !std::isfinite(value)) return;
  EnsureLayout();
  UpdateBounds();
  const float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  const float wantedMin = At(viewBounds_.min, axis) - value * hidden;
  const float shift = wantedMin - At(contentBounds_.min, axis);
  // Shifts of up to 0.01 are ignored and leave the velocity as it is.
  if (std::abs(shift) > 0.01f) {
    Vector2 p = content->anchoredPosition();
    At(p, axis) += shift;
    content->setAnchoredPosition(p);
    At(velocity_, axis) = 0.0f;
    UpdateBounds();
  }
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
  // Each call measures afresh, so the second starts from bounds that include the first one's
  // shift.
  SetNormalizedPosition(p.x, 0);
  SetNormalizedPosition(p.y, 1);
}

}  // namespace engine

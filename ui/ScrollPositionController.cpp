/*
 * Keeps one scroll position in item units and moves it by drag, by inertia or by a timed
 * animation. Drag handlers set the position directly, while Step, run once per frame, plays the
 * animation or lets the position glide, spring back and snap. Position changes go through
 * UpdatePosition, which tells the listeners, and Step then reports the rounded index. The drag and
 * the animation share dragStartScrollPosition as their starting point.
 */
#include "ui/ScrollPositionController.h"

#include <algorithm>
#include <cmath>

#include "foundation/AudioManager.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace Brawler {

namespace {
bool ToLocal(const engine::RectTransform* rect, engine::Vector2 screen, engine::Vector2& local) {
  return rect && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, local);
}
float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }
}  // namespace

float ScrollPositionController::GetViewportSize() const {
  if (!viewport) return 1.0f;
  const engine::Rect r = viewport->rect();
  return directionOfRecognize == ScrollDirection::Horizontal ? r.width : r.height;
}

// The signed step that brings a position back into range, 0 when it is inside. With 5 items the
// range is 0 to 4: -0.4 gives 0.4, and 4.3 gives -0.3.
float ScrollPositionController::CalculateOffset(float position) const {
  if (movementType == MovementType::Unrestricted) return 0;
  // An empty list still has one valid place, the first.
  const float last = static_cast<float>(std::max(dataCount - 1, 0));
  if (position < 0) return -position;
  if (position > last) return last - position;
  return 0;
}

// Damps an overshoot so that it grows ever more slowly and stays below viewSize. With viewSize 1,
// an overshoot of 1 gives 1 - 1/1.55, about 0.35.
float ScrollPositionController::RubberDelta(float over, float viewSize) {
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * Sign(over);
}

// Folds an unbounded position back onto the list and notes in dir which end was passed, so it is
// not a pure query. With length 5, -1 gives 4 and 7 gives 2. The length must not be 0; callers
// check that.
float ScrollPositionController::GetLoopPosition(float position, int length) {
  if (position < 0) {
    dir = direction::negative;
    return (length - 1) + std::fmod(position + 1, static_cast<float>(length));
  }
  if (position > length - 1) {
    dir = direction::positive;
    return std::fmod(position, static_cast<float>(length));
  }
  return position;
}

float ScrollPositionController::CalculateClosestPosition(int index) {
  if (dataCount <= 0) return 0;
  float diff =
      GetLoopPosition(static_cast<float>(index), dataCount) - GetLoopPosition(currentScrollPosition, dataCount);
  // Takes the shorter way round. With 5 items, going from 0 to 4 is a difference of 4, more than
  // 2.5, so it becomes -1 and the target is -1 instead of 4.
  if (std::fabs(diff) > dataCount * 0.5f) diff = Sign(-diff) * (dataCount - std::fabs(diff));
  return currentScrollPosition + diff;
}

// The first half speeds up, the second mirrors it: from 0 to 1, a value of 0.25 gives 0.0625 and
// 0.75 gives 0.9375.
float ScrollPositionController::EaseInOutCubic(float start, float end, float value) {
  float u = value * 2;
  if (u < 1) return (end - start) * 0.5f * u * u * u + start;
  u -= 2;
  return (end - start) * 0.5f * (u * u * u + 2) + start;
}

void ScrollPositionController::UpdatePosition(float position) {
  currentScrollPosition = position;
  OnUpdatePosition.Invoke(position);
}

void ScrollPositionController::OnBeginDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  engine::Vector2 local;
  pointerStartLocalPosition = ToLocal(viewport.get(), eventData.position, local) ? local : engine::Vector2{};
  dragging = true;
  dragStartScrollPosition = currentScrollPosition;
}

void ScrollPositionController::OnDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left || !dragging) return;
  engine::Vector2 local;
  if (!ToLocal(viewport.get(), eventData.position, local)) return;
  const engine::Vector2 delta = local - pointerStartLocalPosition;
  // Dragging left moves on to higher items, hence the minus. At sensitivity 1, a drag across half
  // the viewport is half an item.
  const float d = directionOfRecognize == ScrollDirection::Horizontal ? -delta.x : delta.y;
  const float size = GetViewportSize();
  float position = (size != 0 ? d / size : 0) * scrollSensitivity + dragStartScrollPosition;
  const float offset = CalculateOffset(position);
  // First pulls the position to the edge, then lets an elastic list stretch past it. A raw -1 has
  // offset 1, goes to 0 and ends near -0.35 at sensitivity 1.
  position += offset;
  if (movementType == MovementType::Elastic && offset != 0) position -= RubberDelta(offset, scrollSensitivity);
  UpdatePosition(position);
}

void ScrollPositionController::OnEndDrag(engine::PointerEventData& eventData) {
  if (eventData.button != engine::InputButton::Left) return;
  dragging = false;
}

void ScrollPositionController::ScrollTo(int index, float duration) {
  // Drops any leftover glide, so it can't resume when the animation ends.
  velocity = 0;
  autoScrolling = true;
  autoScrollDuration = duration;
  autoScrollStartTime = engine::Time::unscaledTime();
  dragStartScrollPosition = currentScrollPosition;
  autoScrollPosition =
      movementType == MovementType::Unrestricted ? CalculateClosestPosition(index) : static_cast<float>(index);
}

void ScrollPositionController::Update() { Step(engine::Time::unscaledDeltaTime(), engine::Time::unscaledTime()); }

void ScrollPositionController::Step(float dt, float unscaledTime) {
  const float offset = CalculateOffset(currentScrollPosition);
  if (autoScrolling) {
    // The epsilon keeps a zero duration from dividing by zero.
    const float alpha = engine::Mathf::Clamp01((unscaledTime - autoScrollStartTime) /
                                               std::max(autoScrollDuration, std::numeric_limits<float>::epsilon()));
    UpdatePosition(engine::Mathf::Lerp(dragStartScrollPosition, autoScrollPosition, EaseInOutCubic(0, 1, alpha)));
    if (std::fabs(alpha - 1) < 1e-5f) {
      autoScrolling = false;
      if (AudioManager* audio = AudioManager::instance) audio->Scrolling();
      // An empty list has no items to loop over: the centred index is the position itself.
      Report(static_cast<int>(std::ceil(dataCount > 0 ? GetLoopPosition(autoScrollPosition, dataCount) : 0)));
    }
  } else if (!dragging && (offset != 0 || velocity != 0)) {
    float position = currentScrollPosition;
    if (movementType == MovementType::Elastic && offset != 0) {
      // The target is the nearest edge. SmoothDamp also updates velocity, which carries the spring
      // from frame to frame.
      position =
          engine::Mathf::SmoothDamp(currentScrollPosition, currentScrollPosition + offset, velocity, elasticity, dt);
    } else if (inertia) {
      // The rate is the share of speed left after one second, whatever the frame rate: at 0.03, a
      // 1/60 s frame keeps about 94%.
      velocity *= std::pow(decelerationRate, dt);
      if (std::fabs(velocity) < 0.001f) velocity = 0;
      position += velocity * dt;
      // Once slow enough, hands over to an animation towards the nearest item. ScrollTo zeroes
      // velocity, so the move below is skipped this frame.
      if (snap.Enable && std::fabs(velocity) < snap.VelocityThreshold)
        ScrollTo(static_cast<int>(std::nearbyint(currentScrollPosition)), snap.Duration);
    } else {
      velocity = 0;
    }
    if (velocity != 0) {
      if (movementType == MovementType::Clamped) position += CalculateOffset(position);
      UpdatePosition(position);
    }
  }
  if (!autoScrolling && dragging && inertia && dt > 0) {
    // Follows the finger's speed smoothly for use after release: a 0.02 s frame blends in 20% of
    // the new speed. It must run before prevScrollPosition is updated below, or the difference
    // would be 0.
    velocity = engine::Mathf::Lerp(velocity, (currentScrollPosition - prevScrollPosition) / dt, dt * 10);
  }
  if (currentScrollPosition != prevScrollPosition) {
    prevScrollPosition = currentScrollPosition;
    Report(static_cast<int>(std::nearbyint(dataCount > 0 ? GetLoopPosition(currentScrollPosition, dataCount) : 0)));
  }
}

}  // namespace Brawler

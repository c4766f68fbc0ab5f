#pragma once
// Turns sideways (or upward) drags into a continuous scroll position in item units, with rubber-band
// edges, inertia, snapping to whole items and animated scrolls; announces every new position and the
// index that reached the centre. It runs on unscaled time, so it moves while the game is paused.
#include <array>
#include <limits>

#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"

namespace Brawler {

/// Receives the index that reached the centre of a scroll view.
class IScrollIndexEventInvoker {
 public:
  virtual ~IScrollIndexEventInvoker() = default;
  virtual void InvokeIndex(int index) = 0;
};

enum class ScrollDirection { Vertical = 0, Horizontal = 1 };
enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

struct Snap {
  bool Enable = true;
  float VelocityThreshold = 0.5f;
  float Duration = 0.3f;
  template <class V>
  void Fields(V& v) {
    v("Enable", Enable);
    v("VelocityThreshold", VelocityThreshold);
    v("Duration", Duration);
  }
};

class ScrollPositionController : public engine::Component,
                                 public engine::IBeginDragHandler,
                                 public engine::IDragHandler,
                                 public engine::IEndDragHandler {
 public:
  enum class direction { positive = 0, negative = 1 };

  engine::Ref<engine::RectTransform> viewport;
  ScrollDirection directionOfRecognize = ScrollDirection::Vertical;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  float scrollSensitivity = 1.0f;
  bool inertia = true;
  float decelerationRate = 0.03f;
  Snap snap;
  int dataCount = 0;
  IScrollIndexEventInvoker* indexChangeInvoker = nullptr;
  /// Every new position.
  engine::Event<float> OnUpdatePosition;

  engine::Vector2 pointerStartLocalPosition;
  float dragStartScrollPosition = 0;
  float currentScrollPosition = 0;
  bool dragging = false;
  float velocity = 0;
  float prevScrollPosition = 0;
  bool autoScrolling = false;
  float autoScrollDuration = 0;
  float autoScrollStartTime = 0;
  float autoScrollPosition = 0;
  direction dir = direction::positive;

  template <class V>
  void Fields(V& v) {
    v("viewport", viewport);
    v("directionOfRecognize", directionOfRecognize);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("scrollSensitivity", scrollSensitivity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("snap", snap);
    v("dataCount", dataCount);
  }

  void Construct(IScrollIndexEventInvoker* invokeChangeScrollIndex) { indexChangeInvoker = invokeChangeScrollIndex; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void Update() override;

  void SetScrollPosition(int index) { ScrollTo(index, 2 * snap.Duration); }
  void ScrollTo(int index, float duration);
  void SetDataCount(int count) { dataCount = count; }

  float GetViewportSize() const;
  float CalculateOffset(float position) const;
  static float RubberDelta(float over, float viewSize);
  float GetLoopPosition(float position, int length);
  float CalculateClosestPosition(int index);
  static float EaseInOutCubic(float start, float end, float value);
  void UpdatePosition(float position);

  /// One frame's step with an unscaled frame time and clock (what Update runs).
  void Step(float dt, float unscaledTime);

 private:
  void Report(int index) {
    if (indexChangeInvoker) indexChangeInvoker->InvokeIndex(index);
  }
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::ScrollDirection> {
  static constexpr std::array<const char*, 2> names = {"Vertical", "Horizontal"};
};
template <>
struct Brawler::EnumNames<Brawler::MovementType> {
  static constexpr std::array<const char*, 3> names = {"Unrestricted", "Elastic", "Clamped"};
};

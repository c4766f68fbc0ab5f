#pragma once
// What a pointer (a finger, or the mouse as one) is doing, as handed to the components that take
// pointer events, and the interfaces those components implement. The event system calls a handler
// on the top-most graphic under the pointer, or the nearest object above it that has one.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace engine {

class Graphic;

enum class PointerPhase { Down = 0, Move = 1, Up = 2, Cancel = 3 };
enum class InputButton { Left = 0, Right = 1, Middle = 2 };

/// A graphic hit by a pointer.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Vector2 screenPosition;
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  int pointerId = 0;
  InputButton button = InputButton::Left;
  /// Screen pixels, origin bottom-left, y up.
  Vector2 position;
  /// Movement since the last sample of this pointer.
  Vector2 delta;
  Vector2 pressPosition;
  /// The top-most graphic's object under the pointer now, and where it went down.
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;
  /// The object that took the press (its down handler, or its click handler), and the one hit.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  /// The object that takes the drag events.
  Ref<GameObject> pointerDrag;
  bool eligibleForClick = false;
  bool dragging = false;
  /// A handler of the potential drag may switch this off so that dragging starts at once.
  bool useDragThreshold = true;
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
/// Pressed and released on the same object, without a drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
/// The pointer went down on an object that takes drags (before any movement).
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine

#pragma once
// Routes pointer samples to the interface. Each sample (a finger id, a phase and a screen position in
// pixels, origin bottom-left, y up) is hit-tested against the canvases that have a GraphicRaycaster,
// front to back; the top-most graphic that is a raycast target, not clipped away and not under a
// canvas group that lets pointers through, receives it:
//   down  -> IPointerDownHandler (the nearest one up the hierarchy; else the click handler takes the
//            press), IInitializePotentialDragHandler on the drag handler;
//   move  -> after `pixelDragThreshold` pixels IBeginDragHandler, then IDragHandler each move; a drag
//            on another object than the pressed one sends that one its pointer-up and cancels the click;
//   up    -> IPointerUpHandler on the pressed object, IPointerClickHandler when released over the
//            object that took the press and no drag began, IEndDragHandler when dragging.
// Fingers are independent (two sticks can be held at once). A disabled event system ignores samples
// and releases the pointers it held (without clicks); that is how input is blocked.
//
// The current event system reads the input module's pointer samples of the frame first thing in
// Update (readInput); code and tests may also call ProcessPointer directly.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class EventSystem : public Component {
 public:
  /// The enabled event system made last, or null.
  static EventSystem* current();

  /// Movement in pixels before a press becomes a drag.
  int pixelDragThreshold = 10;
  /// Take the pointer samples of the input module (when there is one) every frame.
  bool readInput = true;

  void ProcessPointer(int pointerId, PointerPhase phase, Vector2 screenPosition,
                      InputButton button = InputButton::Left);

  /// Every hit graphic under a screen point, top-most first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  /// Whether that pointer is down over an interface graphic (or any pointer, with -1).
  bool IsPointerOverGameObject(int pointerId = -1) const;
  /// The state of a pointer that is down, or null.
  const PointerEventData* GetPointer(int pointerId) const;
  /// Ends every press as if the fingers were lifted elsewhere (no clicks).
  void ReleaseAllPointers();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Before the other components' Update, so they see this frame's presses.
  int ExecutionOrder() const override { return -1000; }

  template <class V>
  void Fields(V& v) {
    v("pixelDragThreshold", pixelDragThreshold);
    v("readInput", readInput);
  }

 private:
  struct Pointer {
    PointerEventData data;
    bool released = false;
  };
  void Press(const std::shared_ptr<Pointer>& p);
  void Move(const std::shared_ptr<Pointer>& p);
  void Release(const std::shared_ptr<Pointer>& p, bool click);
  void Hit(PointerEventData& data) const;

  std::map<int, std::shared_ptr<Pointer>> pointers_;
};

}  // namespace engine

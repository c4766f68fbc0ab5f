#pragma once
// What the game asks about input, in the usual engine's words. It reads the current engine's
// InputModule (InputModule.h explains fingers, ordering and focus); without one every answer is
// "nothing": no touches, no keys, no buttons.
//
// Positions are screen pixels with the origin at the bottom-left and y up (Screen.h).
//
// Interface toolkit hook: `pointerEvents()` is the frame's pointer changes in the order they
// happened (finger id, phase Began/Moved/Ended/Canceled, screen position). The frame's input is
// complete before the first FixedUpdate and Update, so an event system reading it in its
// Update sees every change exactly once.
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace engine {

class Input {
 public:
  static int touchCount();
  /// The touch at that index this frame (0 .. touchCount()-1, in the order the fingers came
  /// down); outside that range a touch with fingerId -1.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static const std::vector<PointerSample>& pointerEvents();

  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static bool GetKey(KeyCode key);
  /// True only in the frame the key went down.
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  /// The device's back key (Escape) went down in this frame.
  static bool GetBackKeyDown() { return GetKeyDown(KeyCode::Escape); }

  /// 0 left (the same as finger 0), 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
};

}  // namespace engine

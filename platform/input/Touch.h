#pragma once
// One finger on the screen as the game sees it in a frame, and the raw pointer samples of a frame
// that the interface toolkit routes to its receivers.
#include "platform/core/Math.h"

namespace engine {

enum class TouchPhase {
  Began,       // the finger touched the screen in this frame
  Moved,       // it moved in this frame
  Stationary,  // it is down and did not move in this frame
  Ended,       // it was lifted in this frame
  Canceled,    // the system took it away in this frame (the application lost focus)
};

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  /// Stays the same from Began to Ended. The mouse is finger 0; touch-screen fingers are 1, 2, ...
  /// (the lowest number not in use when the finger comes down); scripted fingers keep their number.
  int fingerId = -1;
  /// Screen pixels, origin bottom-left, y up (see Screen.h).
  Vector2 position;
  /// Movement since the previous frame (zero in the frame it began).
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

/// One pointer change, in the order it happened within the frame: Began, Moved, Ended or Canceled
/// (never Stationary). A finger has at most one Began or Ended/Canceled sample in a frame; what
/// follows it waits for the next frame, so a quick tap is a Began sample in one frame and an Ended
/// sample in the next, and the samples always agree with the frame's touches.
struct PointerSample {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;  // screen pixels, origin bottom-left, y up
};

}  // namespace engine

#pragma once
// The input module: at the start of every frame it gathers what happened since the last one —
// the window's events (touch screen, mouse, keys, focus, close), a replayed input script, and
// anything pushed by code — and turns it into the frame's touches, pointer samples, key and mouse
// button states. The game reads them through `Input` (Input.h).
//
// Fingers: the mouse's left button is finger 0; touch-screen fingers get the numbers 1, 2, ...
// (the lowest free one when the finger comes down); scripted fingers keep the number the script
// gives, and finger 0 of a script acts as the mouse. Mouse button 0 is finger 0 being down, so a
// scripted finger 0 presses it too; buttons 1 (right) and 2 (middle) come from the mouse alone.
//
// Ordering: events are handled in the order they happened. A finger goes through at most one of
// Began and Ended/Canceled in a frame, and a key or mouse button through at most one of down and
// up: anything after such a change waits for the next frame, so no press is ever lost and every
// down is seen in a frame of its own.
//
// Focus: a focus change calls Engine::SetApplicationFocus, which sends OnApplicationFocus and
// OnApplicationPause to the components; losing focus cancels the fingers that are down.
//
// The module is the one reader of SDL's event queue (when SDL's video is started); a window
// close asks the engine to quit. Code that also wants to see window events (sizes, say) can
// watch them with SDL_AddEventWatch without taking them off the queue.
#include <array>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyCode.h"
#include "platform/input/SdlEventReader.h"
#include "platform/input/Touch.h"

namespace engine {

class InputModule : public EngineModule {
 public:
  enum class PointerAction { Down, Move, Up, Cancel };
  static constexpr int kMouseButtons = 3;

  /// Belongs to the current engine (Engine::AddModule makes it there).
  InputModule();

  void OnFrameStart() override;

  /// Loads an input script and starts it (see InputScript.h for the format); its times count from
  /// now. On a fault nothing changes and `error` says what is wrong, naming the file.
  bool LoadScript(const std::string& path, std::string* error);
  /// Starts a script whose times count from now, replacing any script still running.
  void PlayScript(InputScript script);

  // --- Feeding input: each call is handled at the start of the next frame, in call order ---
  /// Positions are screen pixels, origin bottom-left, y up.
  void PushPointer(int finger, PointerAction action, Vector2 position);
  void PushKey(KeyCode key, bool down);
  /// Buttons 1 (right) and 2 (middle); button 0 is finger 0 (PushPointer).
  void PushMouseButton(int button, bool down);
  /// The mouse moved without its left button held.
  void PushMouseMove(Vector2 position);
  void PushFocus(bool focused);

  // --- This frame's state ---
  /// Fingers down or lifted in this frame, in the order they came down.
  const std::vector<Touch>& touches() const { return touches_; }
  /// This frame's pointer changes in the order they happened.
  const std::vector<PointerSample>& pointerEvents() const { return samples_; }
  bool GetKey(KeyCode key) const { return Has(keysHeld_, key); }
  bool GetKeyDown(KeyCode key) const { return Has(keysDown_, key); }
  bool GetKeyUp(KeyCode key) const { return Has(keysUp_, key); }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 mousePosition() const { return mousePosition_; }
  /// Whether a touch-screen or scripted finger is used (true) or lost for its whole life while
  /// another finger is down (false). Default true.
  bool multiTouchEnabled() const { return multiTouchEnabled_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }
  /// Whether a finger of that number is down or has events waiting to be handled.
  bool FingerInUse(int finger) const;

 private:
  struct RawEvent {
    enum class Kind { Pointer, Key, MouseButton, MouseMove, Focus };
    explicit RawEvent(Kind k) : kind(k) {}
    Kind kind;
    int id = 0;  // finger, key code or mouse button
    PointerAction action = PointerAction::Down;
    bool down = false;  // keys and buttons; focus value
    Vector2 position;
  };
  using KeySet = std::array<bool, static_cast<size_t>(KeyCode::Count)>;
  static bool Has(const KeySet& set, KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < set.size() && set[i];
  }

  void BeginFrame();
  void FeedScript();
  void ProcessQueue();
  void ApplyPointer(const RawEvent& e, std::vector<RawEvent>& later);
  void ApplyButton(bool& held, bool& down, bool& up, bool& closed, const RawEvent& e, std::vector<RawEvent>& later);
  void ApplyFocus(const RawEvent& e, std::vector<RawEvent>& later);
  Touch* FindTouch(int finger);
  void Sample(int finger, TouchPhase phase, Vector2 position);

  Engine* engine_;
  SdlEventReader reader_;
  std::vector<RawEvent> queue_;

  std::vector<Touch> touches_;
  std::vector<PointerSample> samples_;
  std::set<int> closedFingers_;  // fingers that began or ended in this frame
  KeySet keysHeld_{}, keysDown_{}, keysUp_{}, keysClosed_{};
  std::array<bool, kMouseButtons> buttonsHeld_{}, buttonsDown_{}, buttonsUp_{}, buttonsClosed_{};
  Vector2 mousePosition_;
  bool multiTouchEnabled_ = true;

  InputScript script_;
  size_t scriptNext_ = 0;
  double scriptStart_ = 0.0;
};

}  // namespace engine

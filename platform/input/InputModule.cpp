/*
 * Turns queued raw input into one frame's touches, pointer samples, key states and button states.
 * Script events and events pushed by code share one queue, which OnFrameStart() drains through the
 * Apply methods. A finger, key or button that has made its change for the frame is marked closed,
 * and its further events go into a list that becomes the head of the next frame's queue. Touches
 * and held flags carry over between frames; samples, down and up flags and the closed marks do
 * not.
 */
#include "platform/input/InputModule.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

namespace {
// Script times are compared with summed frame lengths; this absorbs their rounding.
constexpr double kScriptTimeSlack = 1e-5;
}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

InputModule::InputModule() : engine_(&Engine::Get()) {}

void InputModule::OnFrameStart() {
  // Must come first, because it reopens the fingers, keys and buttons closed in the last frame.
  // ProcessQueue() comes last so that what the script adds is handled in this same frame.
  BeginFrame();
  FeedScript();
  // Without SDL's video, scripts and pushed events still work.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) reader_.Poll(*this, *engine_);
  ProcessQueue();
}

bool InputModule::LoadScript(const std::string& path, std::string* error) {
  auto script = InputScript::Load(path, error);
  if (!script) return false;
  PlayScript(std::move(*script));
  Log::Info("Input script '" + path + "': " + std::to_string(script_.events().size()) + " events");
  return true;
}

void InputModule::PlayScript(InputScript script) {
  script_ = std::move(script);
  scriptNext_ = 0;
  scriptStart_ = engine_->time().unscaledTime;
}

void InputModule::PushPointer(int finger, PointerAction action, Vector2 position) {
  RawEvent e(RawEvent::Kind::Pointer);
  e.id = finger;
  e.action = action;
  e.position = position;
  queue_.push_back(e);
}

void InputModule::PushKey(KeyCode key, bool down) {
  // ProcessQueue() indexes the key arrays without a check. Count is their size, so it would be one
  // past the last element.
  if (key == KeyCode::None || key == KeyCode::Count) return;
  RawEvent e(RawEvent::Kind::Key);
  e.id = static_cast<int>(key);
  e.down = down;
  queue_.push_back(e);
}

void InputModule::PushMouseButton(int button, bool down) {
  // Button 0 is refused because Sample() derives it from finger 0.
  if (button < 1 || button >= kMouseButtons) return;
  RawEvent e(RawEvent::Kind::MouseButton);
  e.id = button;
  e.down = down;
  queue_.push_back(e);
}

void InputModule::PushMouseMove(Vector2 position) {
  RawEvent e(RawEvent::Kind::MouseMove);
  e.position = position;
  queue_.push_back(e);
}

void InputModule::PushFocus(bool focused) {
  RawEvent e(RawEvent::Kind::Focus);
  e.down = focused;
  queue_.push_back(e);
}

bool InputModule::GetMouseButton(int button) const {
  return button >= 0 && button < kMouseButtons && buttonsHeld_[button];
}
bool InputModule::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && buttonsDown_[button];
}
bool InputModule::GetMouseButtonUp(int button) const {
  return button >= 0 && button < kMouseButtons && buttonsUp_[button];
}

// Queued events count too, so a number stays taken while a deferred lift is waiting. A finger
// lifted in this frame also counts until the next BeginFrame().
bool InputModule::FingerInUse(int finger) const {
  for (const Touch& t : touches_)
    if (t.fingerId == finger) return true;
  for (const RawEvent& e : queue_)
    if (e.kind == RawEvent::Kind::Pointer && e.id == finger) return true;
  return false;
}

// Lifted fingers leave; the rest are stationary until something moves them.
void InputModule::BeginFrame() {
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vector2::zero();
  }
  samples_.clear();
  closedFingers_.clear();
  // The held arrays are left alone, since a key stays held until its release is applied.
  keysDown_.fill(false);
  keysUp_.fill(false);
  keysClosed_.fill(false);
  buttonsDown_.fill(false);
  buttonsUp_.fill(false);
  buttonsClosed_.fill(false);
}

void InputModule::FeedScript() {
  const auto& events = script_.events();
  const double elapsed = engine_->time().unscaledTime - scriptStart_;
  // Stops at the first event that is not due, so it relies on the script being in time order. An
  // event at 0.5 is already due at an elapsed 0.499995, because the slack of 0.00001 carries it
  // past 0.5. After a long frame several events are fed at once.
  while (scriptNext_ < events.size() && events[scriptNext_].t <= elapsed + kScriptTimeSlack) {
    const InputScript::Event& e = events[scriptNext_++];
    switch (e.type) {
      case InputScript::Type::Down:
        PushPointer(e.finger, PointerAction::Down, e.position);
        break;
      case InputScript::Type::Move:
        PushPointer(e.finger, PointerAction::Move, e.position);
        break;
      case InputScript::Type::Up:
        PushPointer(e.finger, PointerAction::Up, e.position);
        break;
      case InputScript::Type::Back:
        PushKey(KeyCode::Escape, true);
        PushKey(KeyCode::Escape, false);  // waits for the next frame: one frame of press
        break;
      case InputScript::Type::Focus:
        PushFocus(e.value);
        break;
    }
  }
}

void InputModule::ProcessQueue() {
  std::vector<RawEvent> pending;
  // Emptying the queue first lets callbacks push new events while the loop walks the old ones.
  pending.swap(queue_);
  std::vector<RawEvent> later;
  for (const RawEvent& e : pending) {
    switch (e.kind) {
      case RawEvent::Kind::Pointer:
        ApplyPointer(e, later);
        break;
      case RawEvent::Kind::Key: {
        auto i = static_cast<size_t>(e.id);
        ApplyButton(keysHeld_[i], keysDown_[i], keysUp_[i], keysClosed_[i], e, later);
        break;
      }
      case RawEvent::Kind::MouseButton: {
        auto i = static_cast<size_t>(e.id);
        ApplyButton(buttonsHeld_[i], buttonsDown_[i], buttonsUp_[i], buttonsClosed_[i], e, later);
        break;
      }
      case RawEvent::Kind::MouseMove:
        mousePosition_ = e.position;
        break;
      case RawEvent::Kind::Focus:
        ApplyFocus(e, later);
        break;
    }
  }
  // Whatever was pushed while we worked (by focus callbacks) comes after what waits.
  later.insert(later.end(), queue_.begin(), queue_.end());
  queue_ = std::move(later);
}

Touch* InputModule::FindTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

// Records the change and mirrors finger 0 onto the mouse. Button 0 needs no closed flag of its
// own, because closedFingers_ already limits the finger to one begin or end in a frame.
void InputModule::Sample(int finger, TouchPhase phase, Vector2 position) {
  samples_.push_back(PointerSample{finger, phase, position});
  if (finger == 0) {
    mousePosition_ = position;
    if (phase == TouchPhase::Began) {
      buttonsHeld_[0] = true;
      buttonsDown_[0] = true;
    } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
      buttonsHeld_[0] = false;
      buttonsUp_[0] = true;
    }
  }
}

void InputModule::ApplyPointer(const RawEvent& e, std::vector<RawEvent>& later) {
  // Every event of a closed finger waits, moves included, so their order is kept. For down, move
  // and up arriving together, this frame shows Began; the next applies the move and then the up,
  // giving a Moved and an Ended sample.
  if (closedFingers_.count(e.id)) {
    later.push_back(e);
    return;
  }
  Touch* t = FindTouch(e.id);  // found: the finger is down (lifted ones are closed this frame)
  PointerAction action = e.action;
  if (action == PointerAction::Down && t) action = PointerAction::Move;  // a repeated down
  switch (action) {
    case PointerAction::Down: {
      if (!multiTouchEnabled_ && !touches_.empty()) {
        // One finger at a time: a second finger is ignored for its whole life; one that comes
        // down as the other is lifted waits for the next frame.
        bool othersLifted = std::all_of(touches_.begin(), touches_.end(), [](const Touch& o) {
          return o.phase == TouchPhase::Ended || o.phase == TouchPhase::Canceled;
        });
        // Lifted touches stay in touches_ until BeginFrame(), so the list is not empty yet. By the
        // next frame they are gone and the waiting down can be accepted.
        if (othersLifted) later.push_back(e);
        return;
      }
      touches_.push_back(Touch{e.id, e.position, Vector2::zero(), TouchPhase::Began});
      closedFingers_.insert(e.id);
      Sample(e.id, TouchPhase::Began, e.position);
      return;
    }
    case PointerAction::Move: {
      // No touch means the finger's down was ignored or it was already canceled, so the rest of
      // its events fall away here. A move to the same place gives no sample and leaves the phase
      // as it was.
      if (!t || e.position == t->position) return;
      // Deltas add up over the frame: moves from (10, 10) to (13, 10) and on to (15, 14) give two
      // samples and a delta of (5, 4).
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      t->phase = TouchPhase::Moved;
      Sample(e.id, TouchPhase::Moved, e.position);
      return;
    }
    case PointerAction::Up:
    case PointerAction::Cancel: {
      if (!t) return;
      // A cancel from ApplyFocus() carries no position, so the touch keeps its last one.
      if (action == PointerAction::Up) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = action == PointerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
      closedFingers_.insert(e.id);
      Sample(e.id, t->phase, t->position);
      return;
    }
  }
}

// Works on the four flags of one key or button. For down, up, down in one frame, the first is
// applied and the others wait; the next frame applies the up and puts the last down off once more.
void InputModule::ApplyButton(bool& held, bool& down, bool& up, bool& closed, const RawEvent& e,
                              std::vector<RawEvent>& later) {
  if (closed) {
    later.push_back(e);
    return;
  }
  // Returning before closed is set lets a real change still follow a repeat in this frame.
  if (e.down == held) return;  // a repeat, or a release of what is not held
  held = e.down;
  (e.down ? down : up) = true;
  closed = true;
}

void InputModule::ApplyFocus(const RawEvent& e, std::vector<RawEvent>& later) {
  if (!e.down) {
    // The fingers that are down are taken away; one that came down in this frame keeps its
    // Began and is cancelled in the next.
    std::vector<int> fingers;
    for (const Touch& t : touches_) fingers.push_back(t.fingerId);
    // A finger already lifted in this frame is closed, so its cancel waits too. It then finds no
    // touch and does nothing, unless a down waiting ahead of it has brought the finger back, which
    // it then cancels.
    for (int finger : fingers) {
      RawEvent cancel(RawEvent::Kind::Pointer);
      cancel.id = finger;
      cancel.action = PointerAction::Cancel;
      ApplyPointer(cancel, later);
    }
  }
  // Comes after the cancels, so focus callbacks that read the touches already see the canceled
  // phases.
  engine_->SetApplicationFocus(e.down);
}

}  // namespace engine

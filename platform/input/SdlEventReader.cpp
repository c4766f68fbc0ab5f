/*
 * Drains SDL's event queue and turns each event into calls on the input module, or into a quit
 * request on the engine. Poll feeds Translate, which picks the key, pointer or focus call and
 * converts positions to bottom-left screen pixels first. Two pieces of state outlive an event: the
 * map from SDL finger ids to small finger numbers, and whether the left mouse button is down. Both
 * are reset on focus loss, in step with the input module cancelling its fingers.
 */
#include "platform/input/SdlEventReader.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/input/Screen.h"

namespace engine {

namespace {

KeyCode KeyFor(SDL_Keycode sym) {
  // Relies on A to Z standing in order in KeyCode, as in SDL: SDLK_c is 2 past SDLK_a, so it gives
  // A + 2, which is C. The digits below need the same of Alpha0 to Alpha9.
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    default:
      return KeyCode::None;
  }
}

// Window coordinates (top-left origin, window points) to screen pixels (bottom-left origin, y up).
Vector2 WindowToScreen(Uint32 windowId, float x, float y) {
  int w = 0, h = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
  // The window's size can differ from the screen's. With a 640 x 360 window and a 1280 x 720
  // screen both scales are 2, so (100, 50) becomes (200, 620). An unknown window leaves the scale
  // at 1.
  const float sx = w > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(w) : 1.0f;
  const float sy = h > 0 ? static_cast<float>(Screen::height()) / static_cast<float>(h) : 1.0f;
  return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

// Touch coordinates are fractions of the window.
Vector2 TouchToScreen(float x, float y) {
  // On a 1280 x 720 screen, (0.5, 0.25) becomes (640, 540).
  return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

}  // namespace

void SdlEventReader::Poll(InputModule& input, Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event, input, engine);
}

// Returns the number the device finger already has, or gives it the lowest one from 1 up that
// neither the input module nor this map is using. Zero is left to the mouse.
int SdlEventReader::FingerFor(int64_t deviceFinger, InputModule& input) {
  auto it = fingers_.find(deviceFinger);
  if (it != fingers_.end()) return it->second;
  for (int n = 1;; ++n) {
    bool taken = input.FingerInUse(n);
    for (const auto& [device, ours] : fingers_) taken = taken || ours == n;
    if (!taken) return fingers_[deviceFinger] = n;
  }
}

void SdlEventReader::Translate(const SDL_Event& event, InputModule& input, Engine& engine) {
  using Action = InputModule::PointerAction;
  switch (event.type) {
    case SDL_QUIT:
      engine.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.PushFocus(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        input.PushFocus(false);  // cancels every finger
        fingers_.clear();
        mouseLeftDown_ = false;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Repeats of a held key are dropped, so holding it gives one press. Keys without a code are
      // pushed as None.
      if (event.key.repeat == 0) input.PushKey(KeyFor(event.key.keysym.sym), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;  // the touch itself comes as a finger
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const Vector2 p =
          WindowToScreen(event.button.windowID, static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.button.button == SDL_BUTTON_LEFT) {
        // A press while down, or a release after focus loss reset the flag, is ignored, which
        // keeps finger 0's downs and ups paired.
        if (down == mouseLeftDown_) break;
        mouseLeftDown_ = down;
        input.PushPointer(0, down ? Action::Down : Action::Up, p);
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        input.PushMouseButton(1, down);
      } else if (event.button.button == SDL_BUTTON_MIDDLE) {
        input.PushMouseButton(2, down);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      const Vector2 p =
          WindowToScreen(event.motion.windowID, static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      // With the button held the motion is a drag of finger 0; otherwise it just moves the mouse.
      if (mouseLeftDown_)
        input.PushPointer(0, Action::Move, p);
      else
        input.PushMouseMove(p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse comes as the mouse
      const Vector2 p = TouchToScreen(event.tfinger.x, event.tfinger.y);
      const int64_t device = static_cast<int64_t>(event.tfinger.fingerId);
      if (event.type == SDL_FINGERDOWN) {
        // A second down for a finger already mapped is ignored.
        if (fingers_.count(device)) break;
        input.PushPointer(FingerFor(device, input), Action::Down, p);
      } else {
        auto it = fingers_.find(device);
        if (it == fingers_.end()) break;  // came down before focus was lost, or never seen
        input.PushPointer(it->second, event.type == SDL_FINGERUP ? Action::Up : Action::Move, p);
        // Forgetting the finger frees its number for reuse once the input module has let go of it
        // too.
        if (event.type == SDL_FINGERUP) fingers_.erase(it);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace engine

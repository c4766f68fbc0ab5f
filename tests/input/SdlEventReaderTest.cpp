/*
 * Checks how SDL events become the engine's touches, mouse buttons, keys, focus and quit request.
 * The helpers push hand-built events into SDL's process-wide queue, the next Frame takes them in,
 * and the test then reads the static Input state. That state describes the latest frame, so a
 * phase such as Began or Ended must be checked before another frame runs. Several events pushed
 * before one Frame count as arriving together, which some tests rely on.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/Screen.h"

using namespace engine;

namespace {

// Real SDL events through SDL's own queue, with the dummy video driver (no display needed).
class SdlEventReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hint has to come before the video subsystem starts, because SDL picks its driver then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The queue outlives a single test, so leftovers, and events from the start of video itself,
    // are thrown away.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine.setHeadless(true);
    input = engine.AddModule<InputModule>();
    // The expected pixels in the tests are worked out from this size.
    Screen::SetSize(800, 600);
  }
  // SDL counts subsystem starts, so this pairs with the one in SetUp.
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downward.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    // SDL returns 1 when the event is queued, 0 when a filter drops it and a negative number on an
    // error.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Unlike fingers, the mouse is given in whole pixels from the top left corner.
  void MouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // Sets the key code but no scan code, so the reader has to go by the key code.
  void Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  Engine engine;
  InputModule* input = nullptr;
};

TEST_F(SdlEventReaderTest, TouchScreenFingersGetSmallNumbersAndScreenPixelsWithYUp) {
  // x is 0.25 * 800 = 200 and y is (1 - 0.25) * 600 = 450. SDL's id 9001 becomes 1, as 0 belongs
  // to the mouse.
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f);
  engine.Frame(0.1f);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 450));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(400, 0));

  // A lifted finger stays in the list for the frame in which it ends, so it is still touch 0
  // below.
  Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
  Finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f);
  engine.Frame(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  // Finger 2 went from y 0 to (1 - 0.5) * 600 = 300.
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, 300));

  // The lowest free number is used again.
  Finger(SDL_FINGERDOWN, 7, 0.0f, 0.0f);
  engine.Frame(0.1f);
  ASSERT_EQ(Input::touchCount(), 2);
  // Finger 2 is still down and now comes first in the list; the new finger follows it with the
  // freed number 1.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(SdlEventReaderTest, MouseLeftButtonIsFingerZero) {
  MouseMotion(50, 100);  // hover: no finger
  engine.Frame(0.1f);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), Vector2(50, 500));

  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 100);
  // The right button counts as mouse button 1 but makes no touch, hence a touch count of 1.
  MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 100);
  engine.Frame(0.1f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));

  MouseMotion(60, 100);
  MouseMotion(70, 100, SDL_TOUCH_MOUSEID);  // made up from a touch: not the mouse
  engine.Frame(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // x is 60 and not 70, so the second motion was ignored; y is 600 - 100 = 500.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 500));

  MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 100);
  engine.Frame(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The right button was not released, so it is still held.
  EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST_F(SdlEventReaderTest, EscapeIsTheBackKeyAndRepeatsAreNotPresses) {
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  engine.Frame(0.1f);
  EXPECT_TRUE(Input::GetBackKeyDown());
  // A repeat keeps the key held but is no new press.
  Key(SDL_KEYDOWN, SDLK_ESCAPE, 1);
  engine.Frame(0.1f);
  EXPECT_FALSE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  // The release and the back button's press arrive in one batch. The release shows in the first
  // frame and the press in the second, so neither is lost.
  Key(SDL_KEYUP, SDLK_ESCAPE);
  Key(SDL_KEYDOWN, SDLK_AC_BACK);  // a phone's back button
  engine.Frame(0.1f);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  engine.Frame(0.1f);
  EXPECT_TRUE(Input::GetBackKeyDown());

  Key(SDL_KEYDOWN, SDLK_LEFT);
  Key(SDL_KEYDOWN, SDLK_a);
  Key(SDL_KEYDOWN, SDLK_7);
  engine.Frame(0.1f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha7));
}

TEST_F(SdlEventReaderTest, WindowFocusIsApplicationFocusAndCloseQuits) {
  Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  engine.Frame(0.1f);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  engine.Frame(0.1f);
  EXPECT_FALSE(engine.applicationFocused());
  // Losing focus cancels the touch instead of ending it, so it does not read as a normal lift.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  Finger(SDL_FINGERUP, 5, 0.5f, 0.5f);  // its end after the cancel is dropped
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  engine.Frame(0.1f);
  EXPECT_TRUE(engine.applicationFocused());
  EXPECT_EQ(Input::touchCount(), 0);
  // The late finger up must leave no pointer event behind either.
  EXPECT_TRUE(Input::pointerEvents().empty());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  engine.Frame(0.1f);
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace

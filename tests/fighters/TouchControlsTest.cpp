// The touch controls: stick directions, the three live layouts, routing of touches to the sticks and
// the jump button, and what the fighter's input manager reads of them.
#include <gtest/gtest.h>

#include "fighters/ButtonController.h"
#include "fighters/DualJoystickTouchContoller.h"
#include "fighters/FightersRegistration.h"
#include "fighters/InputManager.h"
#include "fighters/InputSelector.h"
#include "fighters/JoystickLine.h"
#include "fighters/JoystickScaler.h"
#include "fighters/LeftJoystick.h"
#include "fighters/RightJoystick.h"
#include "fighters/TouchControls.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/input/InputModule.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace Brawler {
namespace {

using engine::InputModule;
using engine::Vector2;
using Managers::InputManager;

// Each test gets its own engine, a set of touch controls made from the template and a fighter that
// carries just an input manager. Tests push finger events in on one side and read the manager,
// sticks and button on the other. Positions are in pixels of a 1280 x 720 screen, with y growing
// upwards.
class TouchControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFighters();
    input = engine.AddModule<InputModule>();
    engine.AddModule<engine::UiModule>();
    controls = engine::Prefabs::Instantiate(TouchControls::kTemplateName);
    // A failed assertion here leaves SetUp and makes the test framework skip the test body, so the
    // null pointers below are never followed.
    ASSERT_NE(controls, nullptr);
    manager = engine::GameObject::Create("Fighter")->AddComponent<InputManager>();
    Frames(3);  // the selector applies the profile's layout two frames after it starts
    // These are borrowed pointers to parts of the instantiated controls. They are looked up once,
    // after the layout has settled, and stay the same when a test switches layout.
    dual = controls->GetComponent<DualJoystickTouchContoller>();
    selector = controls->GetComponent<InputSelector>();
    move = dual->leftJoystick.get();
    aim = dual->rightJoystick.get();
    jump = dual->jumpButton.get();
  }

  void Frames(int n) { engine.RunFrames(n, 1.0f / 60.0f); }
  Vector2 Centre(engine::Component* c) { return c->transform()->position(); }
  // Down, MoveTo and Up each queue one event and run exactly one frame, so its effect can be read
  // as soon as they return. That matters for the jump button, whose down state lasts a single
  // frame.
  void Down(int finger, Vector2 at) {
    input->PushPointer(finger, InputModule::PointerAction::Down, at);
    Frames(1);
  }
  void MoveTo(int finger, Vector2 at) {
    input->PushPointer(finger, InputModule::PointerAction::Move, at);
    Frames(1);
  }
  void Up(int finger, Vector2 at) {
    input->PushPointer(finger, InputModule::PointerAction::Up, at);
    Frames(1);
  }

  // The engine is held by value and a new fixture is built for each test, so a layout, dead zone
  // or held finger from one test cannot reach the next.
  engine::Engine engine;
  InputModule* input = nullptr;
  engine::GameObject* controls = nullptr;
  InputManager* manager = nullptr;
  DualJoystickTouchContoller* dual = nullptr;
  InputSelector* selector = nullptr;
  LeftJoystick* move = nullptr;
  RightJoystick* aim = nullptr;
  ButtonCon::ButtonController* jump = nullptr;
};

// The two sticks mirror each other: the move stick's centre is one inset from the left edge, the
// aim stick's one inset from the right edge at 1280.
TEST_F(TouchControlsTest, WithoutAProfileTheFixedLayoutIsApplied) {
  EXPECT_NEAR(Centre(move).x, TouchControls::kStickInset, 1e-3);
  EXPECT_NEAR(Centre(aim).x, 1280 - TouchControls::kStickInset, 1e-3);
  EXPECT_EQ(selector->inputType, InputType::fixedJoysticks);
  EXPECT_TRUE(jump->gameObject()->activeInHierarchy());
}

TEST_F(TouchControlsTest, TheControlsScaleWithTheScreenAsTheHeadUpDisplayDoes) {
  struct Case {
    Vector2 screen;
    float scale;  // the mean of the width and height ratios to 1280 x 720
  };
  auto* ui = engine::UiModule::Find();
  // The mean is the geometric one. For 2340 x 1080 the ratios are 1.828 and 1.5, their product is
  // 2.742 and its square root 1.656; the arithmetic mean, 1.664, would miss the tolerance of 1e-3.
  for (Case c : {Case{{2340, 1080}, 1.6560f}, Case{{1024, 768}, 0.9238f}, Case{{1280, 720}, 1.0f}}) {
    SCOPED_TRACE(c.screen.x);
    ui->SetScreenSize(c.screen);
    // Each pass ends in the stick-jump layout, which hides the jump button, so the fixed layout
    // has to be put back before the button can be touched again.
    selector->SetInput(InputType::fixedJoysticks);
    Frames(1);
    EXPECT_NEAR(TouchControls::ScaleFor(c.screen), c.scale, 1e-3);
    const float inset = TouchControls::kStickInset * c.scale, half = TouchControls::kStickSize / 2 * c.scale;
    EXPECT_NEAR(Centre(move).x, inset, 0.5f);
    EXPECT_NEAR(Centre(move).y, inset * 0.9f, 0.5f);
    EXPECT_NEAR(Centre(aim).x, c.screen.x - inset, 0.5f);
    EXPECT_NEAR(Centre(move).x, TouchControls::MoveStickAt(c.screen).x, 0.5f);
    EXPECT_NEAR(Centre(aim).y, TouchControls::AimStickAt(c.screen).y, 0.5f);
    // The jump button stands where its scaled place says and takes a touch there.
    const Vector2 jumpAt{c.screen.x - TouchControls::kJumpInsetX * c.scale, TouchControls::kJumpInsetY * c.scale};
    EXPECT_NEAR(Centre(jump).x, jumpAt.x, 0.5f);
    EXPECT_NEAR(Centre(jump).y, jumpAt.y, 0.5f);
    // The touch is 0.45 of the button's size above its centre, just inside the rim at 0.5. At
    // scale 1.656 that is 0.745 of the unscaled size, so a touch area that had not grown with the
    // screen would miss it.
    Down(5, jumpAt + Vector2{0, TouchControls::kJumpSize * 0.45f * c.scale});
    EXPECT_TRUE(jump->GetButton()) << "a touch near the scaled button's rim";
    Up(5, jumpAt);
    // A stick fixed in place takes a touch near its scaled rim and reads a push against its scaled size.
    selector->SetInput(InputType::joystJump);
    Frames(1);
    const Vector2 centre = Centre(move);
    Down(1, centre + Vector2{0.9f * half, 0});
    EXPECT_TRUE(move->IsHeld());
    // No move event is needed: a finger that lands off centre on a stick fixed in place is already
    // a push, here 0.9 of the half size.
    EXPECT_NEAR(manager->GetHorizontalMovement(), 0.9f, 1e-2);
    MoveTo(1, centre + Vector2{0.5f * half, 0});
    EXPECT_NEAR(manager->GetHorizontalMovement(), 0.5f, 1e-2);
    Up(1, centre);
  }
}

// SetInput replaces a layout that is not live, so inputType reads joystJump afterwards and not the
// value passed in. The jump button goes away because in this layout an upward push of the stick
// makes the jump.
TEST_F(TouchControlsTest, StoredLayoutsThatAreNotLiveActAsStickJump) {
  for (InputType stored : {InputType::moveAndShoot, InputType::joyAndButs, InputType::joystJump}) {
    selector->SetInput(stored);
    EXPECT_EQ(selector->inputType, InputType::joystJump);
    EXPECT_TRUE(move->joystickStaysInFixedPosition);
    EXPECT_FALSE(jump->gameObject()->activeInHierarchy());
  }
}

TEST_F(TouchControlsTest, DragGivesADirectionOfAtMostOne) {
  selector->SetInput(InputType::joystJump);  // fixed in place: the stick stays where it is
  const Vector2 c = Centre(move);
  const float half = TouchControls::kStickSize / 2;
  Down(1, c);
  EXPECT_NEAR(manager->GetJoystickMovement().magnitude(), 0, 1e-4);
  MoveTo(1, c + Vector2{half / 2, 0});
  EXPECT_NEAR(manager->GetHorizontalMovement(), 0.5f, 1e-3);
  EXPECT_TRUE(manager->MoveToTheRight());
  EXPECT_FALSE(manager->MoveToTheLeft());
  // The finger is about 4.2 half sizes away on the diagonal. The direction is kept and the length
  // cut to 1, so both axes read about -0.71.
  MoveTo(1, c + Vector2{-3 * half, -3 * half});
  EXPECT_NEAR(manager->GetJoystickMovement().magnitude(), 1, 1e-4);
  EXPECT_TRUE(manager->MoveToTheLeft());
  EXPECT_EQ(Centre(move).x, c.x) << "a fixed stick does not follow the finger";
  Up(1, c);
  // Release zeroes the movement the fighter reads, while GetInputDirNotReset still gives the last
  // direction, so the two must not be swapped for one another.
  EXPECT_EQ(manager->GetJoystickMovement().magnitude(), 0);
  EXPECT_NEAR(move->GetInputDirNotReset().magnitude(), 1, 1e-4) << "the last drag is kept after release";
}

TEST_F(TouchControlsTest, FloatingSticksComeDownUnderTheFingerAndGoHomeAfter) {
  selector->SetInput(InputType::floatJoysticks);
  const Vector2 home = Centre(move);
  // The point is left of the middle line at x = 640, so the touch belongs to the move stick. The
  // stick's centre jumps exactly to it, and the later push is measured from there.
  const Vector2 touch{400, 300};
  Down(2, touch);
  EXPECT_EQ(Centre(move).x, touch.x);
  EXPECT_EQ(Centre(move).y, touch.y);
  EXPECT_TRUE(move->bgImage->enabled());
  MoveTo(2, touch + Vector2{-60, 0});
  EXPECT_TRUE(manager->MoveToTheLeft());
  Up(2, touch);
  EXPECT_EQ(Centre(move).x, home.x);
  EXPECT_FALSE(move->bgImage->enabled()) << "floating sticks hide when not held";
}

// SetUp has left the fixed layout on. Despite its name the stick moves along when the finger
// passes the rim, unlike in the stick-jump layout, and the reading stays at 1.
TEST_F(TouchControlsTest, FixedLayoutSticksFollowAFingerBeyondTheRim) {
  const Vector2 home = Centre(move);
  Down(1, home);
  MoveTo(1, home + Vector2{300, 0});
  EXPECT_GT(Centre(move).x, home.x);
  EXPECT_NEAR(manager->GetHorizontalMovement(), 1, 1e-4);
}

// With the fixed layout an upward push never jumps, since the button does that. In the other two
// the push must rise above 0.4 and stay within 0.5 sideways: (0.5, 0.6) jumps, (0.55, 0.6) is too
// far aside and (0, 0.35) too low.
TEST_F(TouchControlsTest, JumpByLayout) {
  struct Case {
    InputType layout;
    Vector2 push;  // as a fraction of the stick's half size
    bool jumps;
  };
  for (Case c : {Case{InputType::fixedJoysticks, {0, 1}, false}, Case{InputType::floatJoysticks, {0, 1}, true},
                 Case{InputType::joystJump, {0, 1}, true}, Case{InputType::joystJump, {0.5f, 0.6f}, true},
                 Case{InputType::joystJump, {0.55f, 0.6f}, false}, Case{InputType::joystJump, {0, 0.35f}, false}}) {
    selector->SetInput(c.layout);
    const Vector2 centre = Centre(move);
    const float half = TouchControls::kStickSize / 2;
    // Landing on the stick's own centre leaves a floating stick where it was, so the same offset
    // gives the same push in all three layouts.
    Down(1, centre);
    MoveTo(1, centre + Vector2{c.push.x * half, c.push.y * half});
    EXPECT_EQ(manager->Jump(), c.jumps) << static_cast<int>(c.layout) << " push " << c.push.x << "," << c.push.y;
    Up(1, centre);
  }
}

TEST_F(TouchControlsTest, JumpButtonIsDownForOneFramePerPress) {
  const Vector2 at = Centre(jump);
  // The frames are stepped one by one here, because the first must see the press and the second,
  // with the finger still down, must not.
  input->PushPointer(5, InputModule::PointerAction::Down, at);
  engine.Frame(1.0f / 60.0f);
  EXPECT_TRUE(manager->Jump());
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(manager->Jump()) << "held, but down only once";
  EXPECT_TRUE(jump->GetButton());
  EXPECT_EQ(aim->IsHeld(), false) << "a touch on the jump button does not start the aim stick";
  Up(5, at);
  EXPECT_FALSE(jump->GetButton());
  // The helper runs just one frame, so the down state of the second press can still be read on the
  // next line.
  Down(5, at);
  EXPECT_TRUE(jump->GetButtonDown()) << "a new press is down again";
}

TEST_F(TouchControlsTest, AimStickHasADeadZoneButCountsAPress) {
  const Vector2 c = Centre(aim);
  // The dead zone is a fraction of the half size. A drag of 0.05 of the full size is 0.1, under
  // 0.2, and reads exactly zero; 0.25 of the full size is 0.5 and is passed on as it is, not
  // stretched to 0.375. The pressed state depends on the finger alone.
  aim->deadZone = 0.2f;
  Down(3, c);
  MoveTo(3, c + Vector2{TouchControls::kStickSize * 0.05f, 0});
  EXPECT_EQ(manager->GunJoystick().magnitude(), 0);
  EXPECT_TRUE(manager->GunJoystickPressed());
  MoveTo(3, c + Vector2{TouchControls::kStickSize * 0.25f, 0});
  EXPECT_NEAR(manager->GunJoystick().x, 0.5f, 1e-3);
  Up(3, c);
  EXPECT_FALSE(manager->GunJoystickPressed());
}

TEST_F(TouchControlsTest, TouchesOnTheMiddleLineOrAboveTheMoveStickHeightStartNoStick) {
  selector->SetInput(InputType::floatJoysticks);
  // 640 is exactly half of 1280, and a touch there goes to neither side.
  Down(1, {640, 200});
  EXPECT_FALSE(move->IsHeld());
  EXPECT_FALSE(aim->IsHeld());
  Up(1, {640, 200});
  // The limit is a fraction of the screen height: 0.5 puts it at 360, so the touch at 432 is
  // refused and the one at 288 accepted.
  dual->maxHeight = 0.5f;
  Down(2, {300, 0.6f * 720});
  EXPECT_FALSE(move->IsHeld());
  Up(2, {300, 0.6f * 720});
  Down(2, {300, 0.4f * 720});
  EXPECT_TRUE(move->IsHeld());
}

// Each stick follows the finger that started it. Finger 1 lands left of the middle line and finger
// 2 right of it, and both then move 80 pixels from where their floating stick came down.
TEST_F(TouchControlsTest, BothSticksAtOnce) {
  selector->SetInput(InputType::floatJoysticks);
  Down(1, {300, 250});
  Down(2, {1000, 250});
  MoveTo(1, {380, 250});
  MoveTo(2, {1000, 330});
  EXPECT_TRUE(manager->MoveToTheRight());
  EXPECT_GT(manager->GunJoystick().y, 0.5f);
  Up(1, {380, 250});
  EXPECT_EQ(manager->GetHorizontalMovement(), 0);
  EXPECT_GT(manager->GunJoystick().y, 0.5f) << "lifting one finger leaves the other stick held";
}

TEST_F(TouchControlsTest, DisabledControlsReadNeutral) {
  const Vector2 c = Centre(move);
  Down(1, c);
  MoveTo(1, c + Vector2{100, 100});
  // No frame runs between setting the flag and the asks, so it must take effect at once, even on a
  // stick that is already held.
  manager->disableControls = true;
  EXPECT_EQ(manager->GetJoystickMovement().magnitude(), 0);
  EXPECT_FALSE(manager->MoveToTheRight());
  EXPECT_FALSE(manager->Jump());
  EXPECT_FALSE(manager->GunJoystickPressed());
}

// The frame's value, sampled in one go, is what each single ask reads of the same sticks and button.
TEST_F(TouchControlsTest, TheFramesValueIsWhatTheSingleAsksRead) {
  struct Case {
    InputType layout;
    Vector2 push, aimPush;  // as fractions of the stick's half size
    bool pressJump, disabled, jumps;
  };
  const float half = TouchControls::kStickSize / 2;
  for (Case c : {Case{InputType::fixedJoysticks, {0.8f, 0}, {0, 0.8f}, false, false, false},
                 Case{InputType::fixedJoysticks, {-0.8f, 0.2f}, {0, 0}, true, false, true},
                 Case{InputType::floatJoysticks, {0, 1}, {0.6f, 0}, false, false, true},
                 Case{InputType::joystJump, {0.5f, 0.6f}, {0, 0}, false, false, true},
                 Case{InputType::joystJump, {-0.5f, 0.6f}, {0, 0.8f}, true, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "layout " << static_cast<int>(c.layout) << " push " << c.push.x << ","
                                      << c.push.y << " disabled " << c.disabled);
    selector->SetInput(c.layout);
    // The flag is set before the touches, so the frames they run already sample with it. In the
    // last case both the stick's push and the pressed button would ask for a jump, and disabling
    // must win.
    manager->disableControls = c.disabled;
    const Vector2 moveAt = Centre(move), aimAt = Centre(aim);
    Down(1, moveAt);
    MoveTo(1, moveAt + c.push * half);
    Down(2, aimAt);
    MoveTo(2, aimAt + c.aimPush * half);
    // The jump press comes last because its down state lasts one frame; another touch after it
    // would run a frame and lose it before Current is read.
    if (c.pressJump) Down(3, Centre(jump));
    const Managers::FighterInput value = manager->Current();
    EXPECT_EQ(value.move.x, manager->GetJoystickMovement().x);
    EXPECT_EQ(value.move.y, manager->GetJoystickMovement().y);
    EXPECT_EQ(value.left, manager->MoveToTheLeft());
    EXPECT_EQ(value.right, manager->MoveToTheRight());
    EXPECT_EQ(value.jump, manager->Jump());
    // Comparing with the table as well keeps the test from passing when both ways of asking are
    // wrong alike.
    EXPECT_EQ(value.jump, c.jumps);
    EXPECT_EQ(value.aim.x, manager->GunJoystick().x);
    EXPECT_EQ(value.aim.y, manager->GunJoystick().y);
    EXPECT_EQ(value.aimHeld, manager->GunJoystickPressed());
    manager->disableControls = false;
    if (c.pressJump) Up(3, Centre(jump));
    Up(2, aimAt);
    Up(1, moveAt);
  }
}

TEST_F(TouchControlsTest, AStepTakesOneValueAndAJumpBetweenStepsOnce) {
  // The jump is down for one frame, and no physics step comes for a few frames: it is kept.
  const Vector2 at = Centre(jump);
  input->PushPointer(5, InputModule::PointerAction::Down, at);
  Frames(3);
  Down(1, Centre(move));
  MoveTo(1, Centre(move) + Vector2{100, 0});
  // TakeStep hands over a jump remembered since the last step and clears it, while the direction
  // is simply that of the latest frame. A second call with no frame between therefore has no jump.
  const Managers::FighterInput step = manager->TakeStep();
  EXPECT_TRUE(step.jump) << "the press three frames ago";
  EXPECT_TRUE(step.right);
  EXPECT_FALSE(step.left);
  EXPECT_NEAR(step.move.x, manager->Current().move.x, 1e-6) << "the step's value is the frame's";
  EXPECT_GT(step.move.x, 0.5f);
  EXPECT_FALSE(manager->TakeStep().jump) << "one press, one jump";
}

TEST_F(TouchControlsTest, AFilledInValueDrivesTheFighterInsteadOfTheControls) {
  Managers::FighterInput driven;
  driven.move = {-1, 0};
  driven.left = true;
  driven.jump = true;
  driven.aim = {0, 1};
  // A filled-in value stays in force over the following frames, although the real sticks are
  // untouched, until Release is called. Its jump is the exception: one step takes it and later
  // frames do not bring it back.
  manager->Fill(driven);
  Frames(2);
  EXPECT_EQ(manager->Current().aim, (Vector2{0, 1}));
  Managers::FighterInput step = manager->TakeStep();
  EXPECT_TRUE(step.left);
  EXPECT_TRUE(step.jump);
  Frames(2);
  EXPECT_FALSE(manager->TakeStep().jump) << "a filled-in jump is one press";
  manager->Release();
  Frames(1);
  EXPECT_FALSE(manager->TakeStep().left) << "released: the untouched controls again";
}

TEST_F(TouchControlsTest, LineStretchesFromTheStickToItsKnobAndScalerSizesByTheScreen) {
  auto* line = engine::RectTransform::Create("Line", controls->transform());
  line->setSizeDelta({1, 8});
  auto* joystickLine = line->gameObject()->AddComponent<JoystickLine>();
  joystickLine->from = dynamic_cast<engine::RectTransform*>(move->transform());
  joystickLine->to = move->KnobRect();
  selector->SetInput(InputType::joystJump);
  const Vector2 c = Centre(move);
  Down(1, c);
  MoveTo(1, c + Vector2{60, 60});
  // The length is measured to where the knob really is, since the rim may hold it back from the
  // finger. The stick-jump layout keeps the stick in place, so the centre read before the touch
  // still holds.
  const float expected = Vector2::Distance(move->KnobRect()->position(), c);
  // Without a clear minimum, a knob that never moved would let a line of almost no length pass.
  ASSERT_GT(expected, 10);
  EXPECT_NEAR(line->sizeDelta().x, expected, 1e-2);
  EXPECT_NEAR(line->sizeDelta().y, 8, 1e-4);
  EXPECT_NEAR(line->rotation(), 45, 1e-2);

  auto* scaler = controls->AddComponent<JoystickScaler>();
  scaler->bigRects = {dynamic_cast<engine::RectTransform*>(move->transform())};
  scaler->handles = {move->KnobRect()};
  scaler->scale = 4;
  // With scale 4 on a screen 1280 wide the stick becomes 1280 / 4 = 320 across and its knob half
  // of that, 160.
  scaler->Scale();
  EXPECT_EQ(scaler->bigRects[0]->sizeDelta().x, 320);
  EXPECT_EQ(scaler->handles[0]->sizeDelta().y, 160);
}

// Just the sideways edge is inclusive: 0.5 either way still jumps and 0.51 does not, however high
// the push. The height must be more than 0.4, so 0.4 itself fails.
TEST(StickJump, BandIsInclusive) {
  EXPECT_TRUE(InputManager::StickJumps({0.5f, 0.41f}));
  EXPECT_TRUE(InputManager::StickJumps({-0.5f, 0.41f}));
  EXPECT_FALSE(InputManager::StickJumps({0.0f, 0.4f}));
  EXPECT_FALSE(InputManager::StickJumps({0.51f, 0.9f}));
}

}  // namespace
}  // namespace Brawler

// Pointer routing: the top-most interactable receiver gets the event, groups that do not block let it
// through, and the down / drag / up / click sequence follows the finger.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Toggle.h"

namespace engine::testing {
namespace {

/// Records every pointer event it receives, as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IInitializePotentialDragHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // The recorder only borrows the log, so several recorders in one test can share a vector and
  // their entries show how the events of different objects interleave.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Add("init"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData& e) override {
    Add("drag");
    // Only the latest delta is kept, so a test has to read it straight after the Move it is
    // interested in.
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  Vector2 lastDelta;

 private:
  // The prefix is the name of the object that holds the recorder, not of the graphic that was hit.
  // That is how a test can tell that an event was passed up to a parent.
  void Add(const char* what) { log_->push_back(gameObject()->name() + ":" + what); }
  std::vector<std::string>* log_;
};

// The event system is made in the constructor, before any canvas, and the tests feed it directly
// through ProcessPointer. The rectangles given in the comments below are on an 800 x 600 screen,
// whose centre is (400, 300).
class PointerTest : public UiTestScene {
 protected:
  PointerTest() { events = MakeEventSystem(); }

  // The Graphic gives the pointer something to hit; a Button alone has no area of its own here.
  // The first click listener records the name, which is captured by value because the lambda
  // outlives this call. Listeners that a test adds later come after it.
  Button* MakeButton(const std::string& name, Transform* parent, Vector2 size, Vector2 pos = {}) {
    RectTransform* rt = MakeRect(name, parent, size, pos);
    rt->gameObject()->AddComponent<Graphic>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }

  // No frame runs between the two phases, so everything a tap causes has to happen inside the
  // ProcessPointer calls. A test can check the result on the next line.
  void Tap(Vector2 at, int finger = 0) {
    events->ProcessPointer(finger, PointerPhase::Down, at);
    events->ProcessPointer(finger, PointerPhase::Up, at);
  }

  EventSystem* events;
  std::vector<std::string> clicks;
};

// Two buttons: "Back" covers the screen, "Front" (200 x 200 in the middle) is drawn over it.
struct RoutingCase {
  const char* name;
  // Runs after both buttons exist and before the frame that precedes the tap, so a case may move,
  // mask or disable them and still have the change laid out in time.
  std::function<void(PointerTest&, Button* front, Button* back)> setup;
  Vector2 tap;
  std::vector<std::string> expectedClicks;
};

class PointerRouting : public PointerTest, public ::testing::WithParamInterface<RoutingCase> {};

// Back is made first and Front second under the same canvas, and this sibling order alone puts
// Front on top. The click list is compared whole, so a tap that reached both buttons would fail as
// well as one that reached the wrong one.
TEST_P(PointerRouting, TopMostInteractableReceiverGetsTheClick) {
  const RoutingCase& c = GetParam();
  Canvas* canvas = MakeCanvas();
  Button* back = MakeButton("Back", canvas->transform(), {800, 600});
  Button* front = MakeButton("Front", canvas->transform(), {200, 200});
  c.setup(*this, front, back);
  Frames(1);
  Tap(c.tap);
  EXPECT_EQ(clicks, c.expectedClicks);
}

const Vector2 kMiddle{400, 300};

// Front covers 300..500 by 200..400, so the middle is over both buttons and (50, 50) is over Back
// alone. The expected lists separate two outcomes: an empty list means Front took the hit but did
// nothing with it, while "Back" means Front was left out of the hit test altogether. An inert
// button still covers what lies behind it; a hidden, clipped or non-blocking one does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerRouting,
    ::testing::Values(
        RoutingCase{"FrontIsOnTop", [](PointerTest&, Button*, Button*) {}, kMiddle, {"Front"}},
        RoutingCase{"OutsideTheFrontHitsTheBack", [](PointerTest&, Button*, Button*) {}, {50, 50}, {"Back"}},
        RoutingCase{"NonInteractableFrontIgnoresAndStillCovers",
                    [](PointerTest&, Button* f, Button*) { f->setInteractable(false); },
                    kMiddle,
                    {}},
        RoutingCase{"GroupThatDoesNotBlockLetsItThrough",
                    [](PointerTest&, Button* f, Button*) {
                      // Only the hit test is affected: the button itself stays interactable, yet
                      // the tap passes to Back.
                      f->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                    },
                    kMiddle,
                    {"Back"}},
        RoutingCase{"NonInteractableGroupMakesTheFrontInert",
                    [](PointerTest&, Button* f, Button*) {
                      // The reverse of blocksRaycasts: the graphic is still hit, so the tap stops
                      // at Front and neither button clicks.
                      f->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
                    },
                    kMiddle,
                    {}},
        RoutingCase{"GraphicThatIsNoRaycastTargetLetsItThrough",
                    [](PointerTest&, Button* f, Button*) { f->GetComponent<Graphic>()->setRaycastTarget(false); },
                    kMiddle,
                    {"Back"}},
        RoutingCase{"InactiveFrontLetsItThrough",
                    [](PointerTest&, Button* f, Button*) { f->gameObject()->SetActive(false); },
                    kMiddle,
                    {"Back"}},
        RoutingCase{"TransparentFrontStillCatches",
                    [](PointerTest&, Button* f, Button*) { f->GetComponent<Graphic>()->setColor(Color::clear()); },
                    kMiddle,
                    {"Front"}},
        RoutingCase{
            "FrontClippedAwayByAMask",
            [](PointerTest&, Button* f, Button*) {
              // The front now hangs in a small masked holder; the tap lands outside the mask.
              RectTransform* holder = UiTestScene::MakeRect("Holder", f->transform()->parent(), {50, 50}, {-200, 0});
              // The holder is centred on (200, 300) and covers 175..225 by 275..325, well away
              // from the tap at (400, 300).
              holder->gameObject()->AddComponent<RectMask2D>();
              // Front has to keep its place on the screen while changing parent. If it moved along
              // with the holder it would cover 100..300 across, the tap would miss it anyway, and
              // the case would pass without the mask doing anything.
              f->transform()->SetParent(holder, true);
            },
            kMiddle,
            {"Back"}},
        RoutingCase{"HigherCanvasWinsWhateverTheHierarchy",
                    [](PointerTest& t, Button*, Button* b) {
                      // The second argument puts this canvas above the one that holds Front. Back
                      // wins through that order alone, although it was the lower of the two
                      // buttons before the move.
                      Canvas* top = t.MakeCanvas("Overlay", 5);
                      b->transform()->SetParent(top->transform(), true);
                    },
                    kMiddle,
                    {"Back"}},
        RoutingCase{"CanvasWithoutRaycasterIsNotHit",
                    [](PointerTest& t, Button*, Button* b) {
                      Canvas* top = t.MakeCanvas("Fader", 5);
                      b->transform()->SetParent(top->transform(), true);
                      // Back is still drawn on the higher canvas, but without an enabled raycaster
                      // that canvas takes no part in the hit test, so Front on the lower canvas
                      // gets the click.
                      top->GetComponent<GraphicRaycaster>()->setEnabled(false);
                    },
                    kMiddle,
                    {"Front"}}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.name); });

// The knob has the graphic but no handler, the stick has the handler but no graphic. A hit on the
// knob therefore goes up the hierarchy until it meets the recorder, and the log carries the
// stick's name.
TEST_F(PointerTest, HandlerOnAParentReceivesEventsOfItsChildsGraphic) {
  std::vector<std::string> log;
  Canvas* canvas = MakeCanvas();
  RectTransform* stick = MakeRect("Stick", canvas->transform(), {200, 200});
  stick->gameObject()->AddComponent<Recorder>(&log);
  RectTransform* knob = MakeRect("Knob", stick, {50, 50});
  knob->gameObject()->AddComponent<Graphic>();
  Frames(1);
  Tap({400, 300});
  // "init" comes right after "down", before any movement, so a handler can prepare for a drag that
  // may never begin.
  EXPECT_EQ(log, (std::vector<std::string>{"Stick:down", "Stick:init", "Stick:up", "Stick:click"}));
  log.clear();
  // The knob covers 375..425 across and the stick 300..500, so x = 480 is inside the stick's
  // rectangle only.
  Tap({480, 300});  // on the stick's area but outside the knob: the stick has no graphic there
  EXPECT_TRUE(log.empty());
}

// The pad covers 250..550 in both directions. The first Move is 5 pixels from the press and logs
// nothing; the second is 20 pixels away, past the threshold, and logs "begin" and "drag" together.
TEST_F(PointerTest, DragSequenceFollowsTheFingerAndCancelsTheClick) {
  std::vector<std::string> log;
  Canvas* canvas = MakeCanvas();
  RectTransform* pad = MakeRect("Pad", canvas->transform(), {300, 300});
  pad->gameObject()->AddComponent<Graphic>();
  auto* rec = pad->gameObject()->AddComponent<Recorder>(&log);
  Frames(1);
  events->ProcessPointer(3, PointerPhase::Down, {400, 300});
  events->ProcessPointer(3, PointerPhase::Move, {405, 300});  // under the drag threshold
  events->ProcessPointer(3, PointerPhase::Move, {420, 300});
  // The delta counts from the previous Move, even though that one was below the threshold: 420 -
  // 405 = 15, not the 20 pixels from the press.
  EXPECT_EQ(rec->lastDelta, Vector2(15, 0));
  events->ProcessPointer(3, PointerPhase::Move, {600, 300});  // off the pad: the drag goes on
  events->ProcessPointer(3, PointerPhase::Up, {600, 300});
  // The two "drag" entries come from the Moves to 420 and 600. "up" comes before "end", and there
  // is no "click" once a drag has begun.
  EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:init", "Pad:begin", "Pad:drag", "Pad:drag", "Pad:up",
                                           "Pad:end"}));
}

TEST_F(PointerTest, ReleaseAwayFromTheButtonDoesNotClick) {
  Canvas* canvas = MakeCanvas();
  Button* b = MakeButton("Play", canvas->transform(), {100, 100});
  Frames(1);
  events->ProcessPointer(0, PointerPhase::Down, {400, 300});
  EXPECT_TRUE(b->IsPressed());
  // No Move is sent first, so the Up itself carries the new position. The button covers 350..450
  // by 250..350 and (100, 100) is outside it: the press ends, but no click follows.
  events->ProcessPointer(0, PointerPhase::Up, {100, 100});
  EXPECT_FALSE(b->IsPressed());
  EXPECT_TRUE(clicks.empty());
}

// Left covers 50..250 across and Right 550..750. The fingers' phases are interleaved on purpose,
// and the second finger leaves first, so press and drag state shared between pointer ids would
// show up as entries under the wrong name. Both fingers are released over their own stick and
// still no click is logged, because each of them was dragging.
TEST_F(PointerTest, TwoFingersHoldTwoReceiversAtOnce) {
  std::vector<std::string> log;
  Canvas* canvas = MakeCanvas();
  for (auto [name, x] : {std::pair{"Left", -250.0f}, std::pair{"Right", 250.0f}}) {
    RectTransform* stick = MakeRect(name, canvas->transform(), {200, 200}, {x, 0});
    stick->gameObject()->AddComponent<Graphic>();
    stick->gameObject()->AddComponent<Recorder>(&log);
  }
  Frames(1);
  events->ProcessPointer(1, PointerPhase::Down, {150, 300});
  events->ProcessPointer(2, PointerPhase::Down, {650, 300});
  events->ProcessPointer(1, PointerPhase::Move, {180, 330});
  events->ProcessPointer(2, PointerPhase::Move, {620, 270});
  events->ProcessPointer(2, PointerPhase::Up, {620, 270});
  events->ProcessPointer(1, PointerPhase::Up, {180, 330});
  EXPECT_EQ(log,
            (std::vector<std::string>{"Left:down", "Left:init", "Right:down", "Right:init", "Left:begin", "Left:drag",
                                      "Right:begin", "Right:drag", "Right:up", "Right:end", "Left:up", "Left:end"}));
}

// Switching the event system off ends the held press at once with an "up" and no click. The later
// Up of finger 0 must not add a second one, and the tap of finger 1 must leave no trace at all.
TEST_F(PointerTest, DisabledEventSystemIgnoresPointersAndReleasesTheHeldOnes) {
  std::vector<std::string> log;
  Canvas* canvas = MakeCanvas();
  RectTransform* pad = MakeRect("Pad", canvas->transform(), {300, 300});
  pad->gameObject()->AddComponent<Graphic>();
  pad->gameObject()->AddComponent<Recorder>(&log);
  Frames(1);
  events->ProcessPointer(0, PointerPhase::Down, {400, 300});
  events->setEnabled(false);  // input blocked while an advertisement shows
  events->ProcessPointer(0, PointerPhase::Up, {400, 300});
  Tap({400, 300}, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Pad:down", "Pad:init", "Pad:up"})) << "released without a click";
  // current() follows the enabled state: null while the only event system is off, and the same
  // object again once it is switched back on.
  EXPECT_EQ(EventSystem::current(), nullptr);
  events->setEnabled(true);
  EXPECT_EQ(EventSystem::current(), events);
  Tap({400, 300});
  // The log still holds the entries from before, so only the last one is checked: a full tap works
  // again after the interrupted press.
  EXPECT_EQ(log.back(), "Pad:click");
}

TEST_F(PointerTest, ClickListenersCanBeReplacedFromInsideAClick) {
  Canvas* canvas = MakeCanvas();
  Button* back = MakeButton("Back", canvas->transform(), {100, 100});
  // Drops the recording listener added by MakeButton, so that the listener count at the end covers
  // this test's own listeners only.
  back->onClick.RemoveAllListeners();
  std::vector<std::string> calls;
  back->onClick.AddListener([&] {
    calls.push_back("store back");
    // Replaces the listener list while that list is being called. The new listener must wait for
    // the next click: if it also ran in the current one, calls would hold three entries instead of
    // two.
    back->onClick.SetListener([&] { calls.push_back("ladder back"); });
  });
  Frames(1);
  Tap({400, 300});
  Tap({400, 300});
  EXPECT_EQ(calls, (std::vector<std::string>{"store back", "ladder back"}));
  EXPECT_EQ(back->onClick.listenerCount(), 1u);
}

// Timing is driven through the second argument of Frames, the length of each frame in seconds. The
// fade lasts 0.1, so one frame of 0.05 is half of it: from 1 towards 0.5 the tint stands at 0.75.
TEST_F(PointerTest, PressedAndDisabledTints) {
  Canvas* canvas = MakeCanvas();
  Button* b = MakeButton("Play", canvas->transform(), {100, 100});
  ColorBlock colors;
  colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  colors.disabledColor = Color(1, 1, 1, 0.25f);
  colors.fadeDuration = 0.1f;
  b->setColors(colors);
  Graphic* g = b->GetComponent<Graphic>();
  Frames(1);
  EXPECT_EQ(g->tint(), Color::white());
  events->ProcessPointer(0, PointerPhase::Down, {400, 300});
  Frames(1, 0.05f);
  EXPECT_EQ(g->tint(), Color(0.75f, 0.75f, 0.75f, 1)) << "half-way through the fade";
  Frames(1, 0.05f);
  EXPECT_EQ(g->tint(), colors.pressedColor);
  events->ProcessPointer(0, PointerPhase::Up, {400, 300});
  // Three frames of 0.05 make 0.15, longer than the fade, so the tint has arrived at its target
  // and can be compared exactly.
  Frames(3, 0.05f);
  EXPECT_EQ(g->tint(), Color::white());
  b->setInteractable(false);
  Frames(3, 0.05f);
  EXPECT_EQ(g->tint(), colors.disabledColor);
  // A group above that forbids interaction tints it the same way.
  b->setInteractable(true);
  canvas->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
  // The button's own flag is on again, so without the group the tint would have faded back to
  // white during these frames.
  Frames(3, 0.05f);
  EXPECT_EQ(g->tint(), colors.disabledColor);
}

// A selectable keeps the groups above it between frames: it still follows a group's flag set, a
// group switched off or destroyed, a forbidding group that ignores those above it, and a move under
// another parent.
TEST_F(PointerTest, ASelectableFollowsTheGroupsAboveItAsTheyChange) {
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect("Panel", canvas->transform(), {400, 400});
  RectTransform* other = MakeRect("Other", canvas->transform(), {400, 400});
  Button* b = MakeButton("Play", panel, {100, 100});
  Frames(1);
  // Asking once before any group exists matters: whatever the button keeps about the groups above
  // it is now an empty answer, which the group added next has to replace. No frame runs from here
  // on, so each change must be seen by the very next question.
  EXPECT_TRUE(b->IsInteractable());
  auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
  EXPECT_TRUE(b->IsInteractable()) << "a group that allows";
  group->interactable = false;
  EXPECT_FALSE(b->IsInteractable()) << "its flag, set after the group was found";
  group->setEnabled(false);
  EXPECT_TRUE(b->IsInteractable()) << "switched off";
  group->setEnabled(true);
  EXPECT_FALSE(b->IsInteractable());
  // The panel's group still forbids, but it is no longer an ancestor of the button. It is left
  // that way for the last step.
  b->transform()->SetParent(other);
  EXPECT_TRUE(b->IsInteractable()) << "moved out from under it";
  auto* forbidding = canvas->gameObject()->AddComponent<CanvasGroup>();
  forbidding->interactable = false;
  EXPECT_FALSE(b->IsInteractable()) << "a group higher up";
  auto* own = b->gameObject()->AddComponent<CanvasGroup>();
  // The button's own group allows interaction and ends the search there, so the forbidding group
  // on the canvas is not considered.
  own->ignoreParentGroups = true;
  EXPECT_TRUE(b->IsInteractable()) << "its own group ignores those above it";
  own->ignoreParentGroups = false;
  EXPECT_FALSE(b->IsInteractable());
  // The button's own group remains and allows, and nothing else forbids above "Other". An answer
  // that still relied on the destroyed group would be wrong here.
  Object::DestroyImmediate(forbidding);
  EXPECT_TRUE(b->IsInteractable()) << "the higher group destroyed";
  b->transform()->SetParent(panel);
  EXPECT_FALSE(b->IsInteractable()) << "back under the panel's group";
}

TEST_F(PointerTest, ToggleFlipsAndShowsItsCheckMark) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Sound", canvas->transform(), {100, 100});
  rt->gameObject()->AddComponent<Graphic>();
  RectTransform* check = MakeRect("Check", rt, {50, 50});
  auto* mark = check->gameObject()->AddComponent<Graphic>();
  // Keeps the check mark out of the hit test, so the tap in the middle lands on the toggle's own
  // graphic.
  mark->setRaycastTarget(false);
  auto* toggle = rt->gameObject()->AddComponent<Toggle>();
  toggle->setGraphic(mark);
  std::vector<bool> changes;
  toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Frames(1);
  // A toggle starts switched on, so its mark is visible before the first tap, which then switches
  // it off.
  EXPECT_EQ(mark->tint().a, 1.0f);
  Tap({400, 300});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(mark->tint().a, 0.0f);
  Tap({400, 300});
  toggle->SetIsOnWithoutNotify(false);
  // Two taps give false and then true. The silent change to false in between adds no third entry.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

// MakeButton's listener runs first and records "Close"; the second one then destroys the object
// whose click is still being delivered. The remaining steps of the tap, and the frame after it,
// have to cope with the button being gone.
TEST_F(PointerTest, DestroyingTheButtonInItsOwnClickIsSafe) {
  Canvas* canvas = MakeCanvas();
  Button* b = MakeButton("Close", canvas->transform(), {100, 100});
  // The pointer is captured by value and not used after the destruction, because the button that
  // owns this listener goes away during the call.
  b->onClick.AddListener([b] { Object::DestroyImmediate(b->gameObject()); });
  Frames(1);
  Tap({400, 300});
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Close"}));
  EXPECT_EQ(GameObject::Find("Close"), nullptr);
}

TEST_F(PointerTest, EventTriggerHandsPointerEventsToListeners) {
  Canvas* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Jump", canvas->transform(), {100, 100});
  rt->gameObject()->AddComponent<Graphic>();
  auto* trigger = rt->gameObject()->AddComponent<EventTrigger>();
  bool held = false;
  int downs = 0;
  trigger->AddListener(EventTrigger::EventType::PointerDown, [&](PointerEventData& e) {
    held = true;
    ++downs;
    EXPECT_EQ(e.pointerId, 4);
  });
  trigger->AddListener(EventTrigger::EventType::PointerUp, [&](PointerEventData&) { held = false; });
  Frames(1);
  events->ProcessPointer(4, PointerPhase::Down, {400, 300});
  EXPECT_TRUE(held);
  // The button covers 350..450 across, so x = 700 is far outside. The Up still goes to the object
  // that took the Down, which is what lets a hold-to-act control let go reliably.
  events->ProcessPointer(4, PointerPhase::Up, {700, 300});
  EXPECT_FALSE(held) << "released wherever the finger leaves";
  EXPECT_EQ(downs, 1);
}

}  // namespace
}  // namespace engine::testing

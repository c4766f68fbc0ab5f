// Animators: triggers and booleans move between states, clips key transforms, colours, sprites
// and active flags, events call their messages, cross-fades blend, and Play poses at a time.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {
namespace {

// Steps the engine in fixed 0.02 s frames, 50 to a second, and checks what an animator has done to
// a small object tree. The controller comes from JSON text; some tests parse that text, alter one
// entry and load the result in place of the fixture's controller. Parameters set by a test take
// effect at the next frame, while Play and Rebind change the pose at once. Results are read from
// the transforms, the sprite, the state info and a counter raised by the clip's event.
constexpr float kDt = 0.02f;

// A chest: "Idle" loops a bob of its lid; the trigger "open" (from any state) plays "Open",
// which turns the lid, fades the body's colour, swaps its sprite and calls "OnOpened" at 0.5 s;
// "Open" goes back to "Idle" once it has ended and "closed" is set.
const char* kChest = R"({
  "name": "Chest",
  "parameters": [ { "name": "open", "type": 3 }, { "name": "closed", "type": 2 }, { "name": "level", "type": 1 },
                  { "name": "speed", "type": 0, "defaultValue": 0.5 } ],
  "clips": [
    { "name": "Idle", "loop": true, "length": 1,
      "curves": [ { "path": "Lid", "property": "position.y", "keys": [[0, 0], [0.5, 1], [1, 0]] } ] },
    { "name": "Open", "length": 1,
      "curves": [ { "path": "Lid", "property": "rotation", "keys": [[0, 0], [1, 90]] },
                  { "path": "", "component": "SpriteRenderer", "property": "color.a", "keys": [[0, 1], [1, 0]] } ],
      "texts": [ { "path": "", "property": "sprite", "keys": [ { "time": 0, "value": "sprites/closed.png" },
                                                               { "time": 0.5, "value": "sprites/open.png" } ] } ],
      "events": [ { "time": 0.5, "functionName": "OnOpened" } ] },
    { "name": "Big", "curves": [ { "path": "", "property": "scale.x", "keys": [[0, 2]] } ] }
  ],
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [ { "name": "Idle", "clip": "Idle", "tag": "calm" }, { "name": "Open", "clip": "Open" },
                { "name": "Big", "clip": "Big" } ],
    "transitions": [
      { "from": "Any", "to": "Open", "conditions": [ { "parameter": "open", "mode": 0 } ] },
      { "from": "Open", "to": "Idle", "hasExitTime": true, "exitTime": 1,
        "conditions": [ { "parameter": "closed", "mode": 0 } ] },
      { "from": "Idle", "to": "Big", "conditions": [ { "parameter": "level", "mode": 2, "threshold": 2 } ] } ] } ]
})";

// Builds the chest the JSON describes: the curves find the lid by its object name "Lid", and an
// empty path means the root itself.
class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    root = GameObject::Create("Chest");
    lid = GameObject::Create("Lid", root->transform());
    sprite = root->AddComponent<SpriteRenderer>(SpriteShape::Rectangle);
    // The sprite is set before the controller because the values found at binding are the ones
    // restored later; going back to Idle must show the closed sprite again.
    sprite->setSpriteName("sprites/closed.png");
    // A bare component on the animator's own object is enough to receive the clip's events by
    // message name.
    listener = root->AddComponent<Component>();
    listener->RegisterMessage("OnOpened", [this] { ++opened; });
    animator = root->AddComponent<Animator>();
    controller = AnimatorController::FromJsonText(kChest, "test");
    // A constructor cannot use the ASSERT macros, since they return from the function, so a failed
    // load is only recorded here.
    EXPECT_NE(controller, nullptr);
    animator->setRuntimeAnimatorController(controller);
  }
  // Looks at the current state of layer 0 only; during a cross-fade the state being entered is
  // read through GetNextAnimatorStateInfo.
  bool InState(const char* name) { return animator->GetCurrentAnimatorStateInfo(0).IsName(name); }

  // Declared first, so it exists before the other members and is destroyed after them.
  Engine engine;
  GameObject* root = nullptr;
  GameObject* lid = nullptr;
  SpriteRenderer* sprite = nullptr;
  Component* listener = nullptr;
  Animator* animator = nullptr;
  std::shared_ptr<AnimatorController> controller;
  int opened = 0;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLoopsItsClip) {
  EXPECT_TRUE(InState("Idle"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("calm"));
  engine.RunFrames(25, kDt);  // 0.5 s: top of the bob
  EXPECT_NEAR(lid->transform()->localPosition().y, 1.0f, 0.02f);
  engine.RunFrames(50, kDt);  // 1.5 s
  EXPECT_NEAR(lid->transform()->localPosition().y, 1.0f, 0.02f);
  // Normalized time keeps the finished loops in its whole part: 75 frames are 1.5 s of a 1 s clip,
  // so it reads 1.5 and not 0.5.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 0.01f);
}

TEST_F(AnimatorTest, TriggerChangesStateKeysPropertiesAndFiresTheEventOnce) {
  // Lets the bob lift the lid off zero first, otherwise the return to 0 after the change of state
  // would prove nothing.
  engine.RunFrames(5, kDt);
  animator->SetTrigger("open");
  engine.Frame(kDt);
  EXPECT_TRUE(InState("Open"));
  EXPECT_FALSE(animator->GetBool("open"));                       // the trigger was used up
  EXPECT_NEAR(lid->transform()->localPosition().y, 0.0f, 1e-5);  // back to its value at binding
  // The frame that took the transition counts as time 0 of Open, so 24 more stop one frame short
  // of the event at 0.5 s.
  engine.RunFrames(24, kDt);                                     // 0.48 s into Open
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(sprite->spriteName(), "sprites/closed.png");
  engine.RunFrames(2, kDt);  // past 0.5 s
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(sprite->spriteName(), "sprites/open.png");
  // The clip is now at 0.52 s, where a straight line gives 46.8 degrees and an alpha of 0.48,
  // hence the tolerances.
  EXPECT_NEAR(lid->transform()->localRotation(), 45.0f, 2.5f);
  EXPECT_NEAR(sprite->color().a, 0.5f, 0.03f);
  engine.RunFrames(60, kDt);  // ended, holds its last pose; no second event
  EXPECT_EQ(opened, 1);
  EXPECT_NEAR(lid->transform()->localRotation(), 90.0f, 1e-4);
  EXPECT_TRUE(InState("Open"));  // "closed" is not set yet
  // The way back needs both the exit time and the boolean. The exit time has long passed, so
  // setting the boolean is enough for the very next frame.
  animator->SetBool("closed", true);
  engine.Frame(kDt);
  EXPECT_TRUE(InState("Idle"));
  EXPECT_NEAR(lid->transform()->localRotation(), 0.0f, 1e-4);  // not keyed by Idle: its default
  EXPECT_EQ(sprite->spriteName(), "sprites/closed.png");
}

TEST_F(AnimatorTest, IntegerConditionsCompareWithTheThreshold) {
  // A level equal to the threshold of 2 must not pass; only 3 does, so the comparison is strictly
  // greater.
  animator->SetInteger("level", 2);
  engine.Frame(kDt);
  EXPECT_TRUE(InState("Idle"));
  animator->SetInteger("level", 3);
  engine.Frame(kDt);
  EXPECT_TRUE(InState("Big"));
  EXPECT_NEAR(root->transform()->localScale().x, 2.0f, 1e-5);
  // Unlike a trigger, an integer is not used up by the transition it allowed.
  EXPECT_EQ(animator->GetInteger("level"), 3);
  EXPECT_NEAR(animator->GetFloat("speed"), 0.5f, 1e-6);
}

TEST_F(AnimatorTest, PlayPosesAClipAtANormalizedTimeAtOnce) {
  // No frame runs before the checks, so Play itself must apply the pose: half of the 90 degree
  // turn.
  animator->Play("Open", 0, 0.5f);
  EXPECT_TRUE(InState("Open"));
  EXPECT_NEAR(lid->transform()->localRotation(), 45.0f, 1e-3);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
  EXPECT_EQ(opened, 0);    // posing calls no events
  animator->Play("Open");  // already playing: it goes on
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5);
  // An explicit time restarts the state even though it is already playing, where the call without
  // one left it at 0.5.
  animator->Play("Open", 0, 0.0f);
  EXPECT_NEAR(lid->transform()->localRotation(), 0.0f, 1e-3);
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStates) {
  auto json = nlohmann::ordered_json::parse(kChest);
  // Transition 0 is the one from any state to Open. The fixture's text gives it no duration, so
  // elsewhere it switches within a single frame; 0.2 s spreads it over ten.
  json["layers"][0]["transitions"][0]["duration"] = 0.2;
  auto fading = AnimatorController::FromJsonText(json.dump(), "fade");
  ASSERT_NE(fading, nullptr);
  animator->setRuntimeAnimatorController(fading);
  animator->Play("Big", 0, 0.0f);
  EXPECT_NEAR(root->transform()->localScale().x, 2.0f, 1e-5);
  animator->SetTrigger("open");
  engine.Frame(kDt);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Open"));
  engine.RunFrames(5, kDt);  // half way through the fade
  // Big holds the scale at 2 and Open does not key it, so the blend heads for the default of 1.
  // Five of ten frames give 1.5; one frame more would give 1.4 and miss the tolerance.
  EXPECT_NEAR(root->transform()->localScale().x, 1.5f, 0.06f);
  engine.RunFrames(10, kDt);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(InState("Open"));
  EXPECT_NEAR(root->transform()->localScale().x, 1.0f, 1e-5);
}

TEST_F(AnimatorTest, SpeedAndUpdateModes) {
  animator->setSpeed(2.0f);
  engine.RunFrames(10, kDt);
  // Ten frames are 0.2 s, doubled by the speed to 0.4 of the 1 s clip.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-3);
  animator->setSpeed(1.0f);
  Time::SetTimeScale(0.0f);
  engine.RunFrames(10, kDt);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-3);  // paused with the game
  // Unscaled time ignores the stopped clock, so ten frames at speed 1 add 0.2 to the 0.4 held
  // during the pause.
  animator->setUpdateMode(AnimatorUpdateMode::UnscaledTime);
  engine.RunFrames(10, kDt);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-3);  // menus still move
  // The time scale is set through a static call and not on the fixture, so it is put back to
  // normal here.
  Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, RebindPutsPropertiesParametersAndStatesBack) {
  animator->SetTrigger("open");
  // Runs well into Open, past the middle of the clip, so the lid is turned and the body faded and
  // Rebind has something to undo.
  engine.RunFrames(30, kDt);
  animator->SetBool("closed", true);
  animator->Rebind();
  // Checked without another frame: Rebind restores the state, the parameters and the keyed values
  // immediately.
  EXPECT_TRUE(InState("Idle"));
  EXPECT_FALSE(animator->GetBool("closed"));
  EXPECT_NEAR(lid->transform()->localRotation(), 0.0f, 1e-5);
  EXPECT_NEAR(sprite->color().a, 1.0f, 1e-5);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
  LogCapture log;
  animator->SetTrigger("nope");
  animator->SetTrigger("nope");
  animator->SetBool("open", true);  // a trigger, not a boolean
  animator->Play("Missing");
  engine.Frame(kDt);
  EXPECT_TRUE(InState("Idle"));
  // The repeated trigger name counts once, the call of the wrong type once and the missing state
  // once. The trigger was not set by the boolean call either, or the chest would have left Idle.
  EXPECT_EQ(log.count(), 3);
}

TEST_F(AnimatorTest, BrokenControllersAreRefusedOrTrimmedWithALogLine) {
  LogCapture log;
  // Text that does not parse and layers that are not a list leave nothing to build, so both give
  // null, while the smaller mistakes below only cost the entries they touch.
  EXPECT_EQ(AnimatorController::FromJsonText("{ not json", "bad"), nullptr);
  EXPECT_EQ(AnimatorController::FromJsonText(R"({"layers": 5})", "bad"), nullptr);
  auto trimmed = AnimatorController::FromJsonText(R"({
    "parameters": [ { "name": "go", "type": 3 } ],
    "layers": [ { "defaultState": "Nowhere", "states": [ { "name": "A", "clip": "Missing" }, { "name": "B" } ],
                  "transitions": [ { "from": "A", "to": "C", "conditions": [ { "parameter": "go" } ] },
                                   { "from": "A", "to": "B", "conditions": [ { "parameter": "unknown" } ] } ] } ] })",
                                                  "trim");
  ASSERT_NE(trimmed, nullptr);
  // One transition leads to a state that is not defined and the other tests a parameter that is
  // not declared, so both are dropped.
  EXPECT_TRUE(trimmed->layers[0].transitions.empty());
  EXPECT_TRUE(trimmed->layers[0].states[0].clip.empty());
  EXPECT_GE(log.count(), 5);
  animator->setRuntimeAnimatorController(trimmed);
  animator->SetTrigger("go");
  engine.RunFrames(3, kDt);
  // The default state named does not exist, so the first state in the list takes its place, and
  // with no transitions left the trigger cannot move it.
  EXPECT_TRUE(InState("A"));
}

TEST_F(AnimatorTest, AnimationEventsOfLoopsFireEveryCycleAndEventsAtZeroOnEntry) {
  auto json = nlohmann::ordered_json::parse(kChest);
  json["clips"][0]["events"] = nlohmann::ordered_json::parse(R"([ { "time": 0, "functionName": "Tick" } ])");
  animator->setRuntimeAnimatorController(AnimatorController::FromJsonText(json.dump(), "ticks"));
  int ticks = 0;
  // Registering after the controller is set is still in time, because the event at time 0 is
  // called during the first frame and not while the controller is being set.
  listener->RegisterMessage("Tick", [&] { ++ticks; });
  engine.Frame(kDt);
  EXPECT_EQ(ticks, 1);
  engine.RunFrames(100, kDt);  // two more cycles
  // One call on entry and one at each wrap: 101 frames reach 2.02 s, which passes 1 s and 2 s.
  EXPECT_EQ(ticks, 3);
}

TEST(AnimatorHashTest, SameTextSameHashOthersDiffer) {
  EXPECT_EQ(Animator::StringToHash("Jump"), Animator::StringToHash("Jump"));
  // The hash must tell upper from lower case, as the names differ in nothing else.
  EXPECT_NE(Animator::StringToHash("Jump"), Animator::StringToHash("jump"));
  EXPECT_NE(Animator::StringToHash("win"), Animator::StringToHash("lose"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(AnimatorTest, OutlandishSpeedsStayFinite) {
  auto json = nlohmann::ordered_json::parse(kChest);
  // Close to the greatest float, about 3.4e38. A single 0.02 s step then spans some 6e36 loops of
  // the 1 s clip, so calling the event for every loop passed would never finish.
  json["layers"][0]["states"][0]["speed"] = 3e38;
  json["clips"][0]["events"] = nlohmann::ordered_json::parse(R"([ { "time": 0.5, "functionName": "OnOpened" } ])");
  animator->setRuntimeAnimatorController(AnimatorController::FromJsonText(json.dump(), "fast"));
  engine.RunFrames(5, kDt);
  EXPECT_TRUE(std::isfinite(animator->GetCurrentAnimatorStateInfo(0).normalizedTime));
  EXPECT_LE(opened, 101);  // one event per loop, at most a bounded number of loops per step
  // The pose is checked too, because a time that is not finite would spread through the curve into
  // the lid's position.
  EXPECT_TRUE(std::isfinite(lid->transform()->localPosition().y));
}

}  // namespace
}  // namespace engine

/*
 * Feeds scripted or pushed input to the input module, steps the engine frame by frame and compares
 * what was seen with exact text. Play hands a parsed script to the module, which releases each
 * event once the frames reach its time. Small components note in their Update what the static
 * Input calls show, and the tests read those notes afterwards. They must be created before the
 * first frame they are to record, as one entry stands for one frame in the touch journal.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/input/Screen.h"

using namespace engine;

namespace {

// Default stream formatting prints whole floats without decimals, such as "100,100"; the expected
// texts depend on it.
std::string Text(Vector2 v) {
  std::ostringstream s;
  s << v.x << "," << v.y;
  return s.str();
}

// Writes, in each Update, what it sees of the touches and the pointer samples.
class TouchJournal : public Component {
 public:
  // Touches come first, one per finger with its state for the frame, then "|", then each single
  // pointer event. A frame without input still writes "|", so the index in `frames` is the frame's
  // place in the run.
  void Update() override {
    std::string line;
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      line += "f" + std::to_string(t.fingerId) + " " + TouchPhaseName(t.phase) + " " + Text(t.position);
      // A zero delta is left out, so "d" in an expected text means that the finger really moved in
      // that frame.
      if (t.deltaPosition != Vector2::zero()) line += " d" + Text(t.deltaPosition);
      line += "; ";
    }
    line += "|";
    for (const PointerSample& s : Input::pointerEvents())
      line += " s" + std::to_string(s.fingerId) + " " + TouchPhaseName(s.phase) + " " + Text(s.position);
    frames.push_back(line);
  }
  std::vector<std::string> frames;
};

class InputModuleTest : public ::testing::Test {
 protected:
  InputModuleTest() {
    engine.setHeadless(true);
    input = engine.AddModule<InputModule>();
    Screen::SetSize(800, 600);
  }
  // On a script that does not parse, the ASSERT fails the test but returns only from Play; the
  // test's body goes on without the script.
  void Play(const char* text) {
    std::string error;
    auto script = InputScript::Parse(text, &error);
    ASSERT_TRUE(script) << error;
    input->PlayScript(std::move(*script));
  }
  TouchJournal* Journal() { return GameObject::Create("Journal")->AddComponent<TouchJournal>(); }

  Engine engine;
  InputModule* input = nullptr;
};

using Frames = std::vector<std::string>;

TEST_F(InputModuleTest, ScriptOfSeveralFingersGivesTouchesAndSamplesInOrder) {
  Play(R"([
      {"t": 0.0,  "type": "down", "finger": 1, "x": 100, "y": 100},
      {"t": 0.0,  "type": "down", "finger": 2, "x": 500, "y": 300},
      {"t": 0.1,  "type": "move", "finger": 1, "x": 110, "y": 100},
      {"t": 0.1,  "type": "move", "finger": 1, "x": 120, "y": 105},
      {"t": 0.2,  "type": "up",   "finger": 2, "x": 500, "y": 310},
      {"t": 0.3,  "type": "up",   "finger": 1, "x": 120, "y": 105}])");
  TouchJournal* journal = Journal();
  // Frames end at 0.05, 0.10, 0.15 s and so on, so the moves at 0.1 land in the second. Both
  // become one touch change, from 100,100 to 120,105 (d20,5), while the samples keep each move.
  // The lift at 0.2 falls in the fourth frame and carries its own last step, d0,10.
  engine.RunFrames(7, 0.05f);
  EXPECT_EQ(journal->frames, (Frames{
                                 "f1 Began 100,100; f2 Began 500,300; | s1 Began 100,100 s2 Began 500,300",
                                 "f1 Moved 120,105 d20,5; f2 Stationary 500,300; | s1 Moved 110,100 s1 Moved 120,105",
                                 "f1 Stationary 120,105; f2 Stationary 500,300; |",
                                 "f1 Stationary 120,105; f2 Ended 500,310 d0,10; | s2 Ended 500,310",
                                 "f1 Stationary 120,105; |",
                                 "f1 Ended 120,105; | s1 Ended 120,105",
                                 "|",
                             }));
}

TEST_F(InputModuleTest, QuickTapIsBeganInOneFrameAndEndedInTheNext) {
  // Down, move and up all within one frame: nothing is lost, and the finger keeps one change per
  // frame. Finger 0 is the mouse: its button follows.
  Play(R"([
      {"t": 0.01, "type": "down", "finger": 0, "x": 10, "y": 20},
      {"t": 0.02, "type": "move", "finger": 0, "x": 15, "y": 20},
      {"t": 0.03, "type": "up",   "finger": 0, "x": 15, "y": 25},
      {"t": 0.04, "type": "down", "finger": 0, "x": 30, "y": 30},
      {"t": 0.04, "type": "up",   "finger": 0, "x": 30, "y": 30}])");
  TouchJournal* journal = Journal();
  std::vector<std::string> buttons;
  // All five events are due in the first 0.1 s frame but are spread over four: down, then move and
  // up together, then the second down, then its up. Samples wait along with their touch, so the
  // first frame lists only the press.
  for (int i = 0; i < 5; ++i) {
    engine.Frame(0.1f);
    // The frame of a press is both "down" and "held"; the frame of a release is "up" and no longer
    // "held". The position stays at 30,30 after the finger has gone.
    buttons.push_back(std::string(Input::GetMouseButtonDown(0) ? "down " : "") +
                      (Input::GetMouseButton(0) ? "held " : "") + (Input::GetMouseButtonUp(0) ? "up " : "") +
                      Text(Input::mousePosition()));
  }
  EXPECT_EQ(journal->frames, (Frames{
                                 "f0 Began 10,20; | s0 Began 10,20",
                                 "f0 Ended 15,25 d5,5; | s0 Moved 15,20 s0 Ended 15,25",
                                 "f0 Began 30,30; | s0 Began 30,30",
                                 "f0 Ended 30,30; | s0 Ended 30,30",
                                 "|",
                             }));
  EXPECT_EQ(buttons, (Frames{"down held 10,20", "up 15,25", "down held 30,30", "up 30,30", "30,30"}));
}

TEST_F(InputModuleTest, ScriptTimesCountFromWhenItStarts) {
  engine.RunFrames(10, 0.1f);  // a second of unscaled time before the script
  Time::SetTimeScale(0.0f);    // a paused game still gets its input
  Play(R"([{"t": 0.25, "type": "down", "finger": 4, "x": 1, "y": 2}])");
  // Two frames reach 0.2 s of script time, short of 0.25, and the third reaches 0.3. Were the
  // second before Play counted, the finger would already be down in the first of them.
  engine.RunFrames(2, 0.1f);
  EXPECT_EQ(Input::touchCount(), 0);
  engine.Frame(0.1f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // An index past the last touch gives a touch with finger id -1.
  EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
}

// Every reader in the frame sees the back key; no frame after sees it again.
class BackKeyReader : public Component {
 public:
  void Update() override {
    // Notes the frame's number, so a press seen twice would show as two entries.
    if (Input::GetBackKeyDown()) frames.push_back(Time::frameCount());
  }
  std::vector<long> frames;
};

TEST_F(InputModuleTest, BackKeyPressIsSeenOnceByEveryReader) {
  Play(R"([{"t": 0.3, "type": "back"}])");
  auto* first = GameObject::Create("A")->AddComponent<BackKeyReader>();
  auto* second = GameObject::Create("B")->AddComponent<BackKeyReader>();
  // The press at 0.3 s comes in frame 3. Both readers note it, so reading the key does not use it
  // up for the next reader.
  engine.RunFrames(10, 0.1f);
  EXPECT_EQ(first->frames, std::vector<long>{3});
  EXPECT_EQ(second->frames, std::vector<long>{3});
  // The back press leaves no Escape key held down.
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

TEST_F(InputModuleTest, KeyPressedAndReleasedInOneFrameIsDownThenUp) {
  // Three changes wait before the first frame. The key takes one per frame, giving down, up and
  // down again, and then simply stays held.
  input->PushKey(KeyCode::Space, true);
  input->PushKey(KeyCode::Space, false);
  input->PushKey(KeyCode::Space, true);
  std::vector<std::string> seen;
  for (int i = 0; i < 4; ++i) {
    engine.Frame(0.1f);
    // "down " and "held " end in a space but "up" does not; the expected texts must match this.
    seen.push_back(std::string(Input::GetKeyDown(KeyCode::Space) ? "down " : "") +
                   (Input::GetKey(KeyCode::Space) ? "held " : "") + (Input::GetKeyUp(KeyCode::Space) ? "up" : ""));
  }
  EXPECT_EQ(seen, (Frames{"down held ", "up", "down held ", "held "}));
}

// Both callbacks write to one list, so that their order can be checked as well: focus first, then
// pause, in both directions.
class FocusJournal : public Component {
 public:
  void OnApplicationFocus(bool focus) override { lines.push_back(std::string("focus ") + (focus ? "on" : "off")); }
  void OnApplicationPause(bool paused) override { lines.push_back(std::string("pause ") + (paused ? "on" : "off")); }
  std::vector<std::string> lines;
};

TEST_F(InputModuleTest, FocusChangesReachComponentsAndCancelFingers) {
  Play(R"([
      {"t": 0.0, "type": "down", "finger": 1, "x": 10, "y": 10},
      {"t": 0.2, "type": "focus", "value": false},
      {"t": 0.4, "type": "focus", "value": true}])");
  auto* focus = GameObject::Create("Focus")->AddComponent<FocusJournal>();
  TouchJournal* journal = Journal();
  engine.Frame(0.1f);
  // The focus the application starts with is not reported; only a change is.
  EXPECT_TRUE(focus->lines.empty());
  EXPECT_TRUE(engine.applicationFocused());
  engine.Frame(0.1f);
  EXPECT_EQ(focus->lines, (Frames{"focus off", "pause on"}));
  EXPECT_FALSE(Application::isFocused());
  // The finger was never lifted in the script: losing the focus cancels it where it last was, and
  // a sample is written for that too.
  EXPECT_EQ(journal->frames.back(), "f1 Canceled 10,10; | s1 Canceled 10,10");
  engine.RunFrames(2, 0.1f);
  EXPECT_EQ(focus->lines, (Frames{"focus off", "pause on", "focus on", "pause off"}));
  // Regaining the focus does not bring the cancelled finger back.
  EXPECT_EQ(journal->frames.back(), "|");
}

TEST_F(InputModuleTest, FocusLossInTheFrameAFingerBeganCancelsItNextFrame) {
  Play(R"([
      {"t": 0.0, "type": "down", "finger": 1, "x": 10, "y": 10},
      {"t": 0.0, "type": "focus", "value": false}])");
  TouchJournal* journal = Journal();
  // The press and the focus loss are both due in the first frame, but a finger changes once per
  // frame. The press is therefore shown first and the cancel follows in the second frame.
  engine.RunFrames(3, 0.1f);
  EXPECT_EQ(journal->frames,
            (Frames{"f1 Began 10,10; | s1 Began 10,10", "f1 Canceled 10,10; | s1 Canceled 10,10", "|"}));
}

TEST_F(InputModuleTest, WithoutMultiTouchASecondFingerIsIgnoredForItsWholeLife) {
  // Set before the script plays, so it already holds when the second finger comes down.
  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(Input::multiTouchEnabled());
  Play(R"([
      {"t": 0.0, "type": "down", "finger": 1, "x": 10, "y": 10},
      {"t": 0.1, "type": "down", "finger": 2, "x": 50, "y": 50},
      {"t": 0.2, "type": "up",   "finger": 1, "x": 10, "y": 10},
      {"t": 0.3, "type": "move", "finger": 2, "x": 60, "y": 60},
      {"t": 0.3, "type": "down", "finger": 3, "x": 70, "y": 70},
      {"t": 0.4, "type": "up",   "finger": 2, "x": 60, "y": 60}])");
  TouchJournal* journal = Journal();
  // Finger 2 comes down in the first frame while finger 1 is held, and is ignored. Its move in the
  // third frame stays ignored although finger 1 has gone by then, whereas finger 3, pressed in
  // that same frame, is accepted.
  engine.RunFrames(5, 0.1f);
  // An event is handled in the first frame whose unscaled time reaches its time.
  EXPECT_EQ(journal->frames, (Frames{
                                 "f1 Began 10,10; | s1 Began 10,10",
                                 "f1 Ended 10,10; | s1 Ended 10,10",
                                 "f3 Began 70,70; | s3 Began 70,70",
                                 "f3 Stationary 70,70; |",
                                 "f3 Stationary 70,70; |",
                             }));
}

TEST_F(InputModuleTest, WithoutAModuleEverythingIsNeutral) {
  // A second engine with no InputModule, made while the fixture's own engine still exists.
  Engine bare;
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::pointerEvents().empty());
  EXPECT_FALSE(Input::GetBackKeyDown());
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Has no result to compare; it shows that a frame runs without the module.
  bare.Frame(0.1f);
}

TEST_F(InputModuleTest, LoadScriptRefusesABadFileAndKeepsTheOldScript) {
  Play(R"([{"t": 0.0, "type": "back"}])");
  std::string error;
  EXPECT_FALSE(input->LoadScript("/nonexistent/folder/script.json", &error));
  EXPECT_EQ(error, "input script '/nonexistent/folder/script.json': cannot be opened");
  // The first script was set but no frame had run yet, so its back key can only appear now if the
  // failed load left it in place.
  engine.Frame(0.1f);
  EXPECT_TRUE(Input::GetBackKeyDown());
}

}  // namespace

/*
 * Feeds input scripts, JSON arrays of timed touch, back and focus events, to the parser as text
 * and to the loader as files, and checks what is accepted and how refusals are worded. The
 * refusals are rows of a table run through one parameterized test, so a new fault needs just a new
 * row. The file tests share a fixture that gives each test its own folder and removes it
 * afterwards. On both paths a refusal is an empty result plus a message in the caller's string,
 * and Load puts the file's path in front of that message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/input/InputScript.h"

using namespace engine;

namespace {

struct BadScript {
  // The whole script as it would stand in a file, not just the faulty event.
  const char* text;
  const char* fault;  // a fragment the error must contain
};

class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

// Checks the message as well as the refusal, so a script turned down for a different reason than
// its row names still fails.
TEST_P(BadScriptTest, IsRefusedWithAClearError) {
  std::string error;
  auto script = InputScript::Parse(GetParam().text, &error);
  EXPECT_FALSE(script.has_value());
  // Matching a fragment lets a row leave out the "event N:" prefix where the position is not the
  // point.
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << "error was: " << error;
}

// Some rows tell neighbouring checks apart. 1e300 is a finite number, so it must fail on the pixel
// range instead, and 99999999999, too big for 32 bits, must still get the range message. The
// second "up" at the same time 0 is refused for its finger and not its time, so equal times are
// allowed. In the row with focus false, finger 2 is no longer down afterwards, which shows that
// losing focus lifts the fingers.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadScriptTest,
    ::testing::Values(
        BadScript{"[{\"t\": 0, \"type\": \"down\"", "not valid JSON"}, BadScript{"{\"t\": 0}", "must be a JSON array"},
        BadScript{"[42]", "event 0: must be an object"},
        BadScript{"[{\"type\": \"back\"}]", "event 0: \"t\" must be a finite number"},
        BadScript{"[{\"t\": \"soon\", \"type\": \"back\"}]", "\"t\" must be a finite number"},
        BadScript{"[{\"t\": -1, \"type\": \"back\"}]", "\"t\" must not be negative"},
        BadScript{"[{\"t\": 0.5, \"type\": \"back\"}, {\"t\": 0.2, \"type\": \"back\"}]",
                  "event 1: time 0.2 is before the previous event's 0.5"},
        BadScript{"[{\"t\": 0, \"type\": \"tap\"}]", "unknown type \"tap\""},
        BadScript{"[{\"t\": 0, \"type\": 3}]", "\"type\" must be one of"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"x\": 1, \"y\": 1}]", "\"finger\" must be a whole number"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"finger\": 1.5, \"x\": 1, \"y\": 1}]",
                  "\"finger\" must be a whole number"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"finger\": -1, \"x\": 1, \"y\": 1}]", "from 0 to 1000"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"finger\": 99999999999, \"x\": 1, \"y\": 1}]", "from 0 to 1000"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"finger\": 1, \"y\": 1}]", "\"x\" must be a finite number"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"finger\": 1, \"x\": 1e300, \"y\": 1}]", "within a million pixels"},
        BadScript{"[{\"t\": 0, \"type\": \"move\", \"finger\": 2, \"x\": 1, \"y\": 1}]",
                  "event 0: \"move\" of finger 2, which is not down"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"finger\": 2, \"x\": 1, \"y\": 1},"
                  " {\"t\": 0, \"type\": \"up\", \"finger\": 2, \"x\": 1, \"y\": 1},"
                  " {\"t\": 0, \"type\": \"up\", \"finger\": 2, \"x\": 1, \"y\": 1}]",
                  "event 2: \"up\" of finger 2, which is not down"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"finger\": 2, \"x\": 1, \"y\": 1},"
                  " {\"t\": 1, \"type\": \"down\", \"finger\": 2, \"x\": 1, \"y\": 1}]",
                  "event 1: finger 2 comes down while it is already down"},
        BadScript{"[{\"t\": 0, \"type\": \"down\", \"finger\": 2, \"x\": 1, \"y\": 1},"
                  " {\"t\": 1, \"type\": \"focus\", \"value\": false},"
                  " {\"t\": 2, \"type\": \"up\", \"finger\": 2, \"x\": 1, \"y\": 1}]",
                  "event 2: \"up\" of finger 2, which is not down"},
        BadScript{"[{\"t\": 0, \"type\": \"focus\"}]", "\"value\" must be true or false"},
        BadScript{"[{\"t\": 0, \"type\": \"focus\", \"value\": 0}]", "\"value\" must be true or false"}));

TEST(InputScriptTest, ReadsEveryKindOfEvent) {
  std::string error;
  // The move and the up share time 0.25 on purpose: times may repeat but not go back.
  auto script = InputScript::Parse(R"([
      {"t": 0, "type": "down", "finger": 3, "x": 10, "y": 20.5},
      {"t": 0.25, "type": "move", "finger": 3, "x": 12, "y": 22},
      {"t": 0.25, "type": "up", "finger": 3, "x": 12, "y": 22},
      {"t": 1, "type": "back", "comment": "extra keys are ignored"},
      {"t": 2, "type": "focus", "value": false}])",
                                   &error);
  // Stops here on a refusal, since the next line reads through the result.
  ASSERT_TRUE(script) << error;
  const auto& e = script->events();
  // Also fatal, because the checks below index up to e[4].
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].type, InputScript::Type::Down);
  EXPECT_EQ(e[0].finger, 3);
  // Exact comparison works because 10 and 20.5 have exact float values.
  EXPECT_EQ(e[0].position, Vector2(10, 20.5f));
  EXPECT_EQ(e[1].type, InputScript::Type::Move);
  EXPECT_DOUBLE_EQ(e[1].t, 0.25);
  EXPECT_EQ(e[2].type, InputScript::Type::Up);
  EXPECT_EQ(e[3].type, InputScript::Type::Back);
  EXPECT_EQ(e[4].type, InputScript::Type::Focus);
  EXPECT_FALSE(e[4].value);
}

class InputScriptFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side, and tests within one run, out of
    // each other's files.
    folder = std::filesystem::temp_directory_path() / ("input_script_" + std::to_string(::getpid()) + "_" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Puts a file into the test's folder and returns its full path, ready for Load.
  std::string Write(const std::string& name, const std::string& text) {
    auto path = (folder / name).string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the path is returned. Binary mode keeps the size equal to the text's length.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::filesystem::path folder;
};

TEST_F(InputScriptFileTest, ErrorsNameTheFile) {
  std::string error;
  // The folder exists but this file was not written, so opening it is what fails.
  const std::string missing = (folder / "missing.json").string();
  EXPECT_FALSE(InputScript::Load(missing, &error));
  EXPECT_EQ(error, "input script '" + missing + "': cannot be opened");

  const std::string bad = Write("bad.json", R"([{"t": 0, "type": "jump"}])");
  // The same string is used again; the whole-text comparison below would fail if Load appended to
  // the old message.
  EXPECT_FALSE(InputScript::Load(bad, &error));
  EXPECT_EQ(error, "input script '" + bad +
                       "': event 0: unknown type \"jump\" (expected \"down\", \"move\", "
                       "\"up\", \"back\" or \"focus\")");

  // A folder is not a readable script. Only the prefix with the path is checked, which leaves the
  // wording of the reason open.
  EXPECT_FALSE(InputScript::Load(folder.string(), &error));
  EXPECT_NE(error.find("input script '" + folder.string() + "'"), std::string::npos) << error;
}

TEST_F(InputScriptFileTest, RefusesAHugeFile) {
  std::string error;
  // Ten bytes over the limit. Blanks alone are no JSON array either, so the fragment checked below
  // is what shows that the size caused the refusal.
  const std::string huge = Write("huge.json", std::string(InputScript::kMaxFileBytes + 10, ' '));
  EXPECT_FALSE(InputScript::Load(huge, &error));
  EXPECT_NE(error.find("is larger than"), std::string::npos) << error;
}

TEST_F(InputScriptFileTest, LoadsAGoodFile) {
  std::string error;
  // The smallest useful script: a back event needs no finger, position or value.
  auto script = InputScript::Load(Write("good.json", R"([{"t": 0.5, "type": "back"}])"), &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->events().size(), 1u);
}

}  // namespace

// Crash reports: a crashing child process leaves a report naming its signal (or its exception) and
// still dies of it; an unusable crash folder is logged and nothing is collected; a component that
// throws gives a non-fatal report while the frame loop goes on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "FoundationTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/ServicesFolder.h"
#include "platform/services/ServicesModule.h"
#include "services/CrashReportInit.h"

namespace Brawler::test {
namespace {

namespace fs = std::filesystem;

// The tests drive the process-wide crash reporter and then read back the files it leaves under the
// fixture's folder. Fatal cases run in a forked child through CrashChild, so the test process
// outlives them and can compare the wait status with the crash- file. Non-fatal cases run in the
// test process itself, through components that throw or by direct calls, and read nonfatal.jsonl.
// The reporter and the services folder are global state, so the fixture points them at its own
// folder first and puts them back at the end.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> found;
  std::error_code ec;
  // With the error code a missing folder gives an empty list instead of an exception, so a test
  // can ask before a crash folder exists.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path().string());
  return found;
}

// The count goes up before the throw, so failed frames are counted too. Frames 1 to 3 throw with
// their number in the message, and from frame 4 on it runs quietly.
struct Thrower : engine::Component {
  int calls = 0;
  void Update() override {
    if (++calls <= 3) throw std::runtime_error("the thrower's bad frame " + std::to_string(calls));
  }
};

void ThrowSaveEaten() { throw std::runtime_error("the save was eaten"); }

// Counts the updates it gets, to show that another component's exception does not cost this one a
// frame.
struct FrameCounter : engine::Component {
  int frames = 0;
  void Update() override { ++frames; }
};

class CrashReportTest : public FoundationTest {
 protected:
  CrashReportTest() {
    // Reports are looked for in services/crashes below this folder, see crashes().
    engine::ServicesFolder::Set(folder / "services");
    engine::ServicesSettings quiet;
    quiet.remoteConfig.source.clear();
    quiet.analyticsFile.clear();
    quiet.notificationsFile.clear();
    engine.AddModule<engine::ServicesModule>(quiet);
  }
  // The reporter outlives the fixture. Left as it is, the next test in this process would start
  // with collection on and pointed at this test's folder.
  ~CrashReportTest() override {
    engine::CrashReporter::Instance().SetCrashCollectionEnabled(false);
    engine::CrashReporter::Instance().SetFolder("");
    engine::ServicesFolder::Set("");
  }
  std::string crashes() const { return folder / "services/crashes"; }

  // Runs `crash` in a child with collection on; returns the child's wait status.
  template <class F>
  int CrashChild(F crash) {
    // The child works on a copy of the process, so turning collection on there leaves the parent's
    // reporter unchanged.
    const pid_t child = fork();
    if (child == 0) {
      auto& reporter = engine::CrashReporter::Instance();
      // _exit ends the child without running the exit handlers and static destructors it copied
      // from the test process. The codes tell the failures apart: 90 means the folder check
      // failed, 91 that the crash returned. In the raw wait status on Linux they appear as 90 *
      // 256 = 23040 and 23296.
      if (!reporter.CheckAndFixDependencies().available) _exit(90);
      reporter.SetCrashCollectionEnabled(true);
      crash();
      _exit(91);  // not reached
    }
    int status = 0;
    // Waits for the child's end, so its report is fully written before the caller reads it.
    waitpid(child, &status, 0);
    return status;
  }
};

TEST_F(CrashReportTest, FatalSignalLeavesAReportNamingItAndStillKills) {
  struct Case {
    int signal;
    const char* text;
  };
  for (const Case& c : {Case{SIGSEGV, "fatal: signal SIGSEGV (11)"}, Case{SIGFPE, "fatal: signal SIGFPE (8)"},
                        Case{SIGABRT, "fatal: signal SIGABRT (6)"}}) {
    SCOPED_TRACE(c.text);
    // Clears the previous case's report, so the count of one below belongs to this signal alone.
    fs::remove_all(crashes());
    const int status = CrashChild([&] { raise(c.signal); });
    // A child that left through _exit(90) or _exit(91) fails here, before its missing report can
    // confuse the later checks.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    // A handler that wrote the report and then exited normally would fail this: the process has to
    // die of the same signal it was sent.
    EXPECT_EQ(WTERMSIG(status), c.signal);
    const auto reports = FilesIn(crashes(), "crash-");
    ASSERT_EQ(reports.size(), 1u);
    const std::string text = ReadBytes(reports[0]);
    // rfind with position 0 matches at the start only, so the signal must open the report.
    EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
    EXPECT_NE(text.find("backtrace:"), std::string::npos);
  }
}

// An exception that leaves a noexcept function calls std::terminate, which ends in abort; hence
// SIGABRT rather than an exit code.
TEST_F(CrashReportTest, UncaughtExceptionNamesItsMessageOnce) {
  // Thrown where nothing catches it (the test framework would catch it in the test body).
  const int status = CrashChild([]() noexcept { ThrowSaveEaten(); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  const auto reports = FilesIn(crashes(), "crash-");
  ASSERT_EQ(reports.size(), 1u);  // the abort that follows writes no second report
  EXPECT_EQ(ReadBytes(reports[0]).rfind("fatal: uncaught exception: the save was eaten\n", 0), 0u);
}

TEST_F(CrashReportTest, UnusableFolderIsLoggedAndCollectsNothing) {
  // No folder can be made below a regular file, whatever rights the test runs with, so the failure
  // is certain.
  WriteBytes(folder / "plain-file", "x");
  engine::CrashReporter::Instance().SetFolder(folder / "plain-file/crashes");
  // The capture starts before the components exist, so it also holds what they log while starting.
  engine::LogCapture log;
  auto* init = engine::GameObject::Create("CrashReports")->AddComponent<CrashReportInit>();
  auto* thrower = engine::GameObject::Create("Thrower")->AddComponent<Thrower>();
  engine.RunFrames(5, 1.0f / 60);
  EXPECT_FALSE(init->collecting());
  EXPECT_NE(init->dependencyStatus().find("could not be made"), std::string::npos) << init->dependencyStatus();
  EXPECT_TRUE(log.Contains("crash reports: the crash folder")) << log.text();
  EXPECT_TRUE(log.Contains("nothing is collected"));
  EXPECT_FALSE(engine::CrashReporter::Instance().CrashCollectionEnabled());
  // The first three updates threw with nothing collecting, and the loop still reached all five
  // frames.
  EXPECT_EQ(thrower->calls, 5);
  EXPECT_FALSE(Exists(folder / "plain-file/crashes"));
}

TEST_F(CrashReportTest, ThrowingComponentGivesNonFatalReportsAndTheLoopGoesOn) {
  auto* init = engine::GameObject::Create("CrashReports")->AddComponent<CrashReportInit>();
  engine.RunFrames(2, 1.0f / 60);  // the check answers through the services' queue
  ASSERT_TRUE(init->collecting()) << init->dependencyStatus();
  // Created after collection is on; a thrower added earlier could spend its three exceptions
  // before they were recorded.
  auto* counter = engine::GameObject::Create("Counter")->AddComponent<FrameCounter>();
  auto* thrower = engine::GameObject::Create("Thrower")->AddComponent<Thrower>();
  engine.RunFrames(10, 1.0f / 60);
  EXPECT_EQ(counter->frames, 10);
  EXPECT_EQ(thrower->calls, 10);
  std::istringstream lines(ReadBytes(crashes() + "/nonfatal.jsonl"));
  std::vector<nlohmann::json> reports;
  // One JSON object a line. Ten frames ran but three of them threw, so three lines are expected.
  for (std::string line; std::getline(lines, line);) reports.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0]["what"], "the thrower's bad frame 1");
  EXPECT_NE(reports[0]["where"].get<std::string>().find("Update of"), std::string::npos);
  EXPECT_NE(reports[0]["where"].get<std::string>().find("'Thrower'"), std::string::npos);
  EXPECT_TRUE(FilesIn(crashes(), "crash-").empty());
}

TEST_F(CrashReportTest, NonFatalReportsOfOneRunAreCapped) {
  auto& reporter = engine::CrashReporter::Instance();
  ASSERT_TRUE(reporter.CheckAndFixDependencies().available);
  reporter.SetCrashCollectionEnabled(true);
  // Twenty calls more than the cap. The exact count below also needs the reporter's counter to be
  // at zero when this test begins.
  for (int i = 0; i < engine::CrashReporter::MaxNonFatalPerRun + 20; ++i) reporter.RecordNonFatal("here", "again");
  const std::string text = ReadBytes(crashes() + "/nonfatal.jsonl");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), engine::CrashReporter::MaxNonFatalPerRun);
  // The notice about dropped reports adds no line break beyond the cap, so the file's size stays
  // bounded.
  EXPECT_NE(text.find("later ones are dropped"), std::string::npos);
}

TEST_F(CrashReportTest, OnlyTheFirstStarterStays) {
  auto* first = engine::GameObject::Create("A")->AddComponent<CrashReportInit>();
  engine::GameObject::Create("B")->AddComponent<CrashReportInit>();
  engine.RunFrames(2, 1.0f / 60);
  EXPECT_EQ(CrashReportInit::instance, first);
  // The second starter takes its whole game object with it, not just the component; the frames
  // give that removal time to happen.
  EXPECT_EQ(engine::GameObject::Find("B"), nullptr);
}

}  // namespace
}  // namespace Brawler::test

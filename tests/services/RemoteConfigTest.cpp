// Remote configuration from a local file and over HTTP from a server on loopback.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "ServicesFixture.h"
#include "platform/core/Assets.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that the server
// inherits the environment of the test.
extern char** environ;

namespace Brawler {
namespace {

// The test server (config_server.py), started once for the suite and stopped by its id.
class ConfigServer {
 public:
  // Spawns the server with its standard output on a pipe and reads the port it prints there. Each
  // failure on the way leaves port at 0, which the tests check before they build an address from
  // it.
  ConfigServer() {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {"python3", BRAWLER_CONFIG_SERVER, nullptr};
    // posix_spawnp returns an error number, with 0 for success. The id goes back to -1 on failure
    // so that the destructor has nothing to stop.
    if (posix_spawnp(&pid, "python3", &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end. Otherwise a server that died without
    // printing would never produce an end of file, and the read below would wait for ever.
    close(out[1]);
    if (FILE* in = fdopen(out[0], "r")) {
      // Waits until the server has printed its number or closed its output.
      if (fscanf(in, "%d", &port) != 1) port = 0;
      // Closes the pipe's read end too, since fdopen took it over.
      fclose(in);
    }
  }
  ~ConfigServer() {
    // The guard matters, because kill with -1 would signal every process the user may signal. The
    // waitpid afterwards collects the child so that no zombie remains.
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  // The path is appended straight after the port, so it must bring its own leading slash.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  pid_t pid = -1;
  int port = 0;
};

// The server starts at the first call and stops when the program ends. A run whose tests never ask
// for it starts no Python.
ConfigServer& Server() {
  static ConfigServer server;
  return server;
}

engine::ServicesSettings FromSource(const std::string& source) {
  engine::ServicesSettings settings = test::ServicesTest::QuietSettings();
  settings.remoteConfig.source = source;
  settings.remoteConfig.timeoutSeconds = 0.3f;  // short, so that a time-out test is quick
  return settings;
}

class RemoteConfigTest : public test::ServicesTest {
 protected:
  RemoteConfigTest() : ServicesTest(FromSource("")) {}

  // Fetches once from `source` through the scene component, frames until it answers (or a few
  // seconds of real time pass), and returns the answer.
  std::optional<engine::RemoteConfigResponse> Fetch(const std::string& source) {
    auto& service = services->remoteConfig();
    auto settings = service.settings();
    // Only the source changes; the short time-out from FromSource stays. The settings must be in
    // place before the component below starts its fetch.
    settings.source = source;
    service.SetSettings(settings);
    std::optional<engine::RemoteConfigResponse> answer;
    // The callback writes to a local variable, so it has to be removed before this function
    // returns.
    auto id = service.fetchCompleted.Add([&](const engine::RemoteConfigResponse& r) { answer = r; });
    // Cleared so that a true value afterwards comes from this fetch and not from an earlier one in
    // the same test.
    RemoteConfig::fetched = false;
    auto* object = engine::GameObject::Create("RemoteConfig");
    object->AddComponent<RemoteConfig>();
    // Well above the 0.3 s time-out, so a fetch that times out still answers inside this limit. If
    // nothing comes, the empty optional makes the caller's ASSERT fail.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answer && std::chrono::steady_clock::now() < until) {
      engine.Frame(1.0f / 60);
      // The server is another process and needs real time, which the frames alone would not give
      // it.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    service.fetchCompleted.Remove(id);
    engine::Object::DestroyImmediate(object);
    return answer;
  }

  std::string CacheFile() const { return folder / "services/remote-config.json"; }
};

TEST_F(RemoteConfigTest, AGoodAnswerIsAppliedAndKept) {
  ASSERT_GT(Server().port, 0) << "the test server did not start";
  auto answer = Fetch(Server().Url("/good"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Remote);
  EXPECT_TRUE(RemoteConfig::fetched);
  EXPECT_EQ(RemoteConfig::AD_Source, 2);
  ASSERT_TRUE(test::Exists(CacheFile()));
  // The file holds the answer without extra spaces and with one line break at its end.
  EXPECT_EQ(test::ReadBytes(CacheFile()), "{\"appConfig\":{\"AD_Source\":2}}\n") << "kept compactly";

  answer = Fetch(Server().Url("/zero"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(RemoteConfig::AD_Source, 0) << "0 switches ads off";
  // Asked after "/zero" on purpose: the value has to go from 0 to 1, so a value merely left over
  // would be noticed.
  answer = Fetch(Server().Url("/nokey"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Remote);
  EXPECT_EQ(RemoteConfig::AD_Source, 1) << "an answer without the key means 1";
}

TEST_F(RemoteConfigTest, AnAnswerThatComesAfterTheStartSceneWentIsStillTaken) {
  ASSERT_GT(Server().port, 0);
  auto settings = services->remoteConfig().settings();
  settings.source = Server().Url("/good");
  services->remoteConfig().SetSettings(settings);
  auto* object = engine::GameObject::Create("RemoteConfig");
  object->AddComponent<RemoteConfig>();
  // One frame is enough for the component to start its fetch. Its object is then destroyed while
  // the request is still under way.
  engine.Frame(1.0f / 60);
  engine::Object::DestroyImmediate(object);  // the start scene is left before the server answers
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!RemoteConfig::fetched && std::chrono::steady_clock::now() < until) {
    engine.Frame(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(RemoteConfig::fetched);
  EXPECT_EQ(RemoteConfig::AD_Source, 2);
}

TEST_F(RemoteConfigTest, ATimeOutWithNothingKeptAnswersTheDefaults) {
  ASSERT_GT(Server().port, 0);
  const auto before = std::chrono::steady_clock::now();
  auto answer = Fetch(Server().Url("/slow"));
  ASSERT_TRUE(answer);
  // The server holds its answer for 3 s and the time-out is 0.3 s, so finishing under 3 s shows
  // that the client gave up by itself.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3)) << "not the server's 3 s";
  EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Default);
  EXPECT_NE(answer->error.find("no answer within"), std::string::npos) << answer->error;
  EXPECT_TRUE(RemoteConfig::fetched);
  EXPECT_EQ(RemoteConfig::AD_Source, 1);
  // The defaults are not written as a kept copy. If they were, a later failure would report them
  // as Cached.
  EXPECT_FALSE(test::Exists(CacheFile()));
}

TEST_F(RemoteConfigTest, BadAnswersFallBackToTheLastGoodCopy) {
  ASSERT_GT(Server().port, 0);
  // Leaves a kept copy with AD_Source 0 for the failures below to fall back to.
  ASSERT_TRUE(Fetch(Server().Url("/zero")));
  for (const char* path : {"/bad", "/nothing", "/missing", "/huge", "/slow"}) {
    // A value that no answer here contains, so the 0 checked below must have been applied from the
    // kept copy in this round.
    RemoteConfig::AD_Source = 7;
    auto answer = Fetch(Server().Url(path));
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Cached) << path;
    EXPECT_FALSE(answer->error.empty()) << path;
    EXPECT_EQ(RemoteConfig::AD_Source, 0) << path;
  }
  // Nothing listens on this port: refused at once, and the kept copy answers.
  auto answer = Fetch("http://127.0.0.1:1/config");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Cached);
}

TEST_F(RemoteConfigTest, ADeepOrWrongAnswerIsRefusedAndNeverKept) {
  ASSERT_GT(Server().port, 0) << "the test server did not start";
  ASSERT_TRUE(Fetch(Server().Url("/good")));
  // The exact bytes, so that even a rewrite with the same meaning but another layout would be
  // noticed.
  const std::string kept = test::ReadBytes(CacheFile());
  for (const char* path : {"/deep", "/wrongtype"}) {
    auto answer = Fetch(Server().Url(path));
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Cached) << path;
    EXPECT_EQ(RemoteConfig::AD_Source, 2) << path;
    EXPECT_EQ(test::ReadBytes(CacheFile()), kept) << path << ": the last good copy stays";
  }
}

TEST_F(RemoteConfigTest, TheKeptCopyOutlivesTheRun) {
  // Stands in for a copy left by an earlier run: it is written before this test's first fetch.
  test::WriteBytes(CacheFile(), R"({"appConfig": {"AD_Source": 3}})");
  auto answer = Fetch(Server().Url("/bad"));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Cached);
  EXPECT_EQ(RemoteConfig::AD_Source, 3);

  // A damaged kept copy is ignored, never fatal.
  test::WriteBytes(CacheFile(), "garbage");
  // A second module, created after the damage, so that no copy remembered by the first can answer.
  // It is not added to the engine, so the loop below calls its OnFrameStart by hand.
  engine::ServicesModule fresh(FromSource(Server().Url("/missing")));
  std::optional<engine::RemoteConfigResponse> seen;
  fresh.remoteConfig().fetchCompleted.Add([&](const engine::RemoteConfigResponse& r) { seen = r; });
  fresh.remoteConfig().FetchConfigs();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!seen && std::chrono::steady_clock::now() < until) {
    fresh.OnFrameStart();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(seen);
  // Default and not Cached: the fetch failed and the damaged copy could not be used either.
  EXPECT_EQ(seen->origin, engine::RemoteConfigOrigin::Default);
}

TEST_F(RemoteConfigTest, ALocalFileIsReadOnTheNextFrame) {
  const std::string file = folder / "answer.json";
  test::WriteBytes(file, R"({"appConfig": {"AD_Source": 2, "other": true}})");
  auto& service = services->remoteConfig();
  auto settings = service.settings();
  // The "file:" prefix selects reading from disk instead of a request over HTTP.
  settings.source = "file:" + file;
  service.SetSettings(settings);
  bool answered = false;
  service.fetchCompleted.Add([&](const engine::RemoteConfigResponse&) { answered = true; });
  service.FetchConfigs();
  EXPECT_FALSE(answered) << "never inside the call";
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(answered);

  auto answer = Fetch("file:" + file);
  ASSERT_TRUE(answer);
  // An answer read from a file counts as Remote, just like one from the server.
  EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Remote);
  EXPECT_EQ(RemoteConfig::AD_Source, 2);
  // The slash binds more tightly than the plus, so the path is joined first and then prefixed. The
  // file does not exist, and the answer kept from the fetch before is used, which shows that file
  // answers are kept too.
  answer = Fetch("file:" + folder / "none.json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Cached);
  // The game's own file.
  answer = Fetch("file:Settings/RemoteConfig.json");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->origin, engine::RemoteConfigOrigin::Remote);
  EXPECT_EQ(RemoteConfig::AD_Source, 1);
}

// Uses no fixture, because ApplyRemoteSettings is static and needs neither an engine nor a fetch.
TEST(RemoteConfigRulesTest, OnlyAnIntegerAdSourceCounts) {
  struct Case {
    const char* appConfig;
    int adSource;
  };
  // Text, a fraction, null and a missing key all give 1, and so does 99999999999, which is beyond
  // a 32-bit integer. The first of these follows the case with 5, so keeping the old value would
  // fail.
  const Case cases[] = {{R"({"AD_Source": 0})", 0},           {R"({"AD_Source": 5})", 5},
                        {R"({"AD_Source": "0"})", 1},         {R"({"AD_Source": 1.5})", 1},
                        {R"({"AD_Source": 99999999999})", 1}, {R"({})", 1},
                        {R"({"AD_Source": null})", 1}};
  for (const auto& c : cases) {
    engine::RemoteConfigResponse response;
    response.appConfig = nlohmann::ordered_json::parse(c.appConfig);
    RemoteConfig::ApplyRemoteSettings(response);
    EXPECT_EQ(RemoteConfig::AD_Source, c.adSource) << c.appConfig;
  }
  // No fixture restores these statics here, so the test puts them back for whichever test runs
  // next.
  RemoteConfig::AD_Source = 1;
  RemoteConfig::fetched = false;
}

}  // namespace
}  // namespace Brawler

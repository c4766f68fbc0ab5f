// The game executable: parses the options, prepares the data folder, registers the game and runs
// frames until the game quits (or the frame budget of a headless run is spent).
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "foundation/Online.h"
#include "foundation/RandomSeed.h"
#include "foundation/SavePoints.h"
#include "foundation/StaticSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/input/InputModule.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DataFolder.h"
#include "platform/render/RenderModule.h"

namespace {

// SIGTERM and SIGINT (a logout, Ctrl+C, a script done with the run) quit the game as its quit does:
// the frame in progress ends, held saves are written and the report is made.
volatile std::sig_atomic_t quitSignalled = 0;
void OnQuitSignal(int) { quitSignalled = 1; }

int Fail(const std::string& message) {
  std::fprintf(stderr, "brawler: %s\n", message.c_str());
  return 2;
}

nlohmann::ordered_json MakeReport(engine::Engine& engine, const std::vector<std::string>& scenes) {
  nlohmann::ordered_json report;
  report["frames"] = engine.time().frameCount;
  report["gameTime"] = engine.time().time;
  report["realTime"] = engine.time().realtime;
  report["scenes"] = scenes;
  engine::Scene* active = engine.scenes().active();
  report["activeScene"] = active ? active->name() : "";
  nlohmann::ordered_json sections = engine::RunReport::CollectSections();
  for (auto& [key, value] : sections.items()) report[key] = value;
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto parsed = Brawler::ParseOptions(args, error);
  if (!parsed) return Fail(error);
  const Brawler::Options options = *parsed;
  if (options.help) {
    std::fputs(Brawler::UsageText().c_str(), stdout);
    return 0;
  }

  if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
  if (!engine::DataFolder::Ensure(&error)) return Fail(error);

  if (options.seed) Brawler::SetRandomSeed(*options.seed);
  engine::Engine engine;
  Brawler::GameOptions game;
  game.headless = options.headless;
  game.drawOnlyWhenAsked = options.headless;  // a headless run draws only its screenshots
  game.session = options.session;
  game.width = options.width;
  game.height = options.height;
  game.online = options.online;
  Brawler::RegisterGame(engine, game);
  // Only a debug build takes --cheats; the game itself never sets the flag.
  Brawler::StaticSettings::UseCheatForTest = options.cheats;
  auto* input = engine.GetModule<engine::InputModule>();
  auto* render = engine.GetModule<engine::RenderModule>();
  if (!options.inputScript.empty() && !input->LoadScript(options.inputScript, &error)) return Fail(error);

  std::vector<std::string> loadedScenes;
  engine::SceneManager::sceneLoaded.Add([&](engine::Scene& scene, engine::LoadSceneMode) {
    loadedScenes.push_back(scene.name());
    std::fprintf(stderr, "scene: %s\n", scene.name().c_str());
  });

  // A scene whose data is damaged never runs half-built: the menu stands in for any other scene,
  // and a broken start or menu scene ends the run with a clear message.
  const std::string first = options.scene.empty() ? Brawler::StartSceneName() : options.scene;
  constexpr const char* kMenuScene = "Menu";
  std::string brokenScene;
  engine::SceneManager::sceneFailed.Add([&](const std::string& name) {
    if (name != first && name != kMenuScene && engine::SceneLibrary::Exists(kMenuScene)) {
      engine::Log::Error("The scene '" + name + "' is damaged and cannot be played; back to the menu");
      engine::SceneManager::LoadScene(kMenuScene);
      return;
    }
    brokenScene = name;
    engine.RequestQuit();
  });
  if (!engine::SceneLibrary::Exists(first)) return Fail("no scene named '" + first + "'");
  engine::SceneManager::LoadScene(first);

  // Runs one frame, drawing and saving the screenshots due at its end. A window's frame is read
  // back while it is drawn; an off-screen one once it is done.
  int status = 0;
  bool screenshotAsked = false;
  auto nextShot = options.screenshotFrames.begin();
  auto frame = [&](float dt) {
    const long number = engine.time().frameCount + 1;
    const bool shotDue = nextShot != options.screenshotFrames.end() && *nextShot == number;
    const bool last = !options.screenshotPath.empty() && number == options.frames;
    const std::string shotPath = shotDue ? Brawler::ScreenshotPathAt(options.screenshotPath, number) : "";
    if (shotDue || last) render->DrawNextFrame();
    if (!options.headless) {
      if (shotDue) render->SaveScreenshot(shotPath);
      if (last) screenshotAsked = render->SaveScreenshot(options.screenshotPath);
    }
    engine.Frame(dt);
    if (shotDue) {
      ++nextShot;
      if (options.headless && !render->SaveScreenshot(shotPath)) status = 1;
    }
  };

  // The start scene is built before the first frame, so that the first frame drawn shows it: loaded
  // at that frame's end, as a later scene is, it left the first picture an empty black screen. A
  // headless run's first frame is then one of its fixed length, where a zero-length frame stood
  // before the start scene woke (the scene's own time runs as it did); a window's first frame has
  // no time of its own yet.
  engine.scenes().ProcessPending();
  if (!options.headless) frame(0.0f);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  Clock::time_point paceAt = last;
  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGINT, OnQuitSignal);
  while (!engine.quitRequested() && !quitSignalled &&
         (options.frames < 0 || engine.time().frameCount < options.frames)) {
    if (options.headless) {
      frame(static_cast<float>(options.frameTime));
      // Connected to the room service, a headless run keeps to real time: the other player's device
      // and the server count in real seconds.
      if (Brawler::Online::IsConnected()) {
        paceAt = std::max(paceAt, Clock::now() - std::chrono::milliseconds(250)) +
                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.frameTime));
        std::this_thread::sleep_until(paceAt);
      }
      continue;
    }
    int fps = engine::Application::targetFrameRate();
    auto budget = std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60));
    auto now = Clock::now();
    auto elapsed = now - last;
    if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
    now = Clock::now();
    frame(std::chrono::duration<float>(now - last).count());
    last = now;
  }
  engine.NotifyQuit();
  Brawler::SavePoints::RoundEnded();  // quit is a safe point: what a round held is written now
  if (!brokenScene.empty())
    status = Fail("the scene '" + brokenScene + "' is damaged (see the errors above); reinstall the game's assets");

  for (; nextShot != options.screenshotFrames.end(); ++nextShot) {
    engine::Log::Error("No screenshot of frame " + std::to_string(*nextShot) + ": the run ended at frame " +
                       std::to_string(engine.time().frameCount));
    status = 1;
  }
  if (!options.screenshotPath.empty() && !screenshotAsked && !render->SaveScreenshot(options.screenshotPath)) {
    engine::Log::Error("The screenshot could not be saved to " + options.screenshotPath);
    status = 1;
  }

  if (!options.reportPath.empty()) {
    std::string text = MakeReport(engine, loadedScenes).dump(2) + "\n";
    if (!engine::AtomicFile::Write(options.reportPath, text, &error)) {
      engine::Log::Error("The report could not be written: " + error);
      status = 1;
    }
  }
  return status;
}

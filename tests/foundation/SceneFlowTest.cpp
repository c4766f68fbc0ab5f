/*
 * Plays scene changes frame by frame and checks which scenes load, in what order, and when the
 * game events are raised. Scene names are bound to builders that put a fader, or nothing, into the
 * scene, and listeners on the scene and session events append to the fixture's lists. A test opens
 * a starting scene, asks the fader or LevelManager for a change, runs enough frames for fades and
 * waits to pass, and then compares the lists. The profile's levelToLoad carries the target across
 * the intermediate scene.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FaderScene.h"
#include "FoundationTest.h"
#include "foundation/EnumNames.h"
#include "foundation/FaderToLevel.h"
#include "foundation/IAvatarLevels.h"
#include "foundation/LevelManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/input/InputModule.h"
#include "platform/ui/UiModule.h"

namespace Brawler {
namespace {

using test::BuildFader;

class SceneFlowTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    engine.AddModule<engine::UiModule>();
    input = engine.AddModule<engine::InputModule>();
    profile = PlayerGlobalSettings::CreateInstance();
    // The builders capture the fixture and read fadeTime when a scene is built, not here, so a
    // test can still change it before opening a scene.
    for (const char* name : {"Level A", "Menu", "Load"})
      engine::SceneLibrary::RegisterBuilder(name, [this](engine::Scene&) { BuildFader(fadeTime); });
    engine::SceneLibrary::RegisterBuilder("MultiReset",
                                          [this](engine::Scene&) { test::BuildIntermediateFader(fadeTime); });
    engine::SceneLibrary::RegisterBuilder("Plain", [](engine::Scene&) {});
    loadedId = engine::SceneManager::sceneLoaded.Add([this](engine::Scene& scene, engine::LoadSceneMode) {
      loaded.push_back(scene.name());
      loadedAt.push_back(engine::Time::time());
    });
    sessionId = LevelManager::onPlayGameSession.Add([this](GameSessionType type) {
      sessions.push_back(type);
      sessionAt = engine::Time::time();
    });
  }
  // The events and the scene library outlive the fixture, while the listeners and several builders
  // hold its address, so they have to be taken out before it is destroyed.
  void TearDown() override {
    engine::SceneManager::sceneLoaded.Remove(loadedId);
    LevelManager::onPlayGameSession.Remove(sessionId);
    for (const char* name : {"Level A", "Menu", "Load", "MultiReset", "Plain"})
      engine::SceneLibrary::UnregisterBuilder(name);
  }
  // Runs two frames so that the load is done, then clears the lists, so expectations name just the
  // scenes that follow. The sessions list is not cleared; a test that opens scenes repeatedly has
  // to do that itself.
  void Open(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    loaded.clear();
    loadedAt.clear();
  }
  // Whole frames: half a second is 30 frames, and a remaining part of a frame is dropped.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60), 1.0f / 60); }
  float LoadedAt(const std::string& scene) {
    for (size_t i = 0; i < loaded.size(); ++i)
      if (loaded[i] == scene) return loadedAt[i];
    return -1;
  }

  float fadeTime = 0.5f;
  engine::InputModule* input = nullptr;
  PlayerGlobalSettings* profile = nullptr;
  std::vector<std::string> loaded;
  std::vector<float> loadedAt;
  std::vector<GameSessionType> sessions;
  float sessionAt = -1;
  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id loadedId = 0;
  engine::Event<GameSessionType>::Id sessionId = 0;
};

TEST_F(SceneFlowTest, TheFaderPassesThroughTheIntermediateScene) {
  Open("Level A");
  auto* fader = engine::FindObjectOfType<FaderToLevel>();
  ASSERT_NE(fader, nullptr);
  EXPECT_FALSE(fader->raycaster->enabled());
  EXPECT_FALSE(fader->image->activeSelf());
  EXPECT_EQ(FaderToLevel::thisLevel, "Level A");
  fader->FadeToLevel("Menu");
  fader->FadeToLevel("Load");  // a second request while fading is ignored
  EXPECT_EQ(profile->levelToLoad, "Menu");
  EXPECT_TRUE(fader->raycaster->enabled());
  EXPECT_TRUE(fader->image->activeSelf());
  // 0.3 seconds is inside the 0.5 second fade, so no scene may have loaded yet; the further second
  // covers the rest of the fade and both loads.
  Run(0.3f);
  EXPECT_TRUE(loaded.empty());  // still fading
  Run(1.0f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"MultiReset", "Menu"}));
}

TEST_F(SceneFlowTest, TheIntermediateSceneWithNoLevelToLoadGoesToTheMenu) {
  // An empty target makes the intermediate scene fall back to "Menu".
  profile->levelToLoad.clear();
  engine::LogCapture log;
  engine::SceneManager::LoadScene("MultiReset");
  Run(0.5f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"MultiReset", "Menu"}));
  auto* fader = engine::FindObjectOfType<FaderToLevel>();
  ASSERT_NE(fader, nullptr);
  EXPECT_FALSE(fader->raycaster->enabled());  // the menu's own fader, idle: touches go through
}

TEST_F(SceneFlowTest, AFaderWithoutItsInputBlockerDoesNothing) {
  Open("Level A");
  auto* fader = engine::FindObjectOfType<FaderToLevel>();
  // Without the blocker both kinds of request must be refused before anything starts. The run
  // lasts twice the fade time, so a load that was merely delayed would still show.
  fader->raycaster = nullptr;
  fader->FadeToLevel("Menu");
  fader->LoadWithoutFade();
  Run(1.0f);
  EXPECT_TRUE(loaded.empty());
  EXPECT_FALSE(fader->fading);
}

TEST_F(SceneFlowTest, ASessionRaisesItsEventThreeSecondsAfterTheLobbyIsActive) {
  Open("Plain");
  LevelManager::LoadGame(GameSessionType::PVEOneVSOne);
  // 2.9 seconds and then 0.3 more bracket the three-second wait: no event on the near side,
  // exactly one on the far side.
  Run(2.9f);
  EXPECT_EQ(loaded, std::vector<std::string>{"Load"});
  EXPECT_TRUE(sessions.empty());
  Run(0.3f);
  EXPECT_EQ(sessions, std::vector<GameSessionType>{GameSessionType::PVEOneVSOne});
  // The manager removes itself once its event is raised.
  EXPECT_EQ(engine::FindObjectOfType<LevelManager>(), nullptr);
}

// A versus screen that counts the times its offline slots are filled.
class CountingAvatars : public engine::Component, public IAvatarLevels {
 public:
  // Static because the component is created anew with the scene; the count has to outlast it and
  // is therefore reset for each session type.
  static inline int filled = 0;
  void SetLevelID() override { ++filled; }
};

TEST_F(SceneFlowTest, OnceTheLobbyHasLoadedAnOfflineSessionFillsTheVersusScreen) {
  // Takes the place of the fader builder that SetUp registered under this name; TearDown removes
  // it by the same name.
  engine::SceneLibrary::RegisterBuilder(
      "Load", [](engine::Scene&) { engine::GameObject::Create("Versus")->AddComponent<CountingAvatars>(); });
  for (GameSessionType type : {GameSessionType::PVEOneVSOne, GameSessionType::PVPOneVSOne}) {
    SCOPED_TRACE(EnumName(type));
    CountingAvatars::filled = 0;
    Open("Plain");
    LevelManager::LoadGame(type);
    Run(3.5f);
    EXPECT_EQ(CountingAvatars::filled, type == GameSessionType::PVPOneVSOne ? 0 : 1);
    // The manager is gone: later loads are none of its business.
    Open("Load");
    // A second load of the lobby must not raise the count: 1 stays 1 for the PVE session and 0
    // stays 0 for the PVP one.
    EXPECT_EQ(CountingAvatars::filled, type == GameSessionType::PVPOneVSOne ? 0 : 1);
  }
}

TEST_F(SceneFlowTest, ASlowWayToTheLobbyDoesNotLoseTheEvent) {
  // Set before the scene is opened, because the fader takes its time when it is built.
  fadeTime = 4.0f;  // the fade alone takes longer than the lobby's wait
  Open("Level A");
  LevelManager::LoadGameWithFader(1, false);
  std::vector<int> games;
  std::vector<std::string> heardIn;  // the lobby controller only listens in the lobby
  const auto id = LevelManager::onPlayGame.Add([&](int index) {
    games.push_back(index);
    heardIn.push_back(engine::SceneManager::GetActiveScene()->name());
  });
  Run(12.0f);
  // Removed before the ASSERT below, which could leave the function while the listener still
  // refers to local lists.
  LevelManager::onPlayGame.Remove(id);
  ASSERT_EQ(loaded, (std::vector<std::string>{"MultiReset", "Load"}));
  // The index given to LoadGameWithFader arrives unchanged and exactly once.
  EXPECT_EQ(games, std::vector<int>{1});
  EXPECT_EQ(heardIn, std::vector<std::string>{"Load"});
}

TEST_F(SceneFlowTest, TheBackKeyCancelsOnlyPastTheGuidedMenusFourthStep) {
  for (int step : {3, 4}) {
    profile->customMenu = step;
    Open("Plain");
    // Without this the session raised at step 3 would still be listed at step 4, where none is
    // expected.
    sessions.clear();
    LevelManager::LoadGame(GameSessionType::PVPOneVSOne);
    Run(1.0f);
    // One second in, the lobby is loaded but its three-second wait is still running, so there is
    // something to cancel. The key is held for one frame and released, which makes a single press.
    input->PushKey(engine::KeyCode::Escape, true);
    engine.Frame(1.0f / 60);
    input->PushKey(engine::KeyCode::Escape, false);
    Run(3.0f);
    // At step 3 the press is ignored and the session starts after its wait; at step 4 it leads
    // back to the menu and no session is raised.
    if (step == 3) {
      EXPECT_EQ(loaded, std::vector<std::string>{"Load"});
      EXPECT_EQ(sessions.size(), 1u);
    } else {
      EXPECT_EQ(loaded, (std::vector<std::string>{"Load", "Menu"}));
      EXPECT_TRUE(sessions.empty());
    }
  }
}

}  // namespace
}  // namespace Brawler

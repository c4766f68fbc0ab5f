/*
 * Checks when scenes are built, swapped, added and refused, and how the list of scenes gives each
 * one its build index. The scene tests register small builders by name, ask SceneManager for a
 * load and step the engine, because a load is carried out at the end of a frame. Marker components
 * write their lifecycle calls to a shared journal, so the order across objects and scenes can be
 * compared as one list. The build list tests need no engine and work on SceneLibrary's static
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

using namespace engine;

namespace {

// Builders create these without access to the fixture, so the journal is reached through a static
// pointer, and a null pointer turns the notes off.
class Marker : public Component {
 public:
  static inline std::vector<std::string>* journal = nullptr;
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void OnDestroy() override { Note("OnDestroy"); }
  int value = 0;

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(gameObject()->name() + "." + what);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Marker::journal = &journal;
    SceneLibrary::RegisterBuilder("First", [](Scene&) {
      auto* m = GameObject::Create("One")->AddComponent<Marker>();
      m->value = 7;  // set before Awake, as a template's fields are
      GameObject::Create("Two")->AddComponent<Marker>();
    });
    SceneLibrary::RegisterBuilder("Second", [](Scene&) { GameObject::Create("Three")->AddComponent<Marker>(); });
    // The event is static and outlives the fixture while the handler captures `this`, so the id is
    // kept for TearDown to remove it.
    loadedId = SceneManager::sceneLoaded.Add([this](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
  }
  void TearDown() override {
    SceneManager::sceneLoaded.Remove(loadedId);
    SceneLibrary::UnregisterBuilder("First");
    SceneLibrary::UnregisterBuilder("Second");
    // `journal` is destroyed before `engine`, being declared after it. An OnDestroy that came
    // while the engine goes away would otherwise write to a dead vector.
    Marker::journal = nullptr;
  }
  Engine engine;
  std::vector<std::string> journal;
  std::vector<std::string> loaded;
  Event<Scene&, LoadSceneMode>::Id loadedId = 0;
};

// Right after the request nothing exists yet. The end of frame 1 builds both objects and then
// wakes them in creation order; their Start calls come in frame 2.
TEST_F(SceneTest, ALoadHappensAtTheEndOfTheFrameAndWakesTheWholeSceneFirst) {
  SceneManager::LoadScene("First");
  EXPECT_EQ(GameObject::Find("One"), nullptr);
  engine.Frame(0.02f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"First"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
  EXPECT_EQ(journal, (std::vector<std::string>{"One.Awake", "Two.Awake"}));
  EXPECT_EQ(GameObject::Find("One")->GetComponent<Marker>()->value, 7);
  engine.Frame(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"One.Awake", "Two.Awake", "One.Start", "Two.Start"}));
}

TEST_F(SceneTest, ASingleLoadReplacesTheSceneButKeepsObjectsMarkedToStay) {
  SceneManager::LoadScene("First");
  // The first frame loads the scene and the second runs its Start calls, so after the clear below
  // the journal holds just the swap.
  engine.RunFrames(2, 0.02f);
  GameObject* keeper = GameObject::Create("Keeper");
  Object::DontDestroyOnLoad(keeper);
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> one = GameObject::Find("One");
  journal.clear();
  SceneManager::LoadScene("Second");
  engine.Frame(0.02f);
  EXPECT_FALSE(one);
  EXPECT_EQ(GameObject::Find("Keeper"), keeper);
  EXPECT_NE(GameObject::Find("Three"), nullptr);
  // The old scene is torn down completely before the new one wakes.
  EXPECT_EQ(journal, (std::vector<std::string>{"One.OnDestroy", "Two.OnDestroy", "Three.Awake"}));
  EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
}

// With activation held back, progress climbs without falling and stops at 0.9. Once it is allowed,
// a single frame activates the scene, sets progress to 1 and calls `completed` once.
TEST_F(SceneTest, ABackgroundLoadReportsProgressAndCanHoldActivation) {
  auto op = SceneManager::LoadSceneAsync("Second");
  op->allowSceneActivation = false;
  int completions = 0;
  op->completed.Add([&](AsyncOperation&) { ++completions; });
  std::vector<float> progress;
  for (int i = 0; i < 5; ++i) {
    engine.Frame(0.02f);
    progress.push_back(op->progress());
  }
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
  op->allowSceneActivation = true;
  engine.Frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
}

// A failed background load still becomes done, so that whoever waits on it is released;
// `succeeded` tells the outcome. The active scene and its objects stay as they were.
TEST_F(SceneTest, AnUnknownSceneIsAClearErrorAndChangesNothing) {
  SceneManager::LoadScene("First");
  engine.Frame(0.02f);
  LogCapture log;
  SceneManager::LoadScene("Nowhere");
  auto op = SceneManager::LoadSceneAsync("../../etc/passwd");
  engine.RunFrames(4, 0.02f);
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' does not exist"));
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->succeeded());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
  EXPECT_NE(GameObject::Find("One"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
  SceneManager::LoadScene("First");
  engine.Frame(0.02f);
  SceneManager::LoadScene("Second", LoadSceneMode::Additive);
  engine.Frame(0.02f);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "First");
  EXPECT_EQ(GameObject::Find("Three")->scene()->name(), "Second");
  // Unloading acts at once: the object is gone without another frame.
  SceneManager::UnloadScene("Second");
  EXPECT_EQ(GameObject::Find("Three"), nullptr);
}

}  // namespace

namespace {
struct BuildListCase {
  const char* text;
  std::vector<std::string> order;
};
}  // namespace

TEST(SceneBuildList, ABuildIndexIsTheScenesPlaceInTheListFile) {
  const std::string path = ::testing::TempDir() + "scene-build-list.json";
  const BuildListCase cases[] = {
      {R"({"scenes": ["Menu", "Load", "Arena"]})", {"Menu", "Load", "Arena"}},
      // Entries that are no plain scene name are left out; the others keep their order.
      {R"({"scenes": ["Menu", 4, "../x", "Arena"]})", {"Menu", "Arena"}},
      {R"({"scenes": "Menu"})", {}},
      {"not json", {}},
  };
  for (const auto& c : cases) {
    { std::ofstream(path) << c.text; }
    // The path is the same for every case, so setting it again has to drop the list read before.
    SceneLibrary::SetBuildListFile(path);
    EXPECT_EQ(SceneLibrary::BuildOrder(), c.order) << c.text;
    // Index and name must lead back to each other. In the second case "Arena" is fourth in the
    // file but gets index 1, because the two entries left out take no place.
    for (size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(SceneLibrary::BuildIndex(c.order[i]), static_cast<int>(i));
      EXPECT_EQ(SceneLibrary::SceneAt(static_cast<int>(i)), c.order[i]);
    }
    // An unknown name gives -1 and an index outside the list, on either side, gives an empty name.
    EXPECT_EQ(SceneLibrary::BuildIndex("Elsewhere"), -1);
    EXPECT_EQ(SceneLibrary::SceneAt(-1), "");
    EXPECT_EQ(SceneLibrary::SceneAt(static_cast<int>(c.order.size())), "");
  }
  SceneLibrary::SetBuildListFile(path + ".missing");
  EXPECT_TRUE(SceneLibrary::BuildOrder().empty());
  SceneLibrary::SetBuildListFile("");
}

// Walks the scene folder and counts each file's name in the list: 0 would mean a forgotten scene,
// 2 a repeated one. Files with another extension are passed over.
TEST(SceneBuildList, TheGamesScenesAreAllListedOnce) {
  SceneLibrary::SetBuildListFile("");
  const auto& order = SceneLibrary::BuildOrder();
  ASSERT_FALSE(order.empty());
  for (const auto& entry : std::filesystem::directory_iterator(SceneLibrary::SceneFolder())) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    EXPECT_EQ(std::count(order.begin(), order.end(), name), 1) << name;
  }
}

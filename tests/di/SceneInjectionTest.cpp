/*
 * Loads a small scene from a JSON file and checks that its context injects a component before that
 * component's Awake. The number 90 travels from the file through Fields into the installer, from
 * there into the bound Rules, and on to the Referee. Component types are registered by name before
 * the load, and the project context, scene folder and files are cleared after the engine has
 * ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/di/ComponentTypes.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/SceneContext.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Rules {
  int roundTime = 0;
};

class RulesInstaller : public MonoInstaller {
 public:
  int roundTime = 0;
  Rules rules;
  template <class V>
  void Fields(V& v) {
    v("roundTime", roundTime);
  }
  void InstallBindings(DiContainer& container) override {
    // Copied here and not at construction, because Fields fills roundTime only once the installer
    // exists.
    rules.roundTime = roundTime;
    container.Bind<Rules>().FromInstance(&rules);
  }
};

class Referee : public Component {
 public:
  Rules* rules = nullptr;
  bool injectedBeforeAwake = false;
  void Construct(Rules* r) { rules = r; }
  void Awake() override { injectedBeforeAwake = rules != nullptr; }
};

TEST(SceneInjectionTest, ASceneFromDataInjectsItsComponentsBeforeTheirAwake) {
  RegisterComponent<SceneContext>("SceneContext");
  RegisterComponent<RulesInstaller>("RulesInstaller");
  RegisterComponent<Referee>("Referee");
  // The process id keeps runs at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("brawler-di-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The referee comes first in the file; the context still wakes before it.
  std::ofstream(dir / "Match.json") << R"({ "objects": [
    { "name": "Referee", "components": [ { "type": "Referee" } ] },
    { "name": "Context", "components": [
        { "type": "SceneContext", "monoInstallers": ["Context"] },
        { "type": "RulesInstaller", "roundTime": 90 } ] }
  ] })";
  SceneLibrary::SetSceneFolder(dir.string());
  {
    Engine engine;
    SceneManager::LoadScene("Match");
    engine.Frame(0.02f);
    auto* referee = FindObjectOfType<Referee>();
    ASSERT_NE(referee, nullptr);
    ASSERT_NE(referee->rules, nullptr);
    EXPECT_EQ(referee->rules->roundTime, 90);
    EXPECT_TRUE(referee->injectedBeforeAwake);
  }
  ProjectContext::Reset();
  SceneLibrary::SetSceneFolder("");
  fs::remove_all(dir);
}

}  // namespace

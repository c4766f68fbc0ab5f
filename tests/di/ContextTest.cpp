/*
 * Runs project and scene contexts against a live engine and checks the order in which bindings are
 * installed, components injected, services initialized and services disposed. Installers, services
 * and components append a line to one shared journal, and the tests compare it with an expected
 * sequence. The fixture points the journal at its own vector, starts the engine and registers the
 * installers before a test builds its scene. Teardown ends the engine first and then clears the
 * project context and the asset registry, which are reached through static calls and would
 * otherwise carry over into the next test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"
#include "platform/di/MonoInstaller.h"
#include "platform/di/ProjectContext.h"
#include "platform/di/SceneContext.h"
#include "platform/di/ScriptableObjectInstaller.h"

namespace ctxtest {

using namespace engine;

// Global because the contexts create and call these objects, so the fixture has no chance to hand
// them its vector. It is null between tests, and Note then drops the line.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& line) {
  if (journal) journal->push_back(line);
}

// Values of a data asset, bound from the asset's instance.
struct Settings {
  int roundTime = 60;
};

class SettingsInstaller : public ScriptableObjectInstaller {
 public:
  void InstallBindings(DiContainer& container) override {
    Note("SettingsInstaller");
    // The container gets the address of a member, so this installer has to outlive every use of
    // the bound Settings.
    container.Bind<Settings>().FromInstance(&settings);
  }
  Settings settings;
};

struct ISaveService {
  virtual ~ISaveService() = default;
  virtual bool Ready() const = 0;
};

class SaveService : public ISaveService, public IInitializable, public IDisposable {
 public:
  bool Ready() const override { return initialized; }
  void Initialize() override {
    initialized = true;
    Note("SaveService.Initialize");
  }
  void Dispose() override { Note("SaveService.Dispose"); }
  bool initialized = false;
};

// A component of the installer's own object, bound from that instance.
class FocusManager : public Component {};

class SaveSystemInstaller : public MonoInstaller {
 public:
  void InstallBindings(DiContainer& container) override {
    Note("SaveSystemInstaller");
    // One statement for four types gives one object: the flag set by Initialize through
    // IInitializable is the one Ready reads through ISaveService.
    container.Bind<ISaveService, IInitializable, IDisposable, SaveService>().To<SaveService>().AsSingle();
    // The lookup happens when the bindings are installed, so the FocusManager must already sit on
    // the installer's object by then.
    container.Bind<FocusManager>().FromInstance(GetComponent<FocusManager>());
  }
};

// Bound by the project context, seen by every scene.
struct ProjectClock {
  int ticks = 5;
};

class ProjectInstaller : public Installer {
 public:
  void InstallBindings(DiContainer& container) override {
    Note("ProjectInstaller");
    container.Bind<ProjectClock>().AsSingle();
  }
};

class Selector : public Component {
 public:
  // The journaled readiness proves the order of the phases: "no" means that Initialize has not yet
  // run on the service being injected.
  void Construct(Settings& s, ISaveService* save, FocusManager* focus, ProjectClock& clock) {
    // Injection comes before any object is initialized.
    Note(std::string("Selector.Construct save ready=") + (save->Ready() ? "yes" : "no"));
    settings = &s;
    saveService = save;
    focusManager = focus;
    projectClock = &clock;
    // Lets a test tell a second injection from a repeated one that merely stored the same
    // pointers.
    ++constructs;
  }
  Settings* settings = nullptr;
  ISaveService* saveService = nullptr;
  FocusManager* focusManager = nullptr;
  ProjectClock* projectClock = nullptr;
  int constructs = 0;
};

class Enabler : public Component {
 public:
  void Construct(Settings&) { Note("Enabler.Construct"); }
};

// No Construct: the context leaves it as it is.
class Plain : public Component {
 public:
  // Both values are markers that must survive a run of the context unchanged.
  int value = 42;
  Settings* settings = nullptr;
};

// A context on an object of its own that waits to be run by hand (as in the start scene).
SceneContext* MakeHandRunContext(const std::string& name) {
  GameObject* holder = GameObject::Create(name);
  // Inactive while the component is added, so autoRun is already false when the context wakes.
  holder->SetActive(false);
  SceneContext* context = holder->AddComponent<SceneContext>();
  context->autoRun = false;
  holder->SetActive(true);  // wakes, and does not run
  return context;
}

class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal = &lines;
    engine.emplace();
    // Registration installs nothing yet; the bindings are installed when the project context is
    // first needed, here by a scene context that runs.
    ProjectContext::RegisterInstaller("ProjectContext", [] { return std::make_unique<ProjectInstaller>(); });
    ScriptableObjectInstaller::Register<SettingsInstaller>("SettingsInstaller");
  }
  void TearDown() override {
    engine.reset();  // scene contexts end before the project context
    ProjectContext::Reset();
    ScriptableObjectInstaller::ClearRegistry();
    // Cleared after the engine has ended, because services disposed on the way still write to the
    // journal.
    journal = nullptr;
  }

  // A start scene: a context run by hand, an installer object with its focus manager, and
  // three components to inject in scene order.
  struct StartScene {
    SceneContext* context;
    Selector* selector;
    Plain* plain;
    FocusManager* focus;
  };
  StartScene BuildStartScene() {
    SceneContext* context = MakeHandRunContext("SceneContext");
    GameObject* installerObject = GameObject::Create("Installers");
    FocusManager* focus = installerObject->AddComponent<FocusManager>();
    auto* installer = installerObject->AddComponent<SaveSystemInstaller>();
    auto* selector = GameObject::Create("Selector")->AddComponent<Selector>();
    auto* plain = GameObject::Create("Plain")->AddComponent<Plain>();
    auto* enabler = GameObject::Create("Enabler")->AddComponent<Enabler>();

    // Installers and injectables are added in the order the journal is expected to show them.
    context->AddInstaller(ScriptableObjectInstaller::Create("SettingsInstaller"));
    context->AddInstaller(*installer);
    context->AddInjectable(*selector);
    context->AddInjectable(*plain);
    context->AddInjectable(*enabler);
    return {context, selector, plain, focus};
  }

  // Target of the global journal. Declared before the engine, so it is destroyed after it.
  std::vector<std::string> lines;
  std::optional<Engine> engine;
};

TEST_F(ContextTest, SceneContextRunByHandInstallsInjectsThenInitializes) {
  StartScene scene = BuildStartScene();
  EXPECT_FALSE(scene.context->IsRun());
  // Drops anything written while the scene was built, so the comparison covers Run alone.
  lines.clear();
  scene.context->Run();
  ASSERT_TRUE(scene.context->IsRun());
  // The project's bindings come first, since the scene's container falls back on them, then the
  // scene's two installers, then the injectables. Plain leaves no line, and initialization waits
  // until all of them are injected.
  EXPECT_EQ(lines, (std::vector<std::string>{"ProjectInstaller", "SettingsInstaller", "SaveSystemInstaller",
                                             "Selector.Construct save ready=no", "Enabler.Construct",
                                             "SaveService.Initialize"}));
  EXPECT_EQ(scene.selector->settings->roundTime, 60);
  EXPECT_EQ(scene.selector->focusManager, scene.focus);
  // Same address, not an equal copy: the scene hands out the clock that the project's container
  // keeps.
  EXPECT_EQ(scene.selector->projectClock, ProjectContext::Instance().Container().Resolve<ProjectClock>());
  EXPECT_TRUE(scene.selector->saveService->Ready());
  EXPECT_EQ(scene.plain->value, 42);
  EXPECT_EQ(scene.plain->settings, nullptr);

  // Running again changes nothing.
  scene.context->Run();
  EXPECT_EQ(scene.selector->constructs, 1);

  lines.clear();
  Object::DestroyImmediate(scene.context->gameObject());
  // One line although the service is bound under four types: it is disposed once per object, not
  // once per binding.
  EXPECT_EQ(lines, std::vector<std::string>{"SaveService.Dispose"});
}

TEST_F(ContextTest, SceneBindingsStayInTheirScene) {
  StartScene first = BuildStartScene();
  first.context->Run();
  // Lookup goes from scene to project and not back, so the project never learns of the scene's
  // Settings.
  EXPECT_FALSE(ProjectContext::Instance().Container().HasBinding<Settings>());
  EXPECT_TRUE(first.context->Container().HasBinding<ProjectClock>());
}

TEST_F(ContextTest, AutoRunContextRunsWhenItWakesAndLogsFailure) {
  GameObject* holder = GameObject::Create("Level");
  // Keeps the context asleep until its injectable is added; autoRun stays at its default here, so
  // waking starts the run.
  holder->SetActive(false);
  auto* context = holder->AddComponent<SceneContext>();
  auto* selector = holder->AddComponent<Selector>();
  context->AddInjectable(*selector);  // nothing binds Settings in this scene

  LogCapture log;
  holder->SetActive(true);
  // The failed run does not throw out of SetActive. It ends in the log, and the context still
  // counts as not run.
  EXPECT_FALSE(context->IsRun());
  EXPECT_TRUE(log.Contains("ctxtest::Settings")) << log.text();
  EXPECT_TRUE(log.Contains("ctxtest::Selector")) << log.text();
  EXPECT_EQ(selector->constructs, 0);
}

TEST_F(ContextTest, ContainerOfAContextThatHasNotRunIsAnError) {
  SceneContext* context = MakeHandRunContext("Idle");
  // Asking too early throws instead of handing out a container without bindings.
  EXPECT_THROW(context->Container(), DiError);
}

TEST_F(ContextTest, UnknownInstallerAssetIsAnErrorNamingIt) {
  try {
    ScriptableObjectInstaller::Create("NoSuchInstaller");
    FAIL() << "no error";
  } catch (const DiError& error) {
    // The quotation marks are part of the match, so the message has to quote the name.
    EXPECT_NE(std::string(error.what()).find("\"NoSuchInstaller\""), std::string::npos) << error.what();
  }
}

TEST_F(ContextTest, ProjectInstallersByNameReplaceAndKeepTheirPlace) {
  // Also forgets the installer registered in SetUp; otherwise its line would appear in the journal
  // below.
  ProjectContext::Reset();
  struct Named : Installer {
    explicit Named(std::string n) : name(std::move(n)) {}
    void InstallBindings(DiContainer&) override { Note(name); }
    std::string name;
  };
  ProjectContext::RegisterInstaller("A", [] { return std::make_unique<Named>("A first"); });
  ProjectContext::RegisterInstaller("B", [] { return std::make_unique<Named>("B"); });
  // The second "A" replaces the first factory but keeps its slot ahead of "B", which gives "A
  // second", "B".
  ProjectContext::RegisterInstaller("A", [] { return std::make_unique<Named>("A second"); });
  EXPECT_FALSE(ProjectContext::HasInstance());
  ProjectContext::Instance();
  // The second call returns the existing context; installing again would leave four lines instead
  // of two.
  ProjectContext::Instance();
  EXPECT_EQ(lines, (std::vector<std::string>{"A second", "B"}));
}

}  // namespace ctxtest

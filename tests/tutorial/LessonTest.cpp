// The lesson scripts on small scenes of their own: the skip button's rules and coins, the order and
// delays in which the first lesson's controls unlock, the tip box that stops time while its own
// animations run on real time, the slow-motion ramps, the saw's end and the results screen's arrows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "services/AnalyticsModuleManager.h"
#include "tutorial/ControlLessons.h"
#include "tutorial/HazardLessons.h"
#include "tutorial/LevelLessons.h"
#include "tutorial/TipLessons.h"
#include "tutorial/TutorialReport.h"

namespace Brawler::test {
namespace {

using namespace Tutorial;
constexpr float kFrame = 1.0f / 60.0f;

class LessonTest : public FoundationTest {
 protected:
  static constexpr const char* kStandIns[] = {"Menu", "Tutorial 1", "Tutorial 2", "Tutorial_3.1", "Tutorial_3.2"};
  void SetUp() override {
    engine.AddModule<engine::PhysicsWorld>()->LoadSettings("Settings/Physics.json");
    engine.AddModule<engine::UiModule>()->SetScreenSize({1280, 720});
    for (const char* name : kStandIns) engine::SceneLibrary::RegisterBuilder(name, [](engine::Scene&) {});
    loadedId = engine::SceneManager::sceneLoaded.Add(
        [this](engine::Scene& scene, engine::LoadSceneMode) { loaded.push_back(scene.name()); });
    TutorialReport::Reset();
  }
  void TearDown() override {
    engine::SceneManager::sceneLoaded.Remove(loadedId);
    // The empty stand-ins must not hide the real scenes from the tests that follow (the first start's
    // play loads the real lessons).
    for (const char* name : kStandIns) engine::SceneLibrary::UnregisterBuilder(name);
    engine::Time::SetTimeScale(1);
    engine::Time::SetFixedDeltaTime(0.02f);
  }

  /// Loads an empty scene of that name with the profile and the analytics front end in it.
  void Enter(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    engine.Frame(0.0f);
    if (!profile) profile = PlayerGlobalSettings::CreateInstance();
    auto* services = engine::GameObject::Create("Analytics");
    auto* holder = services->AddComponent<AnalyticsModuleManager>();
    analytics = services->AddComponent<AnalyticsController>();
    holder->analytics = analytics;
    loaded.clear();
  }
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  std::vector<std::string> Steps() const {
    std::vector<std::string> steps;
    for (const std::string& e : analytics->SentEvents())
      if (e.rfind("Tutorial:", 0) == 0) steps.push_back(e);
    return steps;
  }

  template <class G>
  G* Graphic(const std::string& name) {
    return engine::RectTransform::Create(name)->gameObject()->AddComponent<G>();
  }

  PlayerGlobalSettings* profile = nullptr;
  AnalyticsController* analytics = nullptr;
  std::vector<std::string> loaded;
  engine::Event<engine::Scene&, engine::LoadSceneMode>::Id loadedId = 0;
};

struct SkipCase {
  const char* scene;
  bool toMenu;
  int finishedBefore;
  int finishedAfter;
  int coins;
  const char* next;
};

TEST_F(LessonTest, TheSkipButtonBooksTheFirstTutorialOnlyOnItsWayToTheMenu) {
  const SkipCase cases[] = {
      {"Tutorial 2", false, 0, 1, SkipButton::kSkipCoins, "Menu"},
      {"Tutorial 2", false, 1, 1, SkipButton::kSkipCoins, "Menu"},
      {"Tutorial 2", false, 2, 2, SkipButton::kSkipCoins, "Menu"},
      {"Tutorial 1", true, 0, 1, SkipButton::kSkipCoins, "Menu"},
      {"Tutorial 1", false, 0, 0, 0, "Tutorial 2"},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.toMenu ? " to the menu" : "") + " from " + std::to_string(c.finishedBefore));
    Enter(c.scene);
    profile->tutorialsFinished = c.finishedBefore;
    profile->points = 100;
    engine::Time::SetTimeScale(0.3f);
    engine::Time::SetFixedDeltaTime(0.006f);
    auto* skip = engine::GameObject::Create("Skip")->AddComponent<SkipButton>();
    skip->toMenu = c.toMenu;
    skip->nextLevelName = "Tutorial 2";
    skip->LoadScene();
    engine.Frame(kFrame);
    EXPECT_EQ(profile->tutorialsFinished, c.finishedAfter);
    EXPECT_EQ(profile->points, 100 + c.coins);
    EXPECT_EQ(loaded, std::vector<std::string>{c.next});
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  }
}

TEST_F(LessonTest, TheSkipButtonShowsAfterItsWaitInRealTime) {
  Enter("Tutorial 1");
  auto* button = engine::GameObject::Create("Button");
  auto* skip = engine::GameObject::Create("Skip")->AddComponent<SkipButton>();
  skip->button = button;
  skip->timeToWait = 2;
  engine::Time::SetTimeScale(0);  // a tip box holds the game: the wait goes on
  engine.Frame(kFrame);
  EXPECT_FALSE(button->activeSelf());
  Run(1.8f);
  EXPECT_FALSE(button->activeSelf());
  Run(0.4f);
  EXPECT_TRUE(button->activeSelf());
}

// The first lesson's controls: the jump button after the move hint's touch, the fire stick after the
// gun zone, each after its delay; the funnel hears each step once.
TEST_F(LessonTest, TheControlsUnlockInOrderAfterTheirDelays) {
  Enter("Tutorial 1");
  auto* lessons = engine::GameObject::Create("Lessons")->AddComponent<TutorialJoystick>();
  lessons->firstDelay = 1.0f;
  lessons->secondDelay = 0.5f;
  auto* jumpImage = Graphic<engine::UiImage>("Jump");
  auto* fireImage = Graphic<engine::UiImage>("Fire");
  lessons->jumpBut = {jumpImage};
  lessons->fireJoyst = {fireImage};
  lessons->jumpText = Graphic<engine::Text>("JumpText");
  lessons->fireText = Graphic<engine::Text>("FireText");
  auto hint = [&](const char* name, TutorJoystDisable::TutorType type) {
    engine::GameObject* go = engine::RectTransform::Create(name)->gameObject();
    auto* h = go->AddComponent<TutorJoystDisable>();
    h->type = type;
    h->animObject = go;
    h->tutorCon = lessons;
    return h;
  };
  TutorJoystDisable* move = hint("MoveHint", TutorJoystDisable::TutorType::move);
  TutorJoystDisable* jump = hint("JumpHint", TutorJoystDisable::TutorType::jump);
  TutorJoystDisable* fire = hint("FireHint", TutorJoystDisable::TutorType::fire);
  lessons->jumpAnim = jump->gameObject();
  lessons->fireAnim = fire->gameObject();
  engine.Frame(kFrame);
  EXPECT_FALSE(jumpImage->enabled());
  EXPECT_FALSE(fireImage->enabled());
  EXPECT_TRUE(lessons->FireLocked());
  EXPECT_FALSE(jump->gameObject()->activeSelf());

  move->PointerDown();
  move->PointerDown();  // the hint is gone after its first touch
  EXPECT_FALSE(move->gameObject()->activeSelf());
  Run(0.9f);
  EXPECT_FALSE(jumpImage->enabled());
  Run(0.2f);
  EXPECT_TRUE(jumpImage->enabled());
  EXPECT_TRUE(lessons->jumpText->enabled());
  EXPECT_TRUE(jump->gameObject()->activeSelf());
  EXPECT_FALSE(fireImage->enabled());
  lessons->AfterMove();  // a second call schedules the jump button again but reports nothing
  jump->PointerDown();
  jump->PointerDown();

  lessons->AfterJump();
  Run(0.4f);
  EXPECT_TRUE(lessons->FireLocked());
  Run(0.2f);
  EXPECT_FALSE(lessons->FireLocked());
  EXPECT_TRUE(fireImage->enabled());
  EXPECT_TRUE(fire->gameObject()->activeSelf());
  fire->PointerDown();
  fire->PointerDown();
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Tutorial:02_Start_Tutorial_Level_01", "Tutorial:03_Move",
                                               "Tutorial:04_Jump", "Tutorial:05_Fire"}));
}

// A tip box stops the game's time (not the physics step) while it grows and shrinks on real time.
TEST_F(LessonTest, ATipBoxPausesTheGameWhileItsAnimationsRunOnRealTime) {
  Enter("Tutorial_3.1");
  auto* bg = Graphic<engine::UiImage>("Backdrop")->gameObject()->AddComponent<engine::AnimatedLayout>();
  auto* panel = Graphic<engine::UiImage>("Panel")->gameObject()->AddComponent<engine::AnimatedLayout>();
  bg->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(false);
  auto* box = engine::GameObject::Create("Tip")->AddComponent<BoxAnim>();
  box->delay = 0.5f;
  box->bg = bg;
  box->panel = panel;
  engine.Frame(kFrame);
  Run(1.4f);
  EXPECT_FALSE(box->Shown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Run(0.2f);
  ASSERT_TRUE(box->Shown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  Run(0.2f);
  EXPECT_NEAR(panel->transform()->localScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(bg->color().a, 1.0f, 1e-4f);
  const float gameTime = engine::Time::time();
  Run(1.0f);
  EXPECT_FLOAT_EQ(engine::Time::time(), gameTime);  // the game holds still behind the tip

  box->Hide();
  Run(0.1f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  Run(0.1f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(bg->gameObject()->activeSelf());
  EXPECT_EQ(Steps(), (std::vector<std::string>{"Tutorial:18_Start_Tutorial_Level_03", "Tutorial:19_Close_Tip_Disarm"}));
}

// The launcher's slow motion reaches its end scale over `changeTime` seconds of game time and stays,
// with the physics step following the time scale.
TEST_F(LessonTest, TheLaunchersSlowMotionRampsDownAndStays) {
  Enter("Tutorial_3.2");
  auto* tramp = engine::GameObject::Create("Tramp")->AddComponent<TrampTutor>();
  tramp->endTimeScale = 0.3f;
  tramp->changeTime = 1.0f;
  engine.Frame(kFrame);
  tramp->StartSlowMotion();
  float gameTime = 0;
  float halfway = 0;
  while (gameTime < 1.05f) {
    const float before = engine::Time::time();
    engine.Frame(kFrame);
    gameTime += engine::Time::time() - before;
    if (halfway == 0 && gameTime >= 0.5f) halfway = engine::Time::timeScale();
  }
  EXPECT_NEAR(halfway, 0.65f, 0.03f);
  EXPECT_NEAR(engine::Time::timeScale(), 0.3f, 1e-5f);
  EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.006f, 1e-5f);
  Run(3.0f);
  EXPECT_NEAR(engine::Time::timeScale(), 0.3f, 1e-5f);
}

// The saw over the water: the touched fighter's bodies go heavy and breakable, the water takes them,
// time slows to the end scale and comes back to normal 2 real seconds later.
TEST_F(LessonTest, TheSawTurnsTheFighterLimpAndSlowsTimeBeforeItEnds) {
  Enter("Tutorial_3.2");
  engine::GameObject* fighter = engine::GameObject::Create("Fighter");
  std::vector<engine::Rigidbody2D*> bodies;
  std::vector<engine::HingeJoint2D*> hinges;
  engine::GameObject* limb = nullptr;
  for (const char* name : {"Torso", "Arm", "Leg"}) {
    limb = engine::GameObject::Create(name, fighter->transform());
    limb->setLayer(engine::LayerMask::NameToLayer("body"));
    bodies.push_back(limb->AddComponent<engine::Rigidbody2D>());
    hinges.push_back(limb->AddComponent<engine::HingeJoint2D>());
  }
  auto* spring = limb->AddComponent<engine::SpringJoint2D>();
  auto* waterObject = engine::GameObject::Create("Water");
  auto* water = waterObject->AddComponent<engine::BuoyancyEffector2D>();
  water->setEnabled(false);
  auto* saw = engine::GameObject::Create("Saw")->AddComponent<TutorialSawEnd>();
  saw->effector = water;
  saw->breakForce = 120;
  saw->breakTorque = 60;
  saw->endTimeScale = 0.4f;
  saw->changeTime = 0.5f;
  engine.Frame(kFrame);

  engine::Collision2D hit;
  hit.gameObject = limb;
  saw->OnCollisionEnter2D(hit);
  saw->OnCollisionEnter2D(hit);  // once only
  for (engine::Rigidbody2D* rb : bodies) {
    EXPECT_FLOAT_EQ(rb->gravityScale(), 5);
    EXPECT_FLOAT_EQ(rb->mass(), 2);
    EXPECT_FLOAT_EQ(rb->drag(), 2);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 2);
  }
  for (engine::HingeJoint2D* hinge : hinges) EXPECT_FLOAT_EQ(hinge->breakForce(), 120);
  EXPECT_FLOAT_EQ(spring->breakTorque(), 60);
  EXPECT_TRUE(water->enabled());
  Run(1.0f);  // half a second of game time at a falling time scale
  EXPECT_NEAR(engine::Time::timeScale(), 0.4f, 1e-5f);
  EXPECT_NEAR(engine::Time::fixedDeltaTime(), 0.008f, 1e-5f);
  Run(1.5f);
  EXPECT_NEAR(engine::Time::timeScale(), 0.4f, 1e-5f);
  Run(0.6f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST_F(LessonTest, TheResultsArrowsFinishAtTheCloseEvenBeforeTheUpgrade) {
  Enter("Tutorial_3.2");
  auto make = [](const char* name) { return engine::GameObject::Create(name); };
  auto* arrows = engine::GameObject::Create("Arrows")->AddComponent<Tutorial32Arrows>();
  arrows->scrollArrow = make("Scroll");
  arrows->buyArrows = make("Buy");
  arrows->exitArrow = make("Exit");
  arrows->menuArrow = make("Home");
  arrows->menuArrow->SetActive(false);
  engine.Frame(kFrame);
  EXPECT_FALSE(arrows->exitArrow->activeSelf());
  arrows->DisableExit();
  EXPECT_TRUE(arrows->finished);
  EXPECT_TRUE(arrows->menuArrow->activeSelf());
  arrows->ChangeArrows();
  EXPECT_FALSE(arrows->exitArrow->activeSelf());
  EXPECT_TRUE(arrows->buyArrows->activeSelf());
}

TEST_F(LessonTest, TheControlsPickerStoresTheChosenLayoutAndGivesTheControlsBack) {
  Enter("Tutorial_3.2");
  auto* picker = engine::GameObject::Create("Controls")->AddComponent<TutorControls>();
  engine.Frame(kFrame);
  struct Choice {
    void (TutorControls::*select)();
    int stored;
  };
  for (const Choice& c : {Choice{&TutorControls::SelectFloat, 1}, Choice{&TutorControls::SelectButtons, 3},
                          Choice{&TutorControls::SelectFixed, 0}}) {
    profile->controlsType = 4;
    (picker->*c.select)();
    EXPECT_EQ(profile->controlsType, c.stored);
  }
}

}  // namespace
}  // namespace Brawler::test

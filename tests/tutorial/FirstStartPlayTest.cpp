// A new player's first start, end to end, in the game's own engine (built as the executable builds it),
// headless with a fixed frame length, from a fresh data folder: the consent panel, "Tutorial 1",
// "Tutorial 2", the guided menu (the free spin, its claim, the guide hero bought, Play), "Tutorial_3.1",
// "Tutorial_3.2" (the control picker, the teleporter, the last enemy, the pistol upgrade, home), the menu
// with the guide over and a first free fight; then a second start, which goes to the menu and keeps
// every file and every coin. Buttons are tapped where they show on the screen, through the input
// module and the interface's pointer routing; each stage waits for the scene or the step it needs.
// Pictures of every stage are written to FIRST_START_SHOTS when it is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "FoundationTest.h"
#include "app/Game.h"
#include "fighters/Player.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/SavePoints.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "rewards/Roulette.h"
#include "screens/GiftCorner.h"
#include "services/GDPR.h"
#include "tutorial/TipLessons.h"
#include "tutorial/TutorialReport.h"
#include "ui/GetSessionEnum.h"
#include "ui/HeroStore.h"
#include "ui/Menu.h"

namespace Brawler::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string SceneName() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : "";
}

bool Shown(const engine::Button* button) {
  return button && button->interactable() && button->gameObject()->activeInHierarchy();
}

/// The files of the data folder, as paths inside it.
std::set<std::string> Files(const std::string& folder) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), folder).string());
  return files;
}

/// The tutorial steps of the analytics file, as their two-digit numbers, in the order sent.
std::vector<int> FunnelNumbers(const std::string& analytics) {
  std::vector<int> numbers;
  std::ifstream in(analytics);
  for (std::string line; std::getline(in, line);) {
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.contains("eventId") || !json["eventId"].is_string()) continue;
    const std::string id = json["eventId"];
    if (!id.starts_with("Tutorial:") || id.size() < 11) continue;
    numbers.push_back(std::stoi(id.substr(9, 2)));
  }
  return numbers;
}

class FirstStartPlayTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Quit();
    std::error_code ec;
    std::filesystem::remove_all(folder.path + "-services", ec);
  }

  /// Starts the game as the executable does, at its start scene.
  void Launch() {
    Tutorial::TutorialReport::Reset();
    engine = std::make_unique<engine::Engine>();
    GameOptions options;
    options.headless = true;
    options.drawOnlyWhenAsked = true;
    options.online = false;
    RegisterGame(*engine, options);
    input = engine->GetModule<engine::InputModule>();
    render = engine->GetModule<engine::RenderModule>();
    scenes.clear();
    loadedId = engine::SceneManager::sceneLoaded.Add(
        [this](engine::Scene& scene, engine::LoadSceneMode) { scenes.push_back(scene.name()); });
    engine::SceneManager::LoadScene(StartSceneName());
    engine->Frame(0.0f);
  }

  /// Ends the run as the game's quit does: held saves are written.
  void Quit() {
    if (!engine) return;
    engine->NotifyQuit();
    SavePoints::RoundEnded();
    engine::SceneManager::sceneLoaded.Remove(loadedId);
    engine.reset();
  }

  /// Runs frames until `done` holds, at most `seconds` of game time; false when it never held.
  bool RunUntil(const std::function<bool()>& done, float seconds) {
    for (int i = static_cast<int>(seconds / kFrame); i > 0; --i) {
      if (done()) return true;
      engine->Frame(kFrame);
    }
    return done();
  }
  bool ReachScene(const std::string& name, float seconds = 60) {
    return RunUntil([&] { return SceneName() == name; }, seconds);
  }
  void Run(float seconds) { engine->RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  /// A finger taps the middle of what `object` covers on the screen.
  void Tap(const engine::GameObject* object) {
    ASSERT_NE(object, nullptr);
    auto* rect = engine::RectTransform::Of(object->transform());
    ASSERT_NE(rect, nullptr) << object->name() << " is not on the interface";
    const engine::Vector2 at = rect->worldRect().center();
    input->PushPointer(9, engine::InputModule::PointerAction::Down, at);
    engine->Frame(kFrame);
    input->PushPointer(9, engine::InputModule::PointerAction::Up, at);
    engine->Frame(kFrame);
  }

  /// Plays the input script of one stage (times from now), from tests/tutorial; the fingers the last
  /// stage left down are lifted first.
  void Play(const std::string& file) {
    Lift();
    std::string error;
    ASSERT_TRUE(input->LoadScript(std::string(BRAWLER_TEST_SOURCE_DIR) + "/" + file, &error)) << error;
  }

  /// Fights as a player does until `done` holds, at most `seconds` of game time: a shown tip is
  /// closed with its button; otherwise the move stick walks the player ("Fighter") toward the nearest
  /// living enemy and the aim stick punches toward it, in strokes of half a second.
  bool FightUntil(const std::function<bool()>& done, float seconds) {
    constexpr engine::Vector2 kMoveStick{220, 198}, kAimStick{1060, 198};
    constexpr float kReach = 110;
    constexpr int kMove = 1, kAim = 3;
    const int strokes = static_cast<int>(seconds / 0.5f);
    for (int stroke = 0; stroke < strokes; ++stroke) {
      if (done()) break;
      if (Tutorial::BoxAnim* tip = OpenTip()) {
        Lift();
        Tap(tip->hideButton->gameObject());
        continue;
      }
      const Person::Player* me = FindFighter("Fighter");
      const Person::Player* enemy = me ? NearestEnemy(*me) : nullptr;
      if (!enemy) {
        Lift();
        if (RunUntil(done, 0.5f)) break;
        continue;
      }
      const engine::Vector2 off = enemy->transform()->position() - me->transform()->position();
      const float side = off.x < 0 ? -1.0f : 1.0f;
      Hold(kMove, kMoveStick, std::abs(off.x) > 1.2f ? kMoveStick + engine::Vector2{side * kReach, 0} : kMoveStick);
      Hold(kAim, kAimStick, kAimStick + engine::Vector2{side * kReach, std::clamp(off.y, -1.0f, 1.0f) * kReach * 0.5f});
      if (RunUntil(done, 0.35f)) break;
      input->PushPointer(kAim, engine::InputModule::PointerAction::Up, kAimStick);
      if (RunUntil(done, 0.15f)) break;
    }
    Lift();
    return RunUntil(done, 0);
  }

  static Person::Player* FindFighter(const std::string& name) {
    for (Person::Player* fighter : engine::FindObjectsOfType<Person::Player>())
      if (fighter->gameObject()->name() == name) return fighter;
    return nullptr;
  }
  static const Person::Player* NearestEnemy(const Person::Player& me) {
    const Person::Player* nearest = nullptr;
    float best = 1e9f;
    for (const Person::Player* fighter : engine::FindObjectsOfType<Person::Player>()) {
      if (fighter == &me || !fighter->Alive()) continue;
      const float d = (fighter->transform()->position() - me.transform()->position()).magnitude();
      if (d < best) best = d, nearest = fighter;
    }
    return nearest;
  }
  static Tutorial::BoxAnim* OpenTip() {
    for (Tutorial::BoxAnim* tip : engine::FindObjectsOfType<Tutorial::BoxAnim>())
      if (tip->Shown() && Shown(tip->hideButton.get())) return tip;
    return nullptr;
  }
  /// A finger held on a stick: down at `from` (unless it is down already), then moved to `to`.
  void Hold(int finger, engine::Vector2 from, engine::Vector2 to) {
    if (!input->FingerInUse(finger)) input->PushPointer(finger, engine::InputModule::PointerAction::Down, from);
    input->PushPointer(finger, engine::InputModule::PointerAction::Move, to);
  }
  /// Lifts every finger that is down.
  void Lift() {
    for (int finger = 0; finger <= 10; ++finger)
      if (input->FingerInUse(finger)) input->PushPointer(finger, engine::InputModule::PointerAction::Up, {0, 0});
  }

  /// Runs a frame and keeps its picture in FIRST_START_SHOTS, when it is set (the run is the same
  /// either way).
  void Shot(const std::string& name) {
    const char* dir = std::getenv("FIRST_START_SHOTS");
    const bool keep = dir && *dir;
    if (keep) render->DrawNextFrame();
    engine->Frame(kFrame);
    if (!keep) return;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(render->SaveScreenshot(std::string(dir) + "/" + std::to_string(++shots) + "-" + name + ".png"));
  }

  static HeroType Centred(const HeroStore& store) {
    const HeroCard* card = store.Centred();
    return card ? card->hero : HeroType::None;
  }

  static PlayerGlobalSettings& Profile() {
    PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
    EXPECT_NE(p, nullptr);
    static PlayerGlobalSettings none;
    return p ? *p : none;
  }

  TempDataFolder folder;
  std::unique_ptr<engine::Engine> engine;
  engine::InputModule* input = nullptr;
  engine::RenderModule* render = nullptr;
  std::vector<std::string> scenes;
  int loadedId = 0;
  int shots = 0;
};

TEST_F(FirstStartPlayTest, ANewPlayerPlaysThroughTheTutorialsAndTheGuidedMenuIntoAFreeFight) {
  Launch();

  // Consent.
  GDPR* consent = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        consent = engine::FindObjectOfType<GDPR>();
        return consent && consent->IsShown() && consent->acceptButton;
      },
      10))
      << "the consent panel never showed";
  Shot("consent");
  Tap(consent->acceptButton->gameObject());
  ASSERT_TRUE(ReachScene("Tutorial 1", 20)) << "accepting did not start the first lesson";
  Run(1);
  Shot("tutorial1");

  // "Tutorial 1" and "Tutorial 2", by their input scripts.
  Play("lesson1.json");
  ASSERT_TRUE(ReachScene("Tutorial 2", 120))
      << "the first lesson never ended; steps sent: " << nlohmann::json(Tutorial::TutorialReport::Steps()).dump();
  Run(1);
  Shot("tutorial2");
  Play("lesson2.json");
  ASSERT_TRUE(ReachScene("Menu", 120)) << "the second lesson never ended";
  EXPECT_EQ(Profile().tutorialsFinished, 1);

  // The guided menu: the gift corner starts the guide and offers the free spin.
  GiftsTransitions::GiftsUITransitions* corner = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        corner = engine::FindObjectOfType<GiftsTransitions::GiftsUITransitions>();
        return corner && Shown(corner->rouletteButton.get());
      },
      10))
      << "the gift corner never offered the free spin";
  EXPECT_EQ(Profile().customMenu, 1);
  Shot("guide-spin");
  const int coinsBeforeSpin = Profile().points;
  Tap(corner->rouletteButton->gameObject());
  Roulette::Roulette* roulette = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        roulette = engine::FindObjectOfType<Roulette::Roulette>();
        // The claim shows at once during the guide, but the player taps it once its banner has grown.
        return roulette && Shown(roulette->claimButton.get()) && roulette->prizeBanner &&
               roulette->prizeBanner->transform()->localScale().x > 0.99f;
      },
      20))
      << "the wheel never offered its prize";
  Shot("guide-prize");
  Tap(roulette->claimButton->gameObject());
  EXPECT_EQ(Profile().points, coinsBeforeSpin + 2000) << "the lesson's prize is 2000 coins";

  // The store lesson: the store opens on the guide hero; buy it, then Play.
  HeroStore* store = nullptr;
  ASSERT_TRUE(RunUntil(
      [&] {
        store = engine::FindObjectOfType<HeroStore>();
        return Profile().customMenu == 2 && store && Shown(store->buyButton()) &&
               Centred(*store) == HeroType::SailorMoon;
      },
      10))
      << "the claim did not open the store lesson on the guide hero";
  Shot("guide-store");
  Tap(store->buyButton()->gameObject());
  Menu* menu = Menu::Find();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(RunUntil([&] { return store->CentredUnlocked() && Shown(menu->playButton.get()); }, 10))
      << "buying the guide hero did not bring the Play button";
  Shot("guide-play");
  Tap(menu->playButton->gameObject());
  ASSERT_TRUE(ReachScene("Tutorial_3.1", 20)) << "Play did not start the guided battle";
  EXPECT_EQ(Profile().customMenu, 3);

  // The guided battle.
  Run(1);
  Shot("tutorial3.1");
  ASSERT_TRUE(FightUntil([] { return SceneName() == "Tutorial_3.2"; }, 120)) << "the disarm lesson never ended";
  Run(1);
  Shot("tutorial3.2");
  Play("battle32.json");
  ASSERT_TRUE(ReachScene("Menu", 180)) << "the last lesson never came home";
  EXPECT_EQ(Profile().tutorialsFinished, 2);
  ASSERT_TRUE(RunUntil([&] { return Profile().customMenu == 5; }, 5)) << "coming home did not end the guide";
  Run(2);
  Shot("menu-guide-over");
  menu = Menu::Find();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->img && menu->img->isActiveAndEnabled()) << "the hint over the story button shows";

  // A first free fight, from the menu's free-fight button through the store's start.
  GetSessionEnum* freeFight = nullptr;
  for (GetSessionEnum* mode : engine::FindObjectsOfType<GetSessionEnum>())
    if (mode->sessionType == GameSessionType::PVEOneVSOne) freeFight = mode;
  ASSERT_NE(freeFight, nullptr);
  Tap(freeFight->gameObject());
  // The carousel comes to rest on the hero the player chose last, the one the guide sold.
  ASSERT_TRUE(RunUntil(
      [&] {
        store = engine::FindObjectOfType<HeroStore>();
        return store && Shown(menu->playButton.get()) && Centred(*store) == HeroType::SailorMoon;
      },
      5))
      << "free fight did not open the store on the player's hero";
  Tap(menu->playButton->gameObject());
  ASSERT_NE(SaveFile::Instance(), nullptr);
  EXPECT_EQ(SaveFile::Instance()->heroSaveSettings.selectedHero, HeroType::SailorMoon);
  ASSERT_TRUE(RunUntil([&] { return engine::FindObjectOfType<Matches::ResultsHandler>() != nullptr; }, 30))
      << "the free fight never loaded; scenes " << nlohmann::json(scenes).dump();
  Run(3);
  Shot("free-fight");

  std::vector<int> funnel = FunnelNumbers(folder.path + "-services/analytics.jsonl");
  // Knocking the enemy's gun out (20) is the disarm lesson's aim but not needed to win it: whether a
  // punch does it depends on the fight, which the enemy's random choices vary from run to run.
  if (auto disarm = std::find(funnel.begin(), funnel.end(), 20);
      disarm != funnel.end() && disarm != funnel.begin() && *(disarm - 1) == 19)
    funnel.erase(disarm);
  // Consent to the lobby (1-11); the roulette's banner and claim (14, 15); the store opens centred on
  // the hero the player owns, whose start set-up at the store step sends Press_Start (17), then the
  // guide hero is bought (16) and its start set up (17); the guided battle (18-29), its disarm tip
  // closing in both levels (19). Home at guided step 3 ends the guide, so the second lobby (30) is
  // passed over.
  std::vector<int> expected;
  for (int n = 1; n <= 11; ++n) expected.push_back(n);
  for (int n : {14, 15, 17, 16, 17, 18, 19, 21, 19, 22, 23, 24, 25, 26, 27, 28, 29}) expected.push_back(n);
  EXPECT_EQ(funnel, expected) << "the analytics file holds the funnel in order";

  // A second start: the menu, with every file and coin kept.
  const int coins = Profile().points;
  Quit();
  const std::set<std::string> before = Files(folder.path);
  Launch();
  ASSERT_TRUE(ReachScene("Menu", 20));
  EXPECT_EQ(scenes, (std::vector<std::string>{"Start", "Menu"}));
  EXPECT_EQ(Profile().points, coins);
  EXPECT_EQ(Profile().tutorialsFinished, 2);
  EXPECT_EQ(Profile().customMenu, 5);
  const std::set<std::string> after = Files(folder.path);
  for (const std::string& file : before) EXPECT_TRUE(after.count(file)) << file << " was deleted";
  Shot("second-start");
}

}  // namespace
}  // namespace Brawler::test

// The rules the guided first menu's step sets in the menu, each on the real menu scene of the game's
// own engine, headless and offline, on both sides of its threshold: the scene is entered with the
// profile at a step where the rule holds and at one where it is lifted. (The step moves only by the
// guide's own actions; the gift corner moves 0 and 3 on as the menu wakes, so the cases use the
// steps it leaves as they are.)
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>

#include "FoundationTest.h"
#include "app/Game.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "ui/GameSettings.h"
#include "ui/GameSettingsMenu.h"
#include "ui/Menu.h"

namespace Brawler::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ProfileFile : public SavedFields<PlayerGlobalSettingsData> {};

struct Progress {
  int tutorialsFinished;
  int customMenu;
};

class GuideRulesTest;

struct Rule {
  const char* name;
  Progress holds, lifted;
  /// Whether the rule is in force in the menu as it stands (it may press buttons and run frames).
  std::function<bool(GuideRulesTest&)> inForce;
};

class GuideRulesTest : public ::testing::TestWithParam<Rule> {
 public:
  /// Enters the menu with the profile at this progress: a returning player's start reaches the menu,
  /// then the menu is entered again with the progress set.
  void EnterMenu(Progress progress) {
    ProfileFile profile;
    profile.tutorialsFinished = 2;
    profile.customMenu = 5;
    profile.gdpr = true;
    ASSERT_TRUE(SaveManager(PlayerGlobalSettings::FileName).Save(profile));
    engine = std::make_unique<engine::Engine>();
    GameOptions options;
    options.headless = true;
    options.drawOnlyWhenAsked = true;
    options.online = false;
    RegisterGame(*engine, options);
    engine::SceneManager::LoadScene(StartSceneName());
    engine->Frame(0.0f);
    ASSERT_TRUE(RunUntilMenu());
    PlayerGlobalSettings* p = PlayerGlobalSettings::Instance();
    ASSERT_NE(p, nullptr);
    p->tutorialsFinished = progress.tutorialsFinished;
    p->customMenu = progress.customMenu;
    p->SaveToDefaultPath();
    engine::SceneManager::LoadScene("Menu");
    engine->Frame(kFrame);
    ASSERT_TRUE(RunUntilMenu());
    Run(1.5f);
    ASSERT_EQ(p->customMenu, progress.customMenu) << "the case's step is one the menu leaves as it is";
    menu = Menu::Find();
    side = GameSettingsMenu::Find();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(side, nullptr);
  }
  void Leave() { engine.reset(); }

  bool RunUntilMenu() {
    for (int i = 0; i < 600; ++i) {
      engine::Scene* scene = engine::SceneManager::GetActiveScene();
      if (scene && scene->name() == "Menu" && Menu::Find()) return true;
      engine->Frame(kFrame);
    }
    return false;
  }
  void Run(float seconds) { engine->RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  TempDataFolder folder;
  std::unique_ptr<engine::Engine> engine;
  Menu* menu = nullptr;
  GameSettingsMenu* side = nullptr;
};

bool Active(const engine::Button* button) { return button && button->gameObject()->activeInHierarchy(); }

TEST_P(GuideRulesTest, HoldsBelowItsStepAndIsLiftedPastIt) {
  const Rule& rule = GetParam();
  for (const bool holding : {true, false}) {
    const Progress at = holding ? rule.holds : rule.lifted;
    EnterMenu(at);
    if (HasFatalFailure()) return;
    EXPECT_EQ(rule.inForce(*this), holding)
        << rule.name << (holding ? " should hold" : " should be lifted") << " with tutorialsFinished "
        << at.tutorialsFinished << " and guided step " << at.customMenu;
    Leave();
  }
}

const Rule kRules[] = {
    {"the store's back button does not close the store",
     {2, 2},
     {2, 4},
     [](GuideRulesTest& t) {
       t.menu->CharStore(1);
       t.Run(1);
       if (!t.menu->IsStoreActive()) return false;
       t.menu->StoreBack->onClick.Invoke();
       t.Run(1.5f);
       return t.menu->IsStoreActive();
     }},
    {"the quests button does nothing before the guide's fourth step",
     {2, 2},
     {2, 4},
     [](GuideRulesTest& t) {
       t.side->OpenQuests();
       t.Run(0.5f);
       return std::string(t.side->OpenPanel()).empty();
     }},
    {"the quests button does nothing before both tutorials are done",
     {1, 5},
     {2, 5},
     [](GuideRulesTest& t) {
       t.side->OpenQuests();
       t.Run(0.5f);
       return std::string(t.side->OpenPanel()).empty();
     }},
    {"the no-ads button is hidden in the menu",
     {2, 4},
     {2, 5},
     [](GuideRulesTest& t) { return !Active(t.menu->NoAds.get()); }},
    {"the no-ads button is hidden in the settings panel",
     {2, 4},
     {2, 5},
     [](GuideRulesTest& t) { return t.side->settings && !Active(t.side->settings->NoAds.get()); }},
    {"offline, the story button is not switched off",
     {2, 4},
     {2, 5},
     [](GuideRulesTest& t) { return t.menu->storyButton && t.menu->storyButton->interactable(); }},
    {"offline, the daily banner opens without asking for the internet",
     {2, 4},
     {2, 5},
     [](GuideRulesTest& t) {
       t.menu->EveryDayBonus();
       t.Run(0.5f);
       return !t.side->NoInternetOpen();
     }},
    {"the quests and achievements buttons keep their scene colours",
     {2, 4},
     {2, 5},
     [](GuideRulesTest& t) {
       const engine::Color white = engine::Color::white();
       return t.side->achButton && t.side->questButton && !(t.side->achButton->colors().disabledColor == white) &&
              !(t.side->questButton->colors().disabledColor == white);
     }},
};

INSTANTIATE_TEST_SUITE_P(Rules, GuideRulesTest, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& info) {
                           // The rule's words as one name: "TheStoresBackButton..."
                           std::string name;
                           bool upper = true;
                           for (const char* c = info.param.name; *c; ++c) {
                             if (!std::isalnum(static_cast<unsigned char>(*c))) {
                               upper = *c == ' ' || *c == '-' || *c == ',';
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                             upper = false;
                           }
                           return name;
                         });

}  // namespace
}  // namespace Brawler::test

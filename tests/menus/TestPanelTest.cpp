// The developer test panel: its button waits for the test flag, 200 souls a press (with the souls
// counter's animation, or straight into the profile without one), and the rank stars up and down.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/StaticSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStatsStore.h"
#include "progression/ProgressionLinks.h"
#include "progression/SoulsHandler.h"
#include "ui/SoulsCheatButton.h"

namespace Brawler {
namespace {

// Drives the test panel as a developer would and reads the results from the profile, the
// achievement stats, the panel's texts and a counting analytics double. Souls take one of two
// routes: through a SoulsHandler if the scene has one, which needs frames to finish, or straight
// into the profile. The fixture sets a static flag and a static analytics pointer, so both are
// reset after each test.
struct CountedAnalytics : IProgressionAnalytics {
  int souls = 0;
  void IncrementCoins(int) override {}
  void IncrementSouls(int s) override { souls += s; }
  void LogTutorialSteps(int) override {}
};

class TestPanelTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    StaticSettings::UseCheatForTest = false;
    profile = PlayerGlobalSettings::CreateInstance();
    profile->souls = 0;
    auto* global = engine::GameObject::Create("Global");
    // The object stays inactive while its components are added, so the asset path is in place
    // before they become active.
    global->SetActive(false);
    global->AddComponent<AchievementListData>()->asset = AchievementListData::AssetPath;
    global->AddComponent<AchievementStatsStore>();
    global->SetActive(true);
    ProgressionLinks::analytics = &analytics;
    auto* root = engine::GameObject::Create("Cheats");
    // The panel is left active here, unlike the button, so finding it closed later shows that the
    // component closed it.
    panelObject = engine::GameObject::Create("Panel", root->transform());
    auto* buttonObject = engine::GameObject::Create("Button", root->transform());
    buttonObject->SetActive(false);
    cheats = root->AddComponent<SoulsCheatButton>();
    cheats->cheatMenu = panelObject;
    cheats->button = buttonObject->AddComponent<engine::Button>();
    cheats->rankText = engine::GameObject::Create("Stars", panelObject->transform())->AddComponent<engine::Text>();
    cheats->realRankText = engine::GameObject::Create("Rank", panelObject->transform())->AddComponent<engine::Text>();
  }
  void TearDown() override {
    StaticSettings::UseCheatForTest = false;
    // The pointer leads to a member of the fixture and would dangle once the fixture is destroyed.
    ProgressionLinks::analytics = nullptr;
  }
  void Frames(int n) { engine.RunFrames(n, 1.0f / 60); }

  CountedAnalytics analytics;
  PlayerGlobalSettings* profile = nullptr;
  engine::GameObject* panelObject = nullptr;
  SoulsCheatButton* cheats = nullptr;
};

TEST_F(TestPanelTest, WithoutTheFlagTheButtonStaysAndThePanelNeverOpens) {
  Frames(120);
  EXPECT_FALSE(cheats->button->gameObject()->activeSelf());
  EXPECT_FALSE(panelObject->activeSelf());
  StaticSettings::UseCheatForTest = true;
  // The flag is raised after two seconds of running, so it must be watched and not read just once
  // at the start.
  Frames(2);
  EXPECT_TRUE(cheats->button->gameObject()->activeSelf());
  EXPECT_FALSE(panelObject->activeSelf());
  // Invoking the event, not the handler, also checks that the button was hooked up.
  cheats->button->onClick.Invoke();
  EXPECT_TRUE(panelObject->activeSelf());
  EXPECT_EQ(cheats->rankText->text(), "stars 0");
  // The expected rank comes from the loaded table, so a change of its thresholds doesn't break the
  // test.
  EXPECT_EQ(cheats->realRankText->text(), "rank " + std::to_string(AchievementListData::instance->ranks.GetRank(0)));
  cheats->CloseCheatMenu();
  EXPECT_FALSE(panelObject->activeSelf());
}

TEST_F(TestPanelTest, ThreePressesWithACounterAddSixHundredSoulsWithAnalytics) {
  auto* souls = engine::GameObject::Create("Souls")->AddComponent<SoulsHandler>();
  Frames(1);
  // All three presses fall between two frames, so each must add to the ones still being counted: 3
  // x 200 = 600.
  for (int i = 0; i < 3; ++i) cheats->GetTwoHandredSouls();
  // Four seconds leave time for the counter's animation to end before the profile is read.
  Frames(240);
  EXPECT_EQ(profile->souls, 600);
  EXPECT_EQ(analytics.souls, 600);
  (void)souls;
}

TEST_F(TestPanelTest, WithoutACounterTheProfileTakesTheSoulsAndIsSaved) {
  Frames(1);
  cheats->GetTwoHandredSouls();
  // No frame has run since the press, so the souls must have gone in directly.
  EXPECT_EQ(profile->souls, 200);
  PlayerGlobalSettings::DestroyInstance();
  engine.Frame(0.02f);
  EXPECT_EQ(PlayerGlobalSettings::CreateInstance()->souls, 200);
}

TEST_F(TestPanelTest, TheRankGoesUpAndDownButNeverBelowZeroStars) {
  Frames(1);
  cheats->DescreaseRank();
  EXPECT_EQ(AchievementStats::instance->RankStars(), 0);
  EXPECT_EQ(cheats->rankText->text(), "stars 0");
  // Three stars after three presses also show that the refused step down left no debt; otherwise
  // the result would be 2.
  for (int i = 0; i < 3; ++i) cheats->AddRank();
  EXPECT_EQ(AchievementStats::instance->RankStars(), 3);
  EXPECT_EQ(cheats->rankText->text(), "stars 3");
  EXPECT_EQ(cheats->realRankText->text(), "rank " + std::to_string(AchievementListData::instance->ranks.GetRank(3)));
  cheats->DescreaseRank();
  EXPECT_EQ(cheats->rankText->text(), "stars 2");
}

}  // namespace
}  // namespace Brawler

// The results screen: the coin texts, the claims' timings after the chest's shock wave, a single
// or doubled claim paid once through the coin counter, and only bot levels in the played lists.
#include <gtest/gtest.h>

#include <utility>

#include "FoundationTest.h"
#include "fighters/FoundationServices.h"
#include "foundation/LevelSettings.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "match/ResultsHandler.h"
#include "match/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/CoinsHandler.h"
#include "progression/ProgressionLinks.h"

namespace Brawler::test {
namespace {

using Matches::ResultsHandler;

// Builds the screen by hand in an empty arena scene, with just the objects its handler touches.
// The profile's 70 match points and the handler's 40 current points give the total of 110 that the
// tests count on.
class ResultsScreenTest : public FoundationTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    // The builder adds nothing; it only lets a scene of this name load. TearDown takes it out
    // again, because the library's registrations are not tied to one test.
    engine::SceneLibrary::RegisterBuilder("Arena Docks", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Arena Docks");
    engine.Frame(0.0f);
    profile = PlayerGlobalSettings::CreateInstance();
    profile->matchPoints = 70;
    auto* counters = engine::GameObject::Create("Counters");
    coins = counters->AddComponent<CoinsHandler>();
    coins->counterText = Label("CoinsText");
    coins->animationTime = 0.2f;
    results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
    results->currentPoints = 40;
    results->pointsNum = Label("PointsNum");
    results->underCoinsPoints = Label("Under");
    results->rightCoinsText = Label("Right");
    // Must exist before the two claim buttons, as ButtonUnder parents them to it.
    results->buttons = engine::GameObject::Create("Buttons");
    results->claimButton = ButtonUnder("Claim");
    results->claim2Button = ButtonUnder("Claim2");
    auto* banner = engine::GameObject::Create("Banner");
    banner->ReplaceTransform<engine::RectTransform>();
    banner->AddComponent<engine::UiImage>();
    results->chestBanner = banner->AddComponent<engine::AnimatedLayout>();
    // One second, so that the chest test can look shortly before and shortly after the end.
    results->shockwaveSeconds = 1.0f;
    engine.Frame(kFrame);
  }
  void TearDown() override { engine::SceneLibrary::UnregisterBuilder("Arena Docks"); }
  engine::Text* Label(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->ReplaceTransform<engine::RectTransform>();
    return go->AddComponent<engine::Text>();
  }
  // Needs results->buttons to be set. The AnimatedLayout carries the fade that Alpha reads, so a
  // button without it would break that helper.
  engine::Button* ButtonUnder(const std::string& name) {
    auto* go = engine::GameObject::Create(name, results->buttons->transform());
    go->ReplaceTransform<engine::RectTransform>();
    go->AddComponent<engine::UiImage>();
    go->AddComponent<engine::AnimatedLayout>();
    return go->AddComponent<engine::Button>();
  }
  float Alpha(engine::Button* b) { return b->GetComponent<engine::AnimatedLayout>()->color().a; }
  // Adding 0.5 before the cast rounds to the nearest whole frame: 0.45 s is 27 frames, even if the
  // division comes out slightly below 27.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  PlayerGlobalSettings* profile = nullptr;
  CoinsHandler* coins = nullptr;
  ResultsHandler* results = nullptr;
};

TEST_F(ResultsScreenTest, TheScreenShowsTheMatchTotal) {
  results->SetResultsNumbers();
  EXPECT_EQ(results->Total(), 110);
  EXPECT_EQ(results->pointsNum->text(), "110 " + LocalizationLoader::GetString(LocalizationString::CoinsEarned));
  EXPECT_EQ(results->underCoinsPoints->text(), "+110");
}

// The checks fall at 0.9 s and 1.1 s, either side of the one-second wave. The buttons are hidden
// as soon as the chest opens and come back without a further call from the test.
TEST_F(ResultsScreenTest, TheChestsShockWaveEndsBeforeTheClaimsShow) {
  results->ChestOpen();
  EXPECT_FALSE(results->buttons->activeSelf());
  Run(0.9f);
  EXPECT_FALSE(results->ShockwaveStopped());
  Run(0.2f);
  EXPECT_TRUE(results->ShockwaveStopped());
  EXPECT_TRUE(results->buttons->activeSelf());
}

// Times count from OnShockwaveStop. The doubled claim is fully visible by 0.45 s, while the single
// one is still invisible at 1.95 s, half faded in at 2.2 s and complete by 2.5 s. It takes presses
// only after its fade, so a half-visible button cannot be pressed.
TEST_F(ResultsScreenTest, TheDoubledClaimShowsFirstAndTheSingleClaimTwoSecondsLater) {
  results->OnShockwaveStop();
  EXPECT_TRUE(results->buttons->activeSelf());
  EXPECT_FALSE(results->claimButton->interactable());
  Run(0.45f);
  EXPECT_NEAR(Alpha(results->claim2Button.get()), 1.0f, 0.01f);
  EXPECT_NEAR(Alpha(results->claimButton.get()), 0.0f, 0.01f);
  Run(1.5f);  // 1.95 s
  EXPECT_NEAR(Alpha(results->claimButton.get()), 0.0f, 0.01f);
  EXPECT_FALSE(results->claimButton->interactable());
  Run(0.25f);  // 2.2 s: half way in
  // The wide tolerance leaves room for a frame or two of difference in when the fade begins.
  EXPECT_NEAR(Alpha(results->claimButton.get()), 0.5f, 0.1f);
  EXPECT_FALSE(results->claimButton->interactable());
  Run(0.3f);  // 2.5 s
  EXPECT_NEAR(Alpha(results->claimButton.get()), 1.0f, 0.01f);
  EXPECT_TRUE(results->claimButton->interactable());
}

// Step 4 still hides the doubled claim and step 5 is the first to offer it, so the pair pins the
// exact boundary.
TEST_F(ResultsScreenTest, TheDoubledClaimIsOfferedOnlyOnceTheGuidedMenuIsOver) {
  for (const auto& [step, offered] : {std::pair{4, false}, std::pair{5, true}}) {
    profile->customMenu = step;
    // Hidden again before each pass, so that an active button can only come from the call that
    // follows.
    results->claim2Button->gameObject()->SetActive(false);
    results->OnShockwaveStop();
    EXPECT_EQ(results->claim2Button->gameObject()->activeSelf(), offered) << "guided step " << step;
    // Lets the timed fades of this pass run out before the next one starts its own.
    Run(3.0f);
  }
}

// The payment and the counter on screen run apart: the profile and its file change inside Claim,
// the text only later. Whichever claim comes first settles the payment, and later ones add
// nothing.
TEST_F(ResultsScreenTest, ASingleClaimPaysTheTotalOnceIntoTheSavedProfileAtOnce) {
  // Amounts are checked against the starting balance, so the test does not depend on what a new
  // profile holds.
  const int before = profile->points;
  // Puts the old balance on the counter, so the later check can tell a counter that has not moved
  // from one never written.
  coins->SetCoinsText();
  results->Claim();
  EXPECT_FALSE(results->claimButton->interactable());
  EXPECT_EQ(results->rightCoinsText->text(), "110");
  // Paid and saved when the claim is pressed: a quit before the counter moves loses nothing.
  EXPECT_EQ(results->PaidCoins(), 110);
  EXPECT_EQ(profile->points, before + 110);
  // Read from the file into a separate record, because the profile in memory would show the new
  // balance even if nothing had been saved.
  SavedFields<PlayerGlobalSettingsData> onDisk;
  ASSERT_EQ(SaveManager(PlayerGlobalSettings::FileName).Load(onDisk).status, LoadStatus::Loaded);
  EXPECT_EQ(onDisk.points, before + 110);
  Run(0.3f);
  EXPECT_EQ(coins->counterText->text(), std::to_string(before));  // the counter follows later
  // At 0.9 s after the claim the counter has reached the new balance, its own 0.2 s animation
  // included.
  Run(0.6f);
  EXPECT_EQ(coins->counterText->text(), std::to_string(before + 110));
  results->Claim();
  results->_Claim2();  // an ad answering after the single claim pays nothing
  Run(1.0f);
  EXPECT_EQ(profile->points, before + 110);
}

// Twice 110 is 220. The repeated callback and the single claim after it must both be ignored; if
// either paid, the profile would hold 440 or 330 more instead.
TEST_F(ResultsScreenTest, TheDoubledClaimPaysTwiceTheTotalAtMostOnce) {
  const int before = profile->points;
  results->_Claim2();
  results->_Claim2();  // the ad service calling back twice
  results->Claim();
  Run(1.0f);
  EXPECT_EQ(results->PaidCoins(), 220);
  EXPECT_EQ(profile->points, before + 220);
}

// The flag chooses the list to add to, and a scene is added only if that mode's own level names
// contain it. Arena Rooftops without the flag and Arena Docks with it are therefore left out, as
// are the league and menu scenes.
TEST_F(ResultsScreenTest, OnlyBotLevelsAreListedAsPlayedAndEachOnce) {
  // The settings are handed out as const and edited in place here, so the copy taken below goes
  // back at the end. The checks are EXPECTs, which let the test run on to that line even when they
  // fail.
  auto& levels = const_cast<LevelSettings&>(FoundationServices::Settings()).botLevels;
  const auto saved = levels;
  levels.levelNames = {"Arena Docks", "Arena Temple"};
  levels.easeLevelNames = {"Arena Rooftops"};
  profile->levelsPlays.clear();
  profile->easyLevelsPlays.clear();
  using Project::SceneManager::SceneManager;
  for (const char* scene : {"Arena Docks", "Arena Docks", "League 3", "Menu", "Arena Rooftops"})
    SceneManager::AddScene(scene, false);
  SceneManager::AddScene("Arena Rooftops", true);
  SceneManager::AddScene("Arena Docks", true);
  EXPECT_EQ(profile->levelsPlays, (std::vector<std::string>{"Arena Docks"}));
  EXPECT_EQ(profile->easyLevelsPlays, (std::vector<std::string>{"Arena Rooftops"}));
  levels = saved;
}

}  // namespace
}  // namespace Brawler::test

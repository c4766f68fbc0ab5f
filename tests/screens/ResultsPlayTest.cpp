// The results screen at the end of a real bot match, run headless in the game's own engine: the
// doubled claim pays twice the match's coins once, even when the ad service calls its reward back
// twice, and the home control leads back to the menu with the coins on the profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FoundationTest.h"
#include "app/Game.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/Screenshot.h"
#include "match/EndCharacterDrawer.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "services/AdsModel.h"
#include "services/IADSService.h"

namespace Brawler::test {
namespace {

/// An ad service whose rewarded videos pay their reward twice, and whose video buttons work at once.
class TwiceRewardingAds : public IADSService {
 public:
  int rewardedShows = 0;
  void Init() override {}
  void ShowWinRvVideo(AdCallback callback, WinVideoPlacement, bool) override {
    if (callback) callback();
  }
  void ShowFleeVideo(AdCallback callback, InterstitialPlacement, bool) override {
    if (callback) callback();
  }
  void ShowVideoForReward(AdCallback callback, RewardedPlacement) override {
    ++rewardedShows;
    if (!callback) return;
    callback();
    callback();
  }
  bool IsPlacementReady(const std::string&) override { return true; }
  void SetupButton(engine::Button* button, const std::string&, AdCallback callbackAd, AdCallback, AdCallback,
                   engine::Component*) override {
    button->setInteractable(true);
    button->onClick.SetListener(callbackAd);
  }
};

class ResultsPlayTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    GameOptions options;
    options.headless = true;
    options.drawOnlyWhenAsked = true;
    options.session = "PVEOneVSOne";
    RegisterGame(engine, options);
    engine::SceneManager::LoadScene(StartSceneName());
    engine.Frame(0.0f);
  }

  /// Runs the match until its results screen shows the claims (the bot beats the idle player).
  Matches::ResultsHandler* RunToClaims() {
    for (int i = 0; i < 30000; ++i) {
      engine.Frame(kFrame);
      auto* results = engine::FindObjectOfType<Matches::ResultsHandler>();
      if (results && results->ShockwaveStopped()) return results;
    }
    return nullptr;
  }
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  TempDataFolder folder;
  engine::Engine engine;
};

TEST_F(ResultsPlayTest, TheDoubledClaimPaysOnceWhenTheAdCallsBackTwiceAndHomeLeadsToTheMenu) {
  Matches::ResultsHandler* results = RunToClaims();
  ASSERT_NE(results, nullptr) << "the match never reached its results";
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  ASSERT_NE(profile, nullptr);
  const int before = profile->points;
  const int total = results->Total();
  ASSERT_GT(total, 0);
  auto ads = std::make_shared<TwiceRewardingAds>();
  AdsModel::Instance()->adsService = ads;
  profile->customMenu = 5;
  results->SetupClaim();
  results->claim2Button->onClick.Invoke();
  Run(3.0f);
  EXPECT_EQ(ads->rewardedShows, 1);
  EXPECT_EQ(results->PaidCoins(), 2 * total);
  EXPECT_EQ(PlayerGlobalSettings::Instance()->points, before + 2 * total);
  // A single claim afterwards pays nothing more.
  results->Claim();
  Run(1.0f);
  EXPECT_EQ(PlayerGlobalSettings::Instance()->points, before + 2 * total);
  // The banner closed: the character panel shows and home leads to the menu.
  ASSERT_NE(results->charDrawer, nullptr);
  EXPECT_EQ(results->charDrawer->Panels().size(), 1u);
  engine::Button* home = results->charDrawer->GetMenuButton();
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->gameObject()->activeInHierarchy());
  EXPECT_TRUE(home->interactable());
  home->onClick.Invoke();
  for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene()->name() != "Menu"; ++i) engine.Frame(kFrame);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_EQ(PlayerGlobalSettings::Instance()->points, before + 2 * total);
}

TEST_F(ResultsPlayTest, APictureOfTheResultsHasTheScreensSizeAndGoesWithTheMatch) {
  Matches::ResultsHandler* results = RunToClaims();
  ASSERT_NE(results, nullptr) << "the match never reached its results";
  auto* shot = engine::FindObjectOfType<Screenshot>();
  ASSERT_NE(shot, nullptr) << "the global controller carries the screenshot taker";
  engine::Coroutine taking = shot->StartCoroutine(shot->_Screenshot());
  for (int i = 0; i < 120 && taking.IsRunning(); ++i) engine.Frame(kFrame);
  ASSERT_FALSE(taking.IsRunning());
  EXPECT_TRUE(shot->screenTaken);
  std::shared_ptr<engine::Image> picture = shot->GetScreenshot();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width(), engine::Screen::width());
  EXPECT_EQ(picture->height(), engine::Screen::height());
  // The results screen's light title over its dark backdrop.
  int darkest = 255 * 3, lightest = 0;
  for (int y = 0; y < picture->height(); y += 3) {
    for (int x = 0; x < picture->width(); x += 3) {
      const engine::Rgba8 p = picture->PixelAt(x, y);
      darkest = std::min(darkest, p.r + p.g + p.b);
      lightest = std::max(lightest, p.r + p.g + p.b);
    }
  }
  EXPECT_LT(darkest, 200);
  EXPECT_GT(lightest, 600);
  std::weak_ptr<engine::Image> kept = picture;
  picture.reset();
  results->FaderToMenu();
  for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene()->name() != "Menu"; ++i) engine.Frame(kFrame);
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_FALSE(shot->screenTaken) << "the match's referee forgets the picture when it goes";
  EXPECT_TRUE(kept.expired());
}

}  // namespace
}  // namespace Brawler::test

// The simulated ad on screen: a full-screen "advertisement" panel with a countdown and a close
// button. The picture is kept in the build folder ("ad_panel.png") to look at.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

namespace Brawler {
namespace {

using test::Kind;

class AdPanelTest : public test::AdsTest {
 protected:
  // The modules and the panel switch are set in the constructor, before a test calls Start, so the
  // first ad already finds a screen to draw on. Five seconds per show leaves room to look at the
  // countdown midway.
  AdPanelTest() {
    render = engine.AddModule<engine::RenderModule>(engine::RenderSettings{});
    engine.AddModule<engine::UiModule>()->SetScreenSize({1280, 720});
    services->adNetwork().settings().panel = true;
    services->adNetwork().settings().defaults.showSeconds = 5;
  }
  engine::GameObject* Panel() { return engine::GameObject::Find("AdvertisementPanel"); }
  // Gives an empty string when the panel or its text is absent, so a check on the text fails
  // plainly instead of following a null pointer.
  std::string Countdown() {
    auto* panel = Panel();
    auto* text = panel ? panel->transform()->Find("Backdrop/Countdown") : nullptr;
    return text ? text->gameObject()->GetComponent<engine::Text>()->text() : "";
  }
  engine::RenderModule* render = nullptr;
};

TEST_F(AdPanelTest, TheCountdownRunsDownAndTheVideoPaysAtItsEnd) {
  Start(Kind::Fallback);
  ASSERT_TRUE(WaitReady("rv_battle_end_2x_reward"));
  int paid = 0;
  service->ShowVideoForReward([&] { ++paid; }, RewardedPlacement::rv_battle_end_2x_reward);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Countdown(), "ends in 5 s");
  Seconds(2.5f);
  // After 2.5 s of 5 there are 2.5 s left, shown as 3: the countdown rounds up.
  EXPECT_EQ(Countdown(), "ends in 3 s");
  ASSERT_TRUE(render->ready());
  EXPECT_TRUE(render->SaveScreenshot(std::string(BRAWLER_BINARY_DIR) + "/ad_panel.png"));
  // The backdrop covers the screen in its dark colour.
  const auto corner = render->renderer()->ReadPixel(20, 700);
  EXPECT_LT(corner.r, 40);
  EXPECT_LT(corner.b, 60);
  // Brings the total to 5.5 s, just past the end of the video, when the reward is paid and the
  // panel is gone.
  Seconds(3);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(Panel(), nullptr);
}

TEST_F(AdPanelTest, TheCloseButtonEndsTheVideoEarlyAndPaysNothing) {
  Start(Kind::Mediation);
  ASSERT_TRUE(WaitReady("rv_battle_end_2x_reward"));
  int paid = 0;
  service->ShowVideoForReward([&] { ++paid; }, RewardedPlacement::rv_battle_end_2x_reward);
  Seconds(1);
  auto* close = Panel()->transform()->Find("Backdrop/Close");
  ASSERT_NE(close, nullptr);
  // Pressed after 1 s of 5, well before the reward is due. Closing must still remove the panel and
  // give the input back, though nothing is paid.
  close->gameObject()->GetComponent<engine::Button>()->Press();
  Seconds(0.5f);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(services->adNetwork().IsShowing());
  EXPECT_EQ(paid, 0);
  EXPECT_TRUE(gate.back());
}

}  // namespace
}  // namespace Brawler

// The guided first menu's overlay: the step table `Claim` walks, the set-up it runs 0.2 s after a
// claim, and the locks of its button lists (one physics step to lock, one second to unlock, the last
// call winning).
#include <gtest/gtest.h>

#include <vector>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "ui/CustomMenuManager.h"
#include "ui/Menu.h"

namespace Brawler {
namespace {

using CustomMenu::CustomMenuManager;

// Wires a guide overlay and a menu by hand, with three reward buttons and one shop button for the
// locks to act on. Tests put the profile on a step, call the guide and let time run.
class GuideTest : public test::FoundationTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    engine.AddModule<engine::UiModule>();
    profile = PlayerGlobalSettings::CreateInstance();
    menu = engine::GameObject::Create("Menu")->AddComponent<Menu>();
    menu->storeHandler.storeHolder = engine::GameObject::Create("Store");
    engine::GameObject* overlay = engine::RectTransform::Create("Guide")->gameObject();
    guide = overlay->AddComponent<CustomMenuManager>();
    // Children start inactive, so one found active was switched on by the guide.
    auto child = [&](const char* name) {
      engine::GameObject* go = engine::RectTransform::Create(name, overlay->transform())->gameObject();
      go->SetActive(false);
      return go;
    };
    guide->blocker = child("Blocker");
    guide->ShopBlocker = child("ShopBlocker");
    guide->ArrowBonus = child("ArrowBonus");
    // The field wants the RectTransform itself, which the cast finds because the child was made by
    // RectTransform::Create.
    guide->arrowSMBuyAndPlay = dynamic_cast<engine::RectTransform*>(child("ArrowSM")->transform());
    guide->dailyClaimArrow = child("DailyArrow");
    guide->rouletteClaimArrow1 = child("RouletteArrow1");
    guide->rouletteClaimArrow2 = child("RouletteArrow2");
    // Differs from the full alpha of 1, so the colour alone shows whether a lock has been applied.
    guide->notInterAlpha = 0.4f;
    for (int i = 0; i < 3; ++i) {
      engine::RectTransform* rt = engine::RectTransform::Create("Mode" + std::to_string(i));
      guide->buttonsForRerwards.emplace_back(rt->gameObject()->AddComponent<engine::Button>());
      guide->buttonsBG.emplace_back(rt->gameObject()->AddComponent<engine::UiImage>());
    }
    engine::RectTransform* choose = engine::RectTransform::Create("Choose");
    guide->buttonsForShop.emplace_back(choose->gameObject()->AddComponent<engine::Button>());
    engine.Frame(kFrame);
  }
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  // True only if all three buttons can be pressed.
  bool RewardsInteractable() const {
    for (const auto& b : guide->buttonsForRerwards)
      if (!b->interactable()) return false;
    return true;
  }
  float Alpha() const { return guide->buttonsBG.front()->color().a; }

  PlayerGlobalSettings* profile = nullptr;
  Menu* menu = nullptr;
  CustomMenuManager* guide = nullptr;
};

// The index is the step before the claim and the value the step after it. Steps 0 to 3 move on by
// one; 4 and 5 stay as they are.
TEST_F(GuideTest, ClaimWalksTheStepsUpToFourAndNoFurther) {
  const int after[] = {1, 2, 3, 4, 4, 5};
  for (int step = 0; step <= 5; ++step) {
    profile->customMenu = step;
    guide->Claim();
    EXPECT_EQ(profile->customMenu, after[step]) << "from step " << step;
  }
}

// The step changes within Claim, but the store and its arrow wait. The checks at 0.15 s and 0.25 s
// lie on either side of the 0.2 s delay.
TEST_F(GuideTest, TheRouletteClaimOpensTheStoreLessonAFifthOfASecondLater) {
  profile->customMenu = 1;
  guide->Claim();
  EXPECT_EQ(profile->customMenu, 2);
  Run(0.15f);
  EXPECT_FALSE(guide->arrowSMBuyAndPlay->gameObject()->activeSelf());
  EXPECT_FALSE(menu->IsStoreActive());
  Run(0.1f);
  EXPECT_TRUE(guide->arrowSMBuyAndPlay->gameObject()->activeSelf());
  EXPECT_TRUE(guide->ShopBlocker->activeSelf());
  EXPECT_TRUE(menu->IsStoreActive());
  EXPECT_TRUE(guide->ShopLocked());
}

// The first claim reaches step 2, whose set-up would open the store. The second moves on to 3
// before the delay is over, and the waiting set-up must not run for the step left behind.
TEST_F(GuideTest, TwoQuickClaimsSetUpTheLatestStepOnly) {
  profile->customMenu = 1;
  guide->Claim();
  guide->Claim();
  EXPECT_EQ(profile->customMenu, 3);
  Run(0.5f);
  EXPECT_FALSE(guide->arrowSMBuyAndPlay->gameObject()->activeSelf());  // step 3 sets nothing up
  EXPECT_FALSE(menu->IsStoreActive());
}

// The two delays add up: the set-up for step 4 comes 0.2 s after the claim and starts the unlock,
// which takes another second. At 0.3 s the blocker is gone but the buttons are still locked; at
// 1.3 s they are free.
TEST_F(GuideTest, AClaimAtStepThreeLiftsTheOverlay) {
  guide->Turn(true);
  Run(0.1f);
  profile->customMenu = 3;
  guide->Claim();
  Run(0.3f);
  EXPECT_FALSE(guide->blocker->activeSelf());
  EXPECT_FALSE(RewardsInteractable());  // the unlock waits its second
  Run(1.0f);
  EXPECT_TRUE(RewardsInteractable());
}

// The blocker and the arrow change within the call, while the buttons and their alpha follow
// later. The unlock is checked at 0.9 s and 1.1 s, around its one second.
TEST_F(GuideTest, ALockTakesOnePhysicsStepAndAnUnlockOneSecond) {
  guide->Turn(true);
  EXPECT_TRUE(guide->blocker->activeSelf());
  EXPECT_TRUE(guide->ArrowBonus->activeSelf());
  EXPECT_TRUE(RewardsInteractable());
  Run(0.05f);
  EXPECT_FALSE(RewardsInteractable());
  EXPECT_FLOAT_EQ(Alpha(), 0.4f);
  guide->Turn(false);
  EXPECT_FALSE(guide->blocker->activeSelf());
  Run(0.9f);
  EXPECT_FALSE(RewardsInteractable());
  Run(0.2f);
  EXPECT_TRUE(RewardsInteractable());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

// The last call wins: an unlock still waiting its second does not undo a lock that came after it,
// and a lock still waiting its physics step does not outlast an unlock after it.
TEST_F(GuideTest, TheLastLockOrUnlockWins) {
  // The unlock called at 0.1 s would be due at 1.1 s, but the new lock comes at 0.4 s. Running on
  // for two seconds passes that moment, so an unlock that had not been dropped would show.
  guide->Turn(true);
  Run(0.1f);
  guide->Turn(false);
  Run(0.3f);
  guide->Turn(true);
  Run(2.0f);
  EXPECT_FALSE(RewardsInteractable());
  EXPECT_TRUE(guide->RewardsLocked());

  // No frame runs between these three calls, so all of them are pending at once and only the last
  // may take effect.
  guide->Turn(false);
  guide->Turn(true);
  guide->Turn(false);
  Run(2.0f);
  EXPECT_TRUE(RewardsInteractable());
}

// The first argument picks the daily arrow or the roulette pair, the second turns the choice on or
// off. Each call leaves the other set alone: hiding the daily arrow keeps the roulette ones
// visible.
TEST_F(GuideTest, TheClaimArrowsAreTheDailyOneOrBothRouletteOnes) {
  guide->TurnClaim(true, true);
  EXPECT_TRUE(guide->dailyClaimArrow->activeSelf());
  EXPECT_FALSE(guide->rouletteClaimArrow1->activeSelf());
  guide->TurnClaim(false, true);
  EXPECT_TRUE(guide->rouletteClaimArrow1->activeSelf());
  EXPECT_TRUE(guide->rouletteClaimArrow2->activeSelf());
  guide->TurnClaim(true, false);
  EXPECT_FALSE(guide->dailyClaimArrow->activeSelf());
  EXPECT_TRUE(guide->rouletteClaimArrow2->activeSelf());
}

// SetUp never assigns guidedMenu, so the link has to be made by the components themselves. The
// cast compares the guide through the same interface the menu holds.
TEST_F(GuideTest, TheMenuFindsTheGuideForItsDailyGiftSteps) {
  EXPECT_EQ(menu->guidedMenu, static_cast<IGuidedDailyGift*>(guide));
  guide->SetDowndArrowSM(-75);
  EXPECT_FLOAT_EQ(guide->arrowSMBuyAndPlay->anchoredPosition().y, -75);
}

}  // namespace
}  // namespace Brawler

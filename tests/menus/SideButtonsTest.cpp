// The menu's side buttons: the store's back button starts away, the settings button and it trade
// places by sliding out past the left edge and in to the standing x, and the three further side
// buttons slide away and back from wherever they stand.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"
#include "ui/GameSettingsMenu.h"
#include "ui/Menu.h"

namespace Brawler {
namespace {

class SideButtonsTest : public test::FoundationTest {
 protected:
  static constexpr float kStand = 12, kWidth = 240, kAway = kStand - kWidth - 20;  // width offset 20

  void SetUp() override {
    engine.AddModule<engine::UiModule>();
    PlayerGlobalSettings::CreateInstance()->customMenu = 5;
    side = engine::GameObject::Create("Side")->AddComponent<GameSettingsMenu>();
    for (const char* name : {"Settings", "Quests", "Achievements", "Statistics", "StoreBack"}) {
      engine::RectTransform* rt = engine::RectTransform::Create(name);
      rt->setSizeDelta({kWidth, 60});
      rt->setAnchoredPosition({kStand, 0});
      side->buttonsToHide.emplace_back(rt->gameObject()->AddComponent<engine::AnimatedLayout>());
    }
    menu = engine::GameObject::Create("Menu")->AddComponent<Menu>();
    menu->storeHandler.storeHolder = engine::GameObject::Create("Store");
  }
  float X(size_t i) const { return side->buttonsToHide[i]->rectTransform()->anchoredPosition().x; }
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60), 1.0f / 60); }

  GameSettingsMenu* side = nullptr;
  Menu* menu = nullptr;
};

TEST_F(SideButtonsTest, TheStoresBackButtonAndTheSettingsButtonTradePlaces) {
  EXPECT_FLOAT_EQ(X(4), kAway);  // away from the start, at once
  EXPECT_FALSE(menu->characterStoreBackButton.isOnPressPos());
  EXPECT_TRUE(menu->SettingsMenu.isOnPressPos());

  menu->CharStore(1);
  EXPECT_FALSE(menu->SettingsMenu.isOnPressPos());  // at once, before the slide ends
  EXPECT_TRUE(menu->characterStoreBackButton.isOnPressPos());
  Run(0.1f);
  EXPECT_GT(X(0), kAway);  // on its way
  EXPECT_LT(X(0), kStand);
  Run(0.3f);
  EXPECT_FLOAT_EQ(X(0), kAway);
  EXPECT_FLOAT_EQ(X(4), kStand);
  EXPECT_FLOAT_EQ(X(1), kStand);  // the other side buttons stay

  menu->CharStoreBack();
  Run(0.4f);
  EXPECT_FLOAT_EQ(X(0), kStand);
  EXPECT_FLOAT_EQ(X(4), kAway);
}

TEST_F(SideButtonsTest, TheThreeSideButtonsSlideAwayAndBackFromWhereTheyStand) {
  for (SideButtonsAnimatorHandler& b : menu->buttons) b.SlideOut();
  Run(0.4f);
  for (size_t i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(X(i), kAway) << i;
  for (SideButtonsAnimatorHandler& b : menu->buttons) b.SlideIn();
  Run(0.4f);
  for (size_t i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(X(i), kStand) << i;
  // A slide that is cancelled by the other one goes on from where the button stands.
  menu->buttons[0].SlideOut();
  Run(0.1f);
  menu->buttons[0].SlideIn();
  Run(0.4f);
  EXPECT_FLOAT_EQ(X(1), kStand);
}

}  // namespace
}  // namespace Brawler

// The main menu: where the carousel stands when the store opens, the back key's order, the mode
// buttons storing their session kind, and the first-play date.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputModule.h"
#include "platform/ui/Button.h"
#include "ui/GetSessionEnum.h"
#include "ui/InputFilter.h"
#include "ui/Menu.h"

namespace Brawler {
namespace {

// Drives the menu through its buttons, the Escape key and passing frames, with small fakes for the
// story ladder, the daily panel and the gift corner. The choice of the scroll index is a static
// function, so a table checks it without a scene. The other tests share a fixture that builds the
// menu, sets its fields and runs one frame, and the daily banner's fixture adds an online switch
// and the gift corner to it. Several results depend on time, so the order of key presses and frame
// runs is part of what is tested.
TEST(MenuScrollIndex, FollowsGuideVisitsAndSelection) {
  struct Case {
    // In affordable and selected, -1 means that there is no such card. The guide comes first, then
    // the visit rule, then the selection: {5, 9, 4, -1, 2, 2} is a third visit, since 9 divides by
    // 3, but has nothing affordable and falls to 2. With no selection either, the result is 0 and
    // never -1.
    int customMenu, visits, guide, affordable, selected, expected;
  } cases[] = {
      {5, 3, 4, 7, 2, 7},                       // every third visit: the affordable locked hero
      {5, 4, 4, 7, 2, 2},                       // other visits: the selected hero
      {5, 6, 4, 7, 2, 7}, {5, 9, 4, -1, 2, 2},  // third visit with nothing affordable: the selected hero
      {2, 3, 4, 7, 2, 4},                       // guided step 2: always the guide hero
      {2, 4, 4, 7, 2, 4}, {5, 4, 4, 7, -1, 0},  // no card for the selected hero (or no cards at all): a valid index
  };
  for (const Case& c : cases)
    EXPECT_EQ(Menu::ChooseScrollIndex(c.customMenu, c.visits, c.guide, c.affordable, c.selected), c.expected)
        << "customMenu " << c.customMenu << " visit " << c.visits;
}

struct FakeLadder : IBannerHandler {
  bool open = false;
  // Counts the calls, so a test can tell a ladder that was left alone from one that was closed
  // while already shut.
  int closes = 0;
  bool IsBannerOpen() override { return open; }
  void Open() override { open = true; }
  void Close() override {
    open = false;
    ++closes;
  }
};

class MenuTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    input = engine.AddModule<engine::InputModule>();
    // The profile and the save must exist before the menu's first frame, which counts the visit
    // and dates the first play.
    profile = PlayerGlobalSettings::CreateInstance();
    profile->customMenu = 5;
    save = SaveFile::Instance();
    content = engine::GameObject::Create("Content");
    store = engine::GameObject::Create("Store");
    // The button sits under the content object and carries its session kind beside it. The tests
    // make no other link between it and the menu.
    auto* mode = engine::GameObject::Create("FreeFight", content->transform());
    modeButton = mode->AddComponent<engine::Button>();
    mode->AddComponent<GetSessionEnum>()->sessionType = GameSessionType::PVEDeathmatch;
    menu = engine::GameObject::Create("Menu")->AddComponent<Menu>();
    // These fields are filled before the first frame runs, so the menu starts with its holders and
    // the ladder in place.
    menu->storeHandler.holder = content;
    menu->storeHandler.storeHolder = store;
    menu->storyBannerHandler = &ladder;
    engine.Frame(frame);
  }
  // Down and up get a frame each. Without the release frame a second call would look like a key
  // still held and not like a new press.
  void PressBack() {
    input->PushKey(engine::KeyCode::Escape, true);
    engine.Frame(frame);
    input->PushKey(engine::KeyCode::Escape, false);
    engine.Frame(frame);
  }

  static constexpr float frame = 1.0f / 60;
  engine::InputModule* input = nullptr;
  PlayerGlobalSettings* profile = nullptr;
  SaveFile* save = nullptr;
  engine::GameObject* content = nullptr;
  engine::GameObject* store = nullptr;
  engine::Button* modeButton = nullptr;
  Menu* menu = nullptr;
  FakeLadder ladder;
};

TEST_F(MenuTest, ModeButtonStoresItsSessionAndOpensTheStore) {
  ASSERT_NE(save, nullptr);
  modeButton->Press();
  // One press has to do all of this: store the kind found beside the button, swap the content for
  // the store and count the press.
  EXPECT_EQ(save->sessionSettings.sessionType, GameSessionType::PVEDeathmatch);
  EXPECT_TRUE(menu->IsStoreActive());
  EXPECT_TRUE(store->activeSelf());
  EXPECT_FALSE(content->activeSelf());
  EXPECT_EQ(menu->buttonBot.presses, 1);
}

TEST_F(MenuTest, BackKeyClosesStoreThenLadderAndIsIgnoredDuringTheGuide) {
  modeButton->Press();
  PressBack();
  EXPECT_FALSE(menu->IsStoreActive());
  // The ladder was shut, so the back key must not call Close on it at all.
  EXPECT_EQ(ladder.closes, 0);

  // Store and ladder open: one back key closes both.
  modeButton->Press();
  ladder.open = true;
  PressBack();
  EXPECT_FALSE(menu->IsStoreActive());
  EXPECT_EQ(ladder.closes, 1);

  // Guided steps 0 to 3: the store stays open.
  profile->customMenu = 3;
  modeButton->Press();
  PressBack();
  EXPECT_TRUE(menu->IsStoreActive());

  // A blocked input gate (an ad showing) hides the back key.
  profile->customMenu = 5;
  // A static flag that outlives the test, so it is cleared at the end. The store is still open
  // from the guided part above, which is why no mode button is pressed again.
  InputFilter::blocked = true;
  PressBack();
  EXPECT_TRUE(menu->IsStoreActive());
  InputFilter::blocked = false;
}

TEST_F(MenuTest, VisitsCountAndFirstPlayDateIsSavedWhenSet) {
  // The one visit comes from the frame run in SetUp.
  EXPECT_EQ(profile->EnteringInMenuCount, 1);
  EXPECT_TRUE(profile->firstPlayDateSaved);
  // Copied now, because the instance it is read from is destroyed next.
  const auto first = profile->firstPlay;
  // What the next start reads back has both.
  PlayerGlobalSettings::DestroyInstance();
  engine.Frame(frame);
  // The old pointer is dead after the destruction, so the field is set again. No menu starts in
  // between, so the count read back must still be 1.
  profile = PlayerGlobalSettings::CreateInstance();
  EXPECT_EQ(profile->EnteringInMenuCount, 1);
  EXPECT_TRUE(profile->firstPlayDateSaved);
  EXPECT_EQ(profile->firstPlay, first);
}

// Its three objects are created along with the fixture's members, so they exist before SetUp runs.
// Each stands for one button of the panel, and the tests look only at whether it is active.
struct FakeDailyPanel : IDailyRewardPanel {
  engine::GameObject* ads = engine::GameObject::Create("Ads");
  engine::GameObject* claim = engine::GameObject::Create("Claim");
  engine::GameObject* twice = engine::GameObject::Create("Double");
  bool heroNext = false;
  int claimsShown = 0;
  void TurnClaim() override { ++claimsShown; }
  engine::GameObject* adsButton() override { return ads; }
  engine::GameObject* button() override { return claim; }
  engine::GameObject* doubleButton() override { return twice; }
  bool NextGiftIsHero() const override { return heroNext; }
};

struct FakeGiftCorner : IGiftCorner {
  FakeDailyPanel panel;
  bool due = true;
  std::uint64_t reset = 0;
  int endChecks = 0;
  // The callback runs before the return, so its effects are there as soon as the caller gets its
  // answer. When nothing is due it is not called. The time passed in is ignored.
  bool isDailyReady(std::uint64_t, std::function<void()> callback) override {
    if (due) callback();
    return due;
  }
  void ResetTimerAsset(std::uint64_t ticks) override { reset = ticks; }
  void EndCheckingForRoulette() override { ++endChecks; }
  IDailyRewardPanel* rewardComponent() override { return &panel; }
};

class DailyBannerTest : public MenuTest {
 protected:
  void SetUp() override {
    // The base goes first, so the menu has already had its first frame when the bonus button and
    // the gift corner are attached.
    MenuTest::SetUp();
    // A static hook holding this fixture's address; TearDown clears it so that no later call
    // reaches a destroyed fixture.
    Server::Time::TimeManager::hasInet = [this] { return online; };
    bonus = engine::GameObject::Create("Bonus");
    menu->bonusButton = bonus;
    menu->transitions = &corner;
  }
  void TearDown() override { Server::Time::TimeManager::hasInet = nullptr; }
  // The product is cut to whole frames: 2.1f * 60 falls just below 126, so 125 frames run, about
  // 2.08 s, which is still past a limit of 2 s.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60), frame); }
  bool online = true;
  engine::GameObject* bonus = nullptr;
  FakeGiftCorner corner;
};

TEST_F(DailyBannerTest, TheBannerOpensTheClaimAndTheBackKeyClosesItOnlyTwoSecondsLater) {
  menu->EveryDayBonus();
  EXPECT_TRUE(menu->everydayBonusBanner.isActive());
  EXPECT_EQ(corner.panel.claimsShown, 1);
  // This takes two frames, about 0.03 s, far less than the two seconds needed.
  PressBack();  // too early: the banner stays
  EXPECT_TRUE(menu->everydayBonusBanner.isActive());
  Run(2.1f);
  EXPECT_TRUE(menu->isDaylyBannerActive);
  EXPECT_FALSE(bonus->activeSelf());  // the bonus button goes 2 s after the banner opened
  PressBack();
  EXPECT_FALSE(menu->everydayBonusBanner.isActive());
  EXPECT_FALSE(menu->isDaylyBannerActive);
  // The early press must not have been counted, so only the second one shows here.
  EXPECT_EQ(menu->everydayBonusBackButton.presses, 1);
}

TEST_F(DailyBannerTest, OfflineAfterTheGuideTheBannerStaysShutAndAtGuidedStepZeroItsBackDoesNothing) {
  online = false;
  menu->EveryDayBonus();
  EXPECT_FALSE(menu->everydayBonusBanner.isActive());
  // Online again, so guided step 0 is the only thing left that can hold the back button.
  online = true;
  profile->customMenu = 0;
  menu->EveryDayBonus();
  ASSERT_TRUE(menu->everydayBonusBanner.isActive());
  menu->EveryBonusBack();
  EXPECT_TRUE(menu->everydayBonusBanner.isActive());
}

TEST_F(DailyBannerTest, AReadyGiftShowsTheBonusButtonAndTheDoubleClaimOnlyForANonHeroAfterTheGuide) {
  struct Case {
    bool heroNext;
    int customMenu;
    bool doubleShown;
  };
  // The double claim needs both conditions: the first case meets them, the second fails on the
  // hero and the third on guided step 3.
  for (const Case& c : {Case{false, 5, true}, Case{true, 5, false}, Case{false, 3, false}}) {
    // Hidden again for each case, so the button has to be shown by the call below. The corner is
    // due by default and runs its callback inside that call.
    bonus->SetActive(false);
    corner.panel.heroNext = c.heroNext;
    profile->customMenu = c.customMenu;
    menu->ActivateBonusButtonOnReady();
    EXPECT_TRUE(bonus->activeSelf());
    EXPECT_FALSE(corner.panel.ads->activeSelf());
    EXPECT_FALSE(corner.panel.claim->activeSelf());
    EXPECT_EQ(corner.panel.twice->activeSelf(), c.doubleShown) << c.heroNext << " " << c.customMenu;
  }
}

TEST_F(MenuTest, TheStoryHintShowsItsPictureFromTheStartForTwentySevenAndAHalfSeconds) {
  auto* go = engine::GameObject::Create("Hint");
  menu->img = go->AddComponent<engine::UiImage>();
  // Starts disabled, so the check right after the call proves that the hint turned it on.
  menu->img->setEnabled(false);
  menu->ShowStoryArrows();
  EXPECT_TRUE(menu->img->enabled());
  // 1620 frames make 27 s, just short of the limit; the next 60 reach 28 s, so the switch at 27.5
  // s falls between the two checks.
  engine.RunFrames(60 * 27, frame);
  EXPECT_TRUE(menu->img->enabled());
  engine.RunFrames(60, frame);
  EXPECT_FALSE(menu->img->enabled());
}

}  // namespace
}  // namespace Brawler

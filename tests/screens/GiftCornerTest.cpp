// The gift corner and the daily gift on objects built in code: the corner's looks, the free-spin
// ladder, the spin released by a due daily gift, a clock set back; the daily gift's check, claim,
// day cycle, skin choice, doubled claim, grants and the days' looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimeSpan.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/GiftCorner.h"
#include "services/AdsModel.h"

namespace Brawler::test {
namespace {

using DailyReward::DailyRewardAsset;
using DailyReward::DailyRewardComponent;
using DailyReward::DailyRewardType;
using DailyReward::DayLook;
using GiftsTransitions::GiftsUITransitions;
using GiftsTransitions::RouletteTime;

// Runs the gift corner and the daily gift together, since the corner asks the daily component
// whether its gift is due and both depend on the profile's guide step and the connection hook. The
// clock is the device's real one, so tests move the stored claim times instead and compare
// countdowns closely after a claim. Most tests call Start first and then overwrite the records,
// because the first checks already act on them. Frames supply the game time for delays and
// countdowns.
constexpr std::int64_t kSecond = engine::TimeSpan::TicksPerSecond;

/// A rewarded video that always rewards, and buttons armed at once.
class RewardingAds : public IADSService {
 public:
  // Counts rewarded videos only, so a test can tell that an attempt never reached the ad service.
  int shows = 0;
  void Init() override {}
  void ShowWinRvVideo(AdCallback, WinVideoPlacement, bool) override {}
  void ShowFleeVideo(AdCallback, InterstitialPlacement, bool) override {}
  // Calls back before returning, so a claim that waits for the video is finished by the time the
  // caller's method returns.
  void ShowVideoForReward(AdCallback callback, RewardedPlacement) override {
    ++shows;
    if (callback) callback();
  }
  bool IsPlacementReady(const std::string&) override { return true; }
  // Connects the first callback straight to the click and drops the other two, so no ad state
  // stands between a test and the handler.
  void SetupButton(engine::Button* button, const std::string&, AdCallback callbackAd, AdCallback, AdCallback,
                   engine::Component*) override {
    button->onClick.SetListener(callbackAd);
  }
};

// Hidden unless asked otherwise, so a button found active was shown by the code under test.
engine::Button* MakeButton(const std::string& name, bool active = false) {
  auto* rect = engine::RectTransform::Create(name);
  rect->gameObject()->AddComponent<engine::UiImage>();
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  rect->gameObject()->SetActive(active);
  return button;
}

// Builds both components on inactive objects, wired to each other, and leaves waking them to
// Start. Tests can therefore still change the profile or add references before the first check.
class GiftCornerTest : public FoundationTest {
 protected:
  void SetUp() override {
    // Reads the member at each call, so a test goes offline or online by setting the flag.
    Server::Time::TimeManager::hasInet = [this] { return online; };
    profile = PlayerGlobalSettings::CreateInstance();
    // Step 5 is the first one treated as after the guide; the tests at the end compare it with
    // step 4. Two wins are enough for both match conditions of the corner.
    profile->customMenu = 5;
    profile->winCountForAds = 2;
    profile->firstOfferShown = true;
    save = SaveFile::Instance();
    // The fixture keeps its own reference next to the service's, to read the count of videos
    // shown.
    ads = std::make_shared<RewardingAds>();
    AdsModel::Instance()->adsService = ads;

    auto* dailyObject = engine::GameObject::Create("Daily");
    dailyObject->SetActive(false);
    daily = dailyObject->AddComponent<DailyRewardComponent>();
    // Tests rely on these positions: index 0 is 150 coins, 1 the first energy day, 3 is 400 coins,
    // 6 a skin and 7 the last day, after which the cycle wraps.
    daily->gifts = {Gift(DailyRewardType::Coin, 150), Gift(DailyRewardType::Energy, 2),
                    Gift(DailyRewardType::Souls, 10), Gift(DailyRewardType::Coin, 400),
                    Gift(DailyRewardType::Energy, 3), Gift(DailyRewardType::Souls, 25),
                    Gift(DailyRewardType::Skin, 1),   Gift(DailyRewardType::Chest, 0)};
    for (size_t i = 0; i < daily->gifts.size(); ++i) {
      auto* cell = engine::GameObject::Create("Day" + std::to_string(i));
      // One cell per gift, in the same order, so a day's index fits both lists.
      daily->customizer.days.emplace_back(cell->AddComponent<DailyReward::Day>());
    }
    daily->claimButton = MakeButton("Claim");
    daily->doubleClaimButton = MakeButton("Double");
    daily->nextDayButton = MakeButton("NextDay");
    daily->bonusButton = engine::GameObject::Create("Bonus");
    daily->TextForTimer = engine::GameObject::Create("DailyTimer")->AddComponent<engine::Text>();

    auto* cornerObject = engine::GameObject::Create("Corner");
    cornerObject->SetActive(false);
    corner = cornerObject->AddComponent<GiftsUITransitions>();
    // The ladder of waits in minutes. The record's currentUsedTimeID picks the entry, so a fresh
    // record with index 0 waits 0 minutes and is due at once.
    corner->times.rouletteTimes = {RouletteTime(0), RouletteTime(5), RouletteTime(15)};
    corner->rouletteButton = MakeButton("RouletteButton");
    corner->rouletteTimerHolder = engine::GameObject::Create("TimerHolder");
    corner->rouletteTimerHolder->SetActive(false);
    corner->timer = engine::GameObject::Create("Timer")->AddComponent<engine::Text>();
    // Lets the corner ask this component whether the daily gift is due, which decides whether a
    // spin may be offered.
    corner->rewardComponent_ = daily;
  }
  // The static hook captures this fixture and must not outlive it.
  void TearDown() override { Server::Time::TimeManager::hasInet = nullptr; }

  static DailyRewardAsset Gift(DailyRewardType type, int amount) {
    DailyRewardAsset gift;
    gift.rewardType = type;
    gift.amount = amount;
    // Icons follow from the type's name, such as Energy.png, so tests can spell out the expected
    // file.
    gift.icon = EnumName(type) + ".png";
    return gift;
  }
  /// Wakes both components (the corner first, as in the menu) and lets their first checks run.
  void Start() {
    corner->gameObject()->SetActive(true);
    daily->gameObject()->SetActive(true);
    Run(0.2f);
  }
  void Run(float seconds) {
    // The small margin keeps rounding in the running sum from adding a frame: Run(0.1f) is meant
    // to be two frames of 0.05, not three.
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine.Frame(0.05f);
  }
  /// A daily gift claimed a moment ago, so that only the corner speaks.
  void DailyClaimedJustNow() {
    // Index 1 with a claim time of now is the state right after day one. It has to be set after
    // Start and before a corner check, because a due daily gift would keep the roulette button
    // hidden.
    daily->data.nextGiftID = 1;
    daily->data.lastGiftTime = static_cast<std::uint64_t>(engine::DateTime::UtcNow().Ticks());
  }
  bool RouletteButtonShown() const { return corner->rouletteButton->gameObject()->activeSelf(); }
  static std::int64_t Now() { return engine::DateTime::UtcNow().Ticks(); }

  bool online = true;
  PlayerGlobalSettings* profile = nullptr;
  SaveFile* save = nullptr;
  std::shared_ptr<RewardingAds> ads;
  DailyRewardComponent* daily = nullptr;
  GiftsUITransitions* corner = nullptr;
};

// Each registration moves one step up the ladder and stays on the last one, so with three waits
// the index goes 1, 2, 2, 2.
TEST_F(GiftCornerTest, AFreshRecordShowsTheRouletteButtonAndEachSpinClimbsTheLadderOfWaits) {
  Start();
  DailyClaimedJustNow();
  corner->SetCurrentTime(engine::DateTime::UtcNow());
  EXPECT_TRUE(RouletteButtonShown());
  // The handler must be attached once: a second listener would run the click twice.
  EXPECT_EQ(corner->rouletteButton->onClick.listenerCount(), 1u);
  corner->SetCurrentTime(engine::DateTime::UtcNow());  // a second check keeps one handler
  EXPECT_EQ(corner->rouletteButton->onClick.listenerCount(), 1u);

  const int expectedWait[] = {1, 2, 2, 2};
  for (int spin = 0; spin < 4; ++spin) {
    // Called directly, without waiting between spins, since only the recorded steps matter here.
    corner->TimeRegistration();
    EXPECT_EQ(corner->_data.currentUsedTimeID, expectedWait[spin]) << spin;
    EXPECT_EQ(corner->_data.nextID, expectedWait[spin]) << spin;
  }
  EXPECT_FALSE(RouletteButtonShown());
  EXPECT_TRUE(corner->rouletteTimerHolder->activeSelf());
  // A few frames let the countdown write its text. Index 2 means 15 minutes, shown with the first
  // second already gone.
  Run(0.1f);
  EXPECT_EQ(corner->timer->text(), "00:14:59");
  // The record on disk holds the ladder.
  const GiftsTransitions::RoulletteTimeAsset stored = GiftsTransitions::LoadGiftScript();
  EXPECT_EQ(stored.nextID, 2);
  EXPECT_GT(stored.lastGiftTime, 0u);
}

// After the guide one win is enough and none is not. Step 1 of the guide shows the button without
// a win, but step 2 does not.
TEST_F(GiftCornerTest, TheButtonNeedsAMatchOrTheGuidedStepOne) {
  struct Case {
    int customMenu, wins;
    bool shown;
  } cases[] = {{5, 0, false}, {5, 1, true}, {1, 0, true}, {2, 0, false}};
  Start();
  for (const Case& c : cases) {
    profile->customMenu = c.customMenu;
    profile->winCountForAds = c.wins;
    // An empty record is due at once, so the wait cannot be what hides the button in any row.
    corner->_data = {};
    // Hides what an earlier row may have shown, since the check might otherwise see a leftover.
    corner->rouletteButton->gameObject()->SetActive(false);
    DailyClaimedJustNow();
    corner->SetCurrentTime(engine::DateTime::UtcNow());
    EXPECT_EQ(RouletteButtonShown(), c.shown) << c.customMenu << " " << c.wins;
  }
}

// With one win the record stays as it is. With two, the wait index and the last spin time go to 0,
// which makes the next spin due at once, while nextID keeps its place on the ladder.
TEST_F(GiftCornerTest, ADueDailyGiftReleasesOneSpinOnlyAfterTwoMatches) {
  Start();
  for (int wins : {1, 2}) {
    profile->winCountForAds = wins;
    // Sets the longest wait, just begun, so that without a reset the spin would be far from due.
    corner->_data.nextID = 2;
    corner->_data.currentUsedTimeID = 2;
    corner->_data.lastGiftTime = static_cast<std::uint64_t>(Now());
    corner->ResetTimerAsset(static_cast<std::uint64_t>(Now()));
    EXPECT_EQ(corner->_data.nextID, 2) << wins;
    EXPECT_EQ(corner->_data.currentUsedTimeID, wins > 1 ? 0 : 2) << wins;
    EXPECT_EQ(corner->_data.lastGiftTime == 0, wins > 1) << wins;
    // The reset touches the record alone: in both cases the button stays hidden and gets no
    // handler.
    EXPECT_FALSE(RouletteButtonShown());
    EXPECT_EQ(corner->rouletteButton->onClick.listenerCount(), 0u);
  }
}

// A last spin in the future would give a negative elapsed time. The check answers not ready and
// moves the stored time to the present, so the wait runs from now and not from an hour ahead.
TEST_F(GiftCornerTest, AClockSetBackBeforeTheLastSpinRestartsItsWaitInsteadOfMakingItDue) {
  Start();
  DailyClaimedJustNow();
  corner->_data.currentUsedTimeID = 1;
  const std::uint64_t future = static_cast<std::uint64_t>(Now() + 3600 * kSecond);
  corner->_data.lastGiftTime = future;
  // Taken once and passed in, so the mended time can be compared exactly although the real clock
  // keeps running.
  const std::int64_t now = Now();
  EXPECT_FALSE(corner->isReadyRoulette(now));
  EXPECT_EQ(corner->_data.lastGiftTime, static_cast<std::uint64_t>(now));
  // The daily gift's claim time is mended the same way.
  daily->data.lastGiftTime = future;
  EXPECT_FALSE(corner->isDailyReady(static_cast<std::uint64_t>(now), {}));
  EXPECT_EQ(daily->data.lastGiftTime, static_cast<std::uint64_t>(now));
}

// Covers both directions: losing the connection shuts the roulette and shows the animation, and
// regaining it clears both signs without a restart.
TEST_F(GiftCornerTest, OfflineAfterTheGuideTheRouletteStaysShutAndTheCornerShowsTheLostConnection) {
  // The fixture leaves this reference unset; it is filled in before Start, hidden, so that showing
  // it is the corner's doing.
  corner->ConnectionAnimation = engine::GameObject::Create("Connection");
  corner->ConnectionAnimation->SetActive(false);
  Start();
  online = false;
  Run(0.1f);
  EXPECT_TRUE(corner->isShown);
  EXPECT_TRUE(corner->ConnectionAnimation->activeSelf());
  corner->ActivateSlidePlane(true);
  EXPECT_FALSE(corner->isRouletteActive);
  const std::uint64_t before = corner->_data.lastGiftTime;
  // Without a connection after the guide there is no accepted time, so the spin must leave the
  // record's stamp unchanged.
  corner->TimeRegistration();
  EXPECT_EQ(corner->_data.lastGiftTime, before);
  online = true;
  Run(0.2f);
  EXPECT_FALSE(corner->isShown);
  EXPECT_FALSE(corner->ConnectionAnimation->activeSelf());
}

// Follows the first claim from the button's handler through the grant, the new index and the 24
// hour countdown to the stored record.
TEST_F(GiftCornerTest, AFreshDailyRecordIsDueAndAClaimGrantsDayOneAndStartsTheFullCountdown) {
  Start();
  // More frames than Start runs, so the claim button has its handler by the time it is counted.
  Run(0.3f);
  EXPECT_EQ(daily->claimButton->onClick.listenerCount(), 1u);
  // Remembered before the click, because the profile may already hold points.
  const int points = profile->points;
  daily->claimButton->onClick.Invoke();
  EXPECT_EQ(profile->points, points + 150);  // no coin counter in the scene: the profile takes them
  EXPECT_EQ(daily->data.nextGiftID, 1);
  EXPECT_FALSE(daily->bonusButton->activeSelf());
  EXPECT_TRUE(daily->nextDayButton->gameObject()->activeSelf());
  Run(0.1f);
  EXPECT_EQ(daily->TextForTimer->text(), "23:59:59");
  // The counting-down panel marks the day just claimed.
  daily->SetupRewards(engine::DateTime::UtcNow());
  Run(1.0f);
  // The index already points to day 1 after the claim, so the day just claimed is the one before
  // it, cell 0.
  EXPECT_EQ(daily->customizer.looks[0], DayLook::SelectedClaimed);
  const DailyReward::DailyGiftSave stored = DailyReward::SaveAndLoad::LoadGiftScript(daily->data);
  EXPECT_EQ(stored.nextGiftID, 1);
}

// Eight gifts make 7 the last index, so 7 leads to 0. Values outside the range, such as -3 and 40,
// also restart at 0 instead of being stepped.
TEST_F(GiftCornerTest, TheDayCycleWrapsAfterTheLastDayAndFromABrokenIndex) {
  Start();
  for (const auto& [from, to] :
       {std::pair{0, 1}, std::pair{6, 7}, std::pair{7, 0}, std::pair{-3, 0}, std::pair{40, 0}}) {
    daily->data.nextGiftID = from;
    // Called directly and several times in a row: the 24 hour wait does not hold back the index
    // here.
    daily->Click();
    EXPECT_EQ(daily->data.nextGiftID, to) << from;
  }
}

// Needs no Start, since the skin choice works on the gift list, the avatars and the save's owned
// heroes.
TEST_F(GiftCornerTest, ASkinDayOffersItsHeroOrOneEnergyWhenTheHeroIsOwned) {
  DailyReward::Avatar leia{HeroType::Leia, "Leia.png"}, thanos{HeroType::Thanos, "Thanos.png"};
  daily->avatars = {leia, thanos};
  // Turns the chest day into a skin day, so both heroes can be tried, one owned and one not.
  daily->gifts[7] = Gift(DailyRewardType::Skin, 1);
  EXPECT_EQ(DailyRewardComponent::SkinHeroFor(7), HeroType::Thanos);
  EXPECT_EQ(DailyRewardComponent::SkinHeroFor(6), HeroType::Leia);
  // Both heroes are removed first, whatever the save began with, and then Thanos alone is added,
  // so ownership is exactly known.
  std::erase(save->heroSaveSettings.unlockedHeroes, HeroType::Leia);
  std::erase(save->heroSaveSettings.unlockedHeroes, HeroType::Thanos);
  save->heroSaveSettings.unlockedHeroes.push_back(HeroType::Thanos);
  daily->SetSkinReward(6);
  daily->SetSkinReward(7);
  EXPECT_EQ(daily->gifts[6].skinPrize, HeroType::Leia);
  EXPECT_EQ(daily->gifts[6].icon, "Leia.png");
  // The gift itself is rewritten in the list: type, amount and icon all change, so later code
  // treats the day as an ordinary energy day.
  EXPECT_EQ(daily->gifts[7].rewardType, DailyRewardType::Energy);
  EXPECT_EQ(daily->gifts[7].amount, 1);
  EXPECT_EQ(daily->gifts[7].icon, "Energy.png");  // the first energy day's icon
}

// Every row uses an amount of 150, so a doubled grant must add 300 to its own currency and nothing
// to the other two. A chest adds nothing, even doubled.
TEST_F(GiftCornerTest, GrantsSingleAndDoubledAndAHeroOnlyOnce) {
  Start();
  struct Case {
    DailyRewardType type;
    bool twice;
    int coins, souls, energy;
  } cases[] = {{DailyRewardType::Coin, false, 150, 0, 0},
               {DailyRewardType::Coin, true, 300, 0, 0},
               {DailyRewardType::Souls, true, 0, 300, 0},
               {DailyRewardType::Energy, true, 0, 0, 300},
               {DailyRewardType::Chest, true, 0, 0, 0}};
  for (const Case& c : cases) {
    // Taken afresh in each row, since the grants add up in the same profile.
    const int points = profile->points, souls = profile->souls, energy = profile->energy;
    DailyRewardAsset gift = Gift(c.type, 150);
    daily->GetReward(gift, c.twice);
    EXPECT_EQ(profile->points - points, c.coins) << EnumName(c.type);
    EXPECT_EQ(profile->souls - souls, c.souls) << EnumName(c.type);
    EXPECT_EQ(profile->energy - energy, c.energy) << EnumName(c.type);
  }
  // Leia must be absent at first, or the single entry counted below would prove nothing about the
  // grant.
  std::erase(save->heroSaveSettings.unlockedHeroes, HeroType::Leia);
  DailyRewardAsset hero = Gift(DailyRewardType::Skin, 1);
  hero.skinPrize = HeroType::Leia;
  // Doubling must not add the hero twice, and neither must the second grant that follows. The hero
  // also becomes the selected one.
  daily->GetReward(hero, true);
  daily->GetReward(hero, false);
  EXPECT_EQ(std::count(save->heroSaveSettings.unlockedHeroes.begin(), save->heroSaveSettings.unlockedHeroes.end(),
                       HeroType::Leia),
            1);
  EXPECT_EQ(save->heroSaveSettings.selectedHero, HeroType::Leia);
}

// The grant depends on the claim being recorded. Offline nothing is recorded, so points and index
// stay put; online the index moves one day, from 3 to 4, although the amount is doubled.
TEST_F(GiftCornerTest, TheDoubledClaimGrantsTwiceOnceTheClaimIsRecordedAndNothingOffline) {
  Start();
  Run(0.3f);
  daily->data.nextGiftID = 3;  // 400 coins
  online = false;
  const int points = profile->points;
  daily->GetDoubleGiftForVideo();
  // Called directly to imitate a video that ends after the connection was lost.
  daily->CallbackDouble();  // a late video reward while offline records nothing and grants nothing
  EXPECT_EQ(profile->points, points);
  EXPECT_EQ(daily->data.nextGiftID, 3);
  online = true;
  // Enabled by hand, so the second attempt does not depend on the state in which the first left
  // the button.
  daily->doubleClaimButton->setInteractable(true);
  daily->GetDoubleGiftForVideo();
  // One show in total, so the offline attempt did not start a video.
  EXPECT_EQ(ads->shows, 1);
  // Twice the 400 coins of index 3.
  EXPECT_EQ(profile->points, points + 800);
  EXPECT_EQ(daily->data.nextGiftID, 4);
  EXPECT_FALSE(daily->doubleClaimButton->gameObject()->activeSelf());
}

// Step 4 still belongs to the guide and takes the time without a connection; step 5 does not.
TEST_F(GiftCornerTest, DuringTheGuideTheCornerTakesTheDevicesClockEvenOffline) {
  Start();
  online = false;
  for (const auto& [step, taken] : {std::pair{4, true}, std::pair{5, false}}) {
    profile->customMenu = step;
    DailyClaimedJustNow();
    // Zero stands for no spin yet, so any other value afterwards means the registration took a
    // time.
    corner->_data.lastGiftTime = 0;
    corner->TimeRegistration();
    EXPECT_EQ(corner->_data.lastGiftTime != 0, taken) << "guided step " << step;
  }
}

// At step 4 the button is checked with no frame run at all, so it must appear within the call. At
// step 5 it must wait out the 5 seconds.
TEST_F(GiftCornerTest, DuringTheGuideTheDailyClaimShowsAtOnceInsteadOfAfterItsDelay) {
  Start();
  daily->claimButtonDelay = 5;
  for (const auto& [step, seconds] : {std::pair{4, 0.0f}, std::pair{5, 5.0f}}) {
    profile->customMenu = step;
    // Hidden again for each step, as the first one leaves it showing.
    daily->claimButton->gameObject()->SetActive(false);
    daily->TurnClaim();
    if (seconds > 0) {
      // Stops at 4.9 seconds to see the button still hidden; the next 0.2 carry the time past 5.
      Run(seconds - 0.1f);
      EXPECT_FALSE(daily->claimButton->gameObject()->activeSelf()) << "guided step " << step;
      Run(0.2f);
    }
    EXPECT_TRUE(daily->claimButton->gameObject()->activeSelf()) << "guided step " << step;
  }
}

// The guide step is set before Start, so even the first check runs under the guide's rules.
TEST_F(GiftCornerTest, DuringTheGuideADueGiftAfterTheFirstClaimKeepsItsClaimTime) {
  profile->customMenu = 2;
  Start();
  daily->data.nextGiftID = 2;
  // Thirty hours is longer than the 24 hour wait, so the gift is due when the check runs again.
  const std::uint64_t claimed = static_cast<std::uint64_t>(Now() - 30 * engine::TimeSpan::TicksPerHour);
  daily->data.lastGiftTime = claimed;
  daily->StartWithDalay();
  Run(0.2f);
  // The check itself claims nothing: the index moves only with a claim.
  EXPECT_EQ(daily->data.nextGiftID, 2);
  // The claim time is the stored one, to within the single-precision rounding of the seconds left.
  const double drift = static_cast<double>(daily->data.lastGiftTime) - static_cast<double>(claimed);
  EXPECT_LT(std::abs(drift), 60.0 * kSecond);
  // The countdown starts again from the full wait.
  EXPECT_EQ(daily->TextForTimer->text().rfind("23:59:", 0), 0u) << daily->TextForTimer->text();
}

}  // namespace
}  // namespace Brawler::test

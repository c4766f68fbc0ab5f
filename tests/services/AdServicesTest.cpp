// Button arming, completion, retries and the front end, on the simulated ad network.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsModel.h"
#include "services/NoAdService.h"
#include "services/PublishReferences.h"

namespace Brawler {
namespace {

using test::Kind;

// Adds a plain button to the ad fixture. SetupButton takes the button, its placement and callbacks
// for a click, for an ad that is not ready and for a missing connection, and then watches the
// placement over the following frames.
class AdServicesTest : public test::AdsTest {
 protected:
  engine::Button* MakeButton(const std::string& name = "VideoButton") {
    auto* rect = engine::RectTransform::Create(name, nullptr);
    return rect->gameObject()->AddComponent<engine::Button>();
  }
};

class ArmingTest : public AdServicesTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(ArmingTest, WithoutInternetNoInetRunsAFrameLaterAndTheButtonKeepsItsListeners) {
  Start(GetParam());
  engine::NetworkReachability::SetOverride(false);
  engine::Button* button = MakeButton();
  // The button starts hidden to show that arming it also makes it visible.
  button->gameObject()->SetActive(false);
  // One counter per way out, so a test can tell that the right callback ran, how often, and that
  // the others stayed silent.
  int old = 0, ad = 0, fail = 0, offline = 0;
  button->onClick.AddListener([&] { ++old; });
  service->SetupButton(
      button, "rv_energy", [&] { ++ad; }, [&] { ++fail; }, [&] { ++offline; });
  EXPECT_TRUE(button->gameObject()->activeSelf());
  // The offline callback is put off to the next frame, so a caller can finish its own setup before
  // it runs. The three seconds further down show that it is not repeated.
  EXPECT_EQ(offline, 0);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(offline, 1);
  Seconds(3);
  EXPECT_EQ(offline, 1);
  EXPECT_EQ(fail, 0);
  // Offline arming leaves the click as it was: the old listener answers and the ad callback does
  // not.
  button->Press();
  EXPECT_EQ(old, 1);
  EXPECT_EQ(ad, 0);
}

TEST_P(ArmingTest, ANotReadyPlacementFailsAtOnceThenArmsWhenLoaded) {
  Start(GetParam());
  engine::Button* button = MakeButton();
  int old = 0, ad = 0, fail = 0, offline = 0;
  button->onClick.AddListener([&] { ++old; });
  service->SetupButton(
      button, "rv_energy", [&] { ++ad; }, [&] { ++fail; }, [&] { ++offline; });
  // The failure is reported inside the call, unlike the offline case, so a caller has to be ready
  // for it before SetupButton returns.
  EXPECT_EQ(fail, 1);
  EXPECT_FALSE(button->interactable());
  ASSERT_TRUE(FramesUntil([&] { return button->interactable(); }));
  EXPECT_TRUE(service->IsPlacementReady("rv_energy"));
  // Once the ad is loaded, the ad callback takes the place of the earlier listeners instead of
  // joining them. Without that, one press would run the old action as well as the ad.
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
  button->Press();
  EXPECT_EQ(ad, 1);
  EXPECT_EQ(old, 0);
  EXPECT_EQ(offline, 0);
}

TEST_P(ArmingTest, AReadyPlacementArmsAtOnce) {
  Start(GetParam());
  ASSERT_TRUE(WaitReady("rv_daily_2x_reward"));
  engine::Button* ready = MakeButton("Ready");
  int ad = 0, fail = 0;
  service->SetupButton(
      ready, "rv_daily_2x_reward", [&] { ++ad; }, [&] { ++fail; }, nullptr);
  // No frame has run since the call, so a button with a loaded ad never shows a disabled moment,
  // and its failure callback stays silent.
  EXPECT_TRUE(ready->interactable());
  EXPECT_EQ(fail, 0);
  ready->Press();
  EXPECT_EQ(ad, 1);
}

TEST_P(ArmingTest, AHostSwitchedOffStopsTheArming) {
  Start(GetParam());
  auto* host = engine::GameObject::Create("Host")->AddComponent<engine::Button>();
  engine::Button* waiting = MakeButton("Waiting");
  int ad = 0;
  service->SetupButton(
      waiting, "int_league_win", [&] { ++ad; }, nullptr, nullptr, host);
  EXPECT_FALSE(waiting->interactable());
  // The host goes inactive while the button is still waiting for its ad. The placement then does
  // load, as the next line proves, so a button that stays disabled after one more second owes it
  // to the host and not to a missing ad.
  host->gameObject()->SetActive(false);
  ASSERT_TRUE(WaitReady("int_league_win"));
  Seconds(1);
  EXPECT_FALSE(waiting->interactable());
  EXPECT_EQ(waiting->onClick.listenerCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Services, ArmingTest, ::testing::Values(Kind::Mediation, Kind::Fallback),
                         [](const auto& info) { return std::string(test::KindName(info.param)); });

TEST_F(AdServicesTest, WithAdsSwitchedOffAnArmedButtonFailsAndStaysInert) {
  // Source 0 switches ads off. The button gets its failure callback once and keeps waiting without
  // repeating it, even after five seconds.
  Start(Kind::Fallback, 0);
  engine::Button* button = MakeButton();
  int ad = 0, fail = 0;
  service->SetupButton(
      button, "rv_energy", [&] { ++ad; }, [&] { ++fail; }, nullptr);
  Seconds(5);
  EXPECT_EQ(fail, 1);
  EXPECT_FALSE(button->interactable());
  EXPECT_FALSE(services->adNetwork().IsInitialized()) << "the network is never started";
}

// --- Completion ---

// The pattern every rewarded offer follows (here the results screen's doubled coins, which is not
// built yet): the claim button is armed with the video; its click shows the video with the reward
// as callback.
class DoubleClaimTest : public AdServicesTest, public ::testing::WithParamInterface<Kind> {
 protected:
  // Plays the whole claim with a scripted ending and returns the points gained on top of the
  // starting 500. A full video gives 2 * 120 = 240; one closed early gives 0.
  int Claim(const char* outcome) {
    Start(GetParam());
    // The outcome is scripted before the ad is shown, and the slot is looked up after Start, when
    // the kind of service is known.
    Slot("rv_battle_end_2x_reward").showSequence = {outcome};
    PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
    profile->points = 500;
    const int earned = 120;
    engine::Button* claimX2 = MakeButton("ClaimX2");
    bool dimmed = false;
    // Two callbacks are nested here: the outer one runs on the click and just starts the video,
    // the inner one pays once the video has been watched. Paying in the outer one would reward a
    // mere press.
    service->SetupButton(
        claimX2, "rv_battle_end_2x_reward",
        [&] {
          service->ShowVideoForReward([profile, earned] { profile->points += 2 * earned; },
                                      RewardedPlacement::rv_battle_end_2x_reward);
        },
        [&] { dimmed = true; }, nullptr);
    EXPECT_TRUE(dimmed) << "no video is loaded at first";
    EXPECT_TRUE(FramesUntil([&] { return claimX2->interactable(); }));
    claimX2->Press();
    Seconds(6);
    EXPECT_TRUE(gate.back());
    return profile->points - 500;
  }
};

TEST_P(DoubleClaimTest, AVideoWatchedToItsEndPaysTwiceTheCoins) { EXPECT_EQ(Claim("completed"), 240); }

TEST_P(DoubleClaimTest, AVideoClosedEarlyPaysNothingExtra) { EXPECT_EQ(Claim("closedEarly"), 0); }

INSTANTIATE_TEST_SUITE_P(Services, DoubleClaimTest, ::testing::Values(Kind::Mediation, Kind::Fallback),
                         [](const auto& info) { return std::string(test::KindName(info.param)); });

TEST_F(AdServicesTest, AMediationRewardedVideoPaysThenCountsThenReloadsThenOpensInput) {
  Start(Kind::Mediation);
  ASSERT_TRUE(WaitReady("rv_battle_end_2x_reward"));
  // A value other than 0 makes the reset visible; a timer already at 0 would pass without one.
  global->adTimer = 50;
  std::vector<std::string> order;
  // Both hooks write into the same list as the reward callback, so their order relative to each
  // other can be compared and not just their counts.
  AdHooks::adFinished = [&] { order.push_back("counted"); };
  AdHooks::enableInput = [&](bool on) { order.push_back(on ? "input on" : "input off"); };
  sink->events.clear();
  const int loadsBefore = Loads("rv_battle_end_2x_reward");
  service->ShowVideoForReward([&] { order.push_back("reward"); }, RewardedPlacement::rv_battle_end_2x_reward);
  EXPECT_EQ(service->currentRewardedVideoPlacement, "rv_battle_end_2x_reward");
  Seconds(2.5f);
  // The reward comes before the count and before the input opens, so the player cannot act while
  // the payment is outstanding. The input is switched on twice, and whatever listens to the hook
  // has to accept the repetition.
  EXPECT_EQ(order, (std::vector<std::string>{"input off", "reward", "counted", "input on", "input on"}));
  EXPECT_EQ(global->adTimer, 0.0f);
  EXPECT_GT(Loads("rv_battle_end_2x_reward"), loadsBefore);
  EXPECT_TRUE(service->currentRewardedVideoPlacement.empty());
  const auto ads = Events("ad");
  ASSERT_EQ(ads.size(), 2u);
  EXPECT_EQ(ads[0]["action"], "rewardReceived");
  // The reward event carries the literal placement "reward"; the real placement name appears in
  // the show event that follows it.
  EXPECT_EQ(ads[0]["placement"], "reward");
  EXPECT_EQ(ads[1]["action"], "show");
  EXPECT_EQ(ads[1]["adType"], "rewardedVideo");
  EXPECT_EQ(ads[1]["placement"], "rv_battle_end_2x_reward");
  EXPECT_TRUE(ads[1].contains("durationMs"));
}

class ClosedEarlyTest : public AdServicesTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(ClosedEarlyTest, ARewardedVideoClosedEarlyPaysNothingAndReloads) {
  Start(GetParam());
  // The script holds a single outcome, so it covers the first show; the second video further down
  // plays to its end.
  Slot("rv_battle_end_2x_reward").showSequence = {"closedEarly"};
  Slot("rv_battle_end_2x_reward").closeAfterSeconds = 0.3f;
  ASSERT_TRUE(WaitReady("rv_battle_end_2x_reward"));
  global->adTimer = 50;
  int paid = 0;
  const int loadsBefore = Loads("rv_battle_end_2x_reward");
  service->ShowVideoForReward([&] { ++paid; }, RewardedPlacement::rv_battle_end_2x_reward);
  Seconds(2);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(global->adTimer, 50.0f) << "no pacing reset";
  EXPECT_TRUE(gate.back());
  EXPECT_GT(Loads("rv_battle_end_2x_reward"), loadsBefore);
  // The next, whole video pays its own callback only.
  ASSERT_TRUE(WaitReady("rv_battle_end_2x_reward"));
  int second = 0;
  service->ShowVideoForReward([&] { ++second; }, RewardedPlacement::rv_battle_end_2x_reward);
  Seconds(2);
  // The callback of the closed video has to be dropped. If it were kept, the next completed video
  // would pay for both.
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(second, 1);
}

TEST_P(ClosedEarlyTest, AnInterstitialThatFailsToDisplayLetsItsFlowGoOn) {
  Start(GetParam());
  Slot("int_main_screen_from_battle").showSequence = {"failedDisplay"};
  ASSERT_TRUE(WaitReady("int_main_screen_from_battle"));
  int flow = 0;
  service->ShowFleeVideo([&] { ++flow; }, InterstitialPlacement::int_main_screen_from_battle, false);
  // The ad failed to display, yet the flow still goes on a moment later: a player leaving a battle
  // must not be stuck because of an interstitial. Callers may count on ShowFleeVideo having
  // returned first when the show was accepted.
  EXPECT_EQ(flow, 0) << "never inside the call";
  Seconds(0.1f);
  EXPECT_EQ(flow, 1);
  EXPECT_TRUE(gate.back());
  EXPECT_FALSE(service->adOnScreen());
}

TEST_P(ClosedEarlyTest, ASecondShowWhileAnAdIsUpIsRefusedAndLosesNoReward) {
  Start(GetParam());
  ASSERT_TRUE(WaitReady("rv_energy"));
  ASSERT_TRUE(WaitReady("int_league_win"));
  int first = 0, second = 0, flow = 0;
  service->ShowVideoForReward([&] { ++first; }, RewardedPlacement::rv_energy);
  ASSERT_TRUE(service->adOnScreen());
  // The refused reward call drops its own callback and leaves the first one in place. If it
  // replaced the stored callback, the ad on screen would pay the wrong request.
  service->ShowVideoForReward([&] { ++second; }, RewardedPlacement::rv_energy);
  service->ShowFleeVideo([&] { ++flow; }, InterstitialPlacement::int_league_win, true);
  EXPECT_EQ(flow, 1) << "a flow waiting for its interstitial goes on";
  EXPECT_FALSE(gate.back()) << "the first ad keeps the input closed";
  Seconds(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // The refusal happens in the service, so the network sees one request. SlotOf is needed since
  // the two services name their slots differently: by placement, or by a shared ad unit.
  EXPECT_EQ(services->adNetwork().showRequests(SlotOf("rv_energy")), 1);
}

INSTANTIATE_TEST_SUITE_P(Services, ClosedEarlyTest, ::testing::Values(Kind::Mediation, Kind::Fallback),
                         [](const auto& info) { return std::string(test::KindName(info.param)); });

// Feeds the completion handler directly, with no ad on screen, to cover each pairing of placement
// and end state. A skipped interstitial lets its flow go on and resets the pacing timer, a skipped
// rewarded video does neither, and an unknown end lets the flow go on without a reset. Just
// COMPLETED adds to the count of watched ads.
TEST_F(AdServicesTest, FallbackCompletionByPlacementAndState) {
  using S = engine::ShowCompletionState;
  struct Case {
    const char* placement;
    S state;
    bool callback;
    bool pacingReset;
    bool counted;
  };
  const Case cases[] = {
      {"int_league_win", S::SKIPPED, true, true, false},
      {"int_league_win", S::UNKNOWN, true, false, false},
      {"int_league_win", S::COMPLETED, true, true, true},
      {"int_free_battle_end", S::SKIPPED, true, true, false},
      {"rv_energy", S::SKIPPED, false, false, false},
      {"rv_energy", S::COMPLETED, true, true, true},
      {"rv_league_checkpoint", S::SKIPPED, false, false, false},
  };
  Start(Kind::Fallback);
  // The cast holds because Start was called with Kind::Fallback; the handler and its fields belong
  // to that class.
  auto* fallback = static_cast<FallbackAdService*>(service.get());
  for (const auto& c : cases) {
    int calls = 0;
    finished = 0;
    global->adTimer = 50;
    // These two fields are what a real show would have left behind. They are set afresh for each
    // case because the handler clears them.
    fallback->callbackPlacement = [&] { ++calls; };
    fallback->currentRewardedVideoPlacement = c.placement;
    fallback->OnAdShowComplete(c.placement, c.state);
    EXPECT_EQ(calls, c.callback ? 1 : 0) << c.placement << static_cast<int>(c.state);
    EXPECT_EQ(global->adTimer == 0, c.pacingReset) << c.placement << static_cast<int>(c.state);
    EXPECT_EQ(finished, c.counted ? 1 : 0) << c.placement << static_cast<int>(c.state);
    EXPECT_FALSE(fallback->callbackPlacement) << "the callback is forgotten";
    EXPECT_TRUE(fallback->currentRewardedVideoPlacement.empty());
    // A finished ad is used up, so the placement counts as not ready until a new load succeeds.
    EXPECT_FALSE(fallback->isAdReady(c.placement));
  }
}

// --- Start-up and retries ---

std::vector<float> LoadTimes(const engine::SimulatedAdNetwork& network, const std::string& slot) {
  // Keeps the order of the load log, so the difference between neighbours is the wait between two
  // attempts on the same slot.
  std::vector<float> times;
  for (const auto& request : network.loadLog())
    if (request.slot == slot) times.push_back(request.time);
  return times;
}

TEST_F(AdServicesTest, MediationRetriesFailedLoadsAfterGrowingWaitsAndResetsOnSuccess) {
  engine::AdSlotSettings unit = services->adNetwork().settings().defaults;
  // Loads finish at once, which leaves the retry waits as the sole cause of the gaps measured
  // below.
  unit.loadSeconds = 0;
  // Three failures and a success make the first four loads; the fifth, after the video, fails and
  // the sixth succeeds. The sequence is set before Start because loading begins there.
  unit.fillSequence = {false, false, false, true, false, true};
  services->adNetwork().settings().slots[RewardedUnit] = unit;
  Start(Kind::Mediation);
  auto* mediation = static_cast<MediationAdService*>(service.get());
  // The reward object does not exist until the service has started up, hence the null check. Three
  // failed loads cost 3 + 5 + 9 = 17 s before the ad is ready.
  ASSERT_TRUE(FramesUntil([&] { return mediation->reward && mediation->reward->IsReady(); }, 40));
  EXPECT_EQ(mediation->reward->retryAttempt, 0);
  auto times = LoadTimes(services->adNetwork(), RewardedUnit);
  ASSERT_EQ(times.size(), 4u);
  // Each wait is 2^n seconds, plus the 1 s before every load (and a frame or two).
  const float expected[] = {3, 5, 9};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.1f) << i;

  // The video is watched; the load after it fails and is retried after 2 + 1 s again.
  service->ShowVideoForReward([] {}, RewardedPlacement::rv_energy);
  ASSERT_TRUE(FramesUntil([&] { return mediation->reward->IsReady(); }, 20));
  times = LoadTimes(services->adNetwork(), RewardedUnit);
  ASSERT_GE(times.size(), 6u);
  // The success has put the attempt counter back to 0, so this wait is 2 + 1 = 3 s. Without the
  // reset it would go on growing from the 8 s reached before.
  EXPECT_NEAR(times.back() - times[times.size() - 2], 3, 0.1f);
}

TEST_F(AdServicesTest, RetriesStopAtTheirLimitUntilTheNextRequest) {
  services->adNetwork().settings().defaults.fill = false;
  services->adNetwork().settings().defaults.loadSeconds = 0;
  Start(Kind::Fallback);
  // 2 + 4 + ... + 64 s of waits for ten retries; then nothing more.
  for (int i = 0; i < 700; ++i) engine.Frame(1.0f);
  auto* fallback = static_cast<FallbackAdService*>(service.get());
  // One first load plus ten retries gives 11 requests, and each of them failed, so the failure
  // count is 11 too.
  EXPECT_EQ(services->adNetwork().loadRequests("rv_energy"), 1 + AdServiceBase::MaxRetryAttempts);
  EXPECT_EQ(fallback->loadFailures("rv_energy"), AdServiceBase::MaxRetryAttempts + 1);
  // A show asks once more.
  service->ShowVideoForReward([] {}, RewardedPlacement::rv_energy);
  // The show adds a single request, 12 in all. It does not start a new round of retries, as the
  // failure count is already past its limit.
  for (int i = 0; i < 100; ++i) engine.Frame(1.0f);
  EXPECT_EQ(services->adNetwork().loadRequests("rv_energy"), 2 + AdServiceBase::MaxRetryAttempts);
}

TEST_F(AdServicesTest, FallbackStartRetriesAfterGrowingWaitsThenRequestsAllEighteenPlacementsInterstitialsFirst) {
  // Two scripted failures mean that the third attempt succeeds, which is the count checked below.
  services->adNetwork().settings().initFailures = 2;
  Start(Kind::Fallback);
  ASSERT_TRUE(FramesUntil([&] { return services->adNetwork().IsInitialized(); }, 20));
  EXPECT_EQ(services->adNetwork().initAttempts(), 3);
  EXPECT_EQ(services->placementAds().gameId(), PublishReferences::Get().fallbackAdsID_Android);
  EXPECT_FALSE(services->placementAds().testMode());
  // The load requests go out after initialisation has finished, so one more frame passes before
  // the log is read.
  engine.Frame(1.0f / 60);
  std::vector<std::string> requested;
  for (const auto& request : services->adNetwork().loadLog()) requested.push_back(request.slot);
  std::vector<std::string> expected;
  for (const char* name : InterstitialPlacementNames) expected.push_back(name);
  for (const char* name : WinVideoPlacementNames) expected.push_back(name);
  for (const char* name : RewardedPlacementNames) expected.push_back(name);
  // Comparing the full lists checks the order and also that no placement is missing or requested
  // twice. A placement added to one of the three name tables is expected here without a change to
  // the test.
  EXPECT_EQ(requested, expected);
}

TEST_F(AdServicesTest, MediationSetsThePrivacyFlagsOnlyOnceConsentIsGiven) {
  // Without consent the SDK still starts, but the privacy flags stay unset and no ad is loaded.
  // Loading earlier would ask for ads before the user's choice is known.
  PlayerGlobalSettings::Instance()->gdpr = false;
  Start(Kind::Mediation);
  Seconds(3);
  auto& sdk = services->mediation();
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(sdk.sdkKey(), "test-key");
  EXPECT_FALSE(sdk.consentSet());
  EXPECT_EQ(Loads("rv_energy"), 0) << "no ad is asked for before consent";
  // Nothing tells the service about the change; it has to notice it over the following frames, as
  // consent may be given long after the start.
  PlayerGlobalSettings::Instance()->gdpr = true;
  Seconds(2);
  EXPECT_TRUE(sdk.consentSet());
  EXPECT_TRUE(sdk.hasUserConsent());
  EXPECT_FALSE(sdk.doNotSell());
  EXPECT_FALSE(sdk.ageRestrictedUser());
  EXPECT_TRUE(sdk.muted());
  EXPECT_TRUE(WaitReady("rv_energy"));
  EXPECT_TRUE(WaitReady("int_league_win"));
}

// --- The front end ---

TEST_F(AdServicesTest, BeforeRemoteConfigurationTheFrontEndHoldsAServiceWithNoAds) {
  AdsModel* model = AdsModel::Instance();
  ASSERT_NE(model->adsService, nullptr);
  EXPECT_NE(dynamic_cast<NoAdService*>(model->adsService.get()), nullptr);
  model->Initialize();
  // Initialize has been called but waits for the remote values, so a second later the model is
  // still not initialised.
  Seconds(1);
  EXPECT_FALSE(model->Initialized);
  EXPECT_FALSE(model->IsAdvertismentReady("rv_energy"));
  int flow = 0, reward = 0, win = 0, checkpoint = 0;
  model->ShowFleeVideo([&] { ++flow; }, InterstitialPlacement::int_main_screen_from_battle, false);
  model->ShowWinVideo([&] { ++flow; }, InterstitialPlacement::int_league_win);
  model->ShowWinRvVideo([&] { ++win; }, WinVideoPlacement::int_free_battle_end, true);
  model->ShowStoryRv([&] { ++checkpoint; }, WinVideoPlacement::rv_league_checkpoint);
  model->ShowVideoForReward([&] { ++reward; });
  // With no ads to show, flows that merely pass through an ad go on at once: the flee and the win
  // make 2, and the optional win video adds its own. The checkpoint and the reward would hand out
  // something for an ad nobody saw, so they stay at 0.
  EXPECT_EQ(flow, 2);
  EXPECT_EQ(win, 1);
  EXPECT_EQ(checkpoint, 0);
  EXPECT_EQ(reward, 0);

  // A button armed meanwhile is armed again by the service that comes.
  engine::Button* button = MakeButton();
  int fail = 0, ad = 0;
  model->adsService->SetupButton(
      button, "rv_energy", [&] { ++ad; }, [&] { ++fail; }, nullptr);
  EXPECT_EQ(fail, 1);
  EXPECT_FALSE(button->interactable());
  // The source is set before the fetched flag, because the flag is what releases the waiting model
  // and the value is read from then on.
  RemoteConfig::AD_Source = 2;
  RemoteConfig::fetched = true;
  // The button was armed on the service that has now been replaced. It becomes active without a
  // second SetupButton call, so the arming has been carried over along with its callbacks.
  ASSERT_TRUE(FramesUntil([&] { return button->interactable(); }));
  EXPECT_NE(dynamic_cast<FallbackAdService*>(model->adsService.get()), nullptr);
  button->Press();
  EXPECT_EQ(ad, 1);
}

TEST_F(AdServicesTest, TheRemoteValuePicksTheServiceOnce) {
  // Just the value 1 selects mediation; 0, 2 and even a negative number give the fallback, so an
  // unexpected remote value still yields a working service.
  const std::vector<std::pair<int, bool>> cases = {{1, true}, {0, false}, {2, false}, {-7, false}};
  for (const auto& [source, mediation] : cases) {
    auto made = AdsModel::MakeService(source);
    EXPECT_EQ(dynamic_cast<MediationAdService*>(made.get()) != nullptr, mediation) << source;
    EXPECT_EQ(dynamic_cast<FallbackAdService*>(made.get()) != nullptr, !mediation) << source;
  }
  AdsModel* model = AdsModel::Instance();
  RemoteConfig::AD_Source = 1;
  RemoteConfig::fetched = true;
  model->Initialize();
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(model->Initialized);
  // Holding a copy of the pointer keeps the first service alive, so the comparison at the end
  // cannot be fooled by a new object at the same address.
  auto chosen = model->adsService;
  RemoteConfig::AD_Source = 2;
  // A later remote value with another Initialize must not swap the service, or loaded ads and
  // stored callbacks would be lost with the old one.
  model->Initialize();
  Seconds(0.5f);
  EXPECT_EQ(model->adsService, chosen);
}

TEST_F(AdServicesTest, TheFrontEndForwardsToTheChosenService) {
  AdsModel* model = AdsModel::Instance();
  RemoteConfig::AD_Source = 2;
  RemoteConfig::fetched = true;
  model->Initialize();
  engine.Frame(1.0f / 60);
  // ShowVideoForReward without a placement uses "rewardedVideo", so that is the one to wait for.
  // The slot check below confirms that the name reaches the network unchanged through the model
  // and the fallback service.
  ASSERT_TRUE(FramesUntil([&] { return model->IsAdvertismentReady("rewardedVideo"); }));
  int revived = 0;
  model->ShowVideoForReward([&] { ++revived; });
  EXPECT_TRUE(services->adNetwork().IsShowing());
  EXPECT_EQ(services->adNetwork().showingSlot(), "rewardedVideo");
  Seconds(2);
  EXPECT_EQ(revived, 1);
}

}  // namespace
}  // namespace Brawler

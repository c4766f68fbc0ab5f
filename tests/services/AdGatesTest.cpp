// The gates of the three show operations, for both ad services.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "foundation/SaveFile.h"

namespace Brawler {
namespace {

using test::Kind;

// Four cases over three service calls: WinRv and WinRvRewarded both go through ShowWinRvVideo and
// differ in placement, which decides whether the gates for an optional ad or for a rewarded one
// apply.
enum class Op { WinRv, WinRvRewarded, Flee, Reward };

// One row: the conditions first, then the expected result. The defaults describe a player outside
// the story with five wins, a connection and a loaded ad, and a result where nothing happens, so a
// row names just what differs. Designated initializers have to follow the order of these fields.
struct Gate {
  const char* name;
  Op op;
  bool story = false;
  GameSessionType session = GameSessionType::PVEOneVSOne;
  bool noAds = false;
  // Five is the lowest count at which the rows expect an ad outside the story; with 4 the callback
  // runs at once instead.
  int winCount = 5;
  bool inet = true;
  int adSource = -1;  // -1: the service's own value
  bool ready = true;
  // What happens.
  bool callbackAtOnce = false;
  bool shown = false;
  bool callbackAfterAd = false;
  bool noInternetWindow = false;
  // Null means that the row makes no claim about ad events.
  const char* failedShowType = nullptr;
};

// The operations differ in what happens without an ad. A flee or an optional win video mostly lets
// its flow go on at once, while a reward has to be earned, so its callback stays silent. Story
// mode lifts the win count for both WinRv and Flee, but lifts noAds for WinRv alone:
// FleeNoAdsStory still skips the ad. A missing ad also splits them: WinRvNotReady reports a failed
// show and holds its callback, whereas FleeNotReady reports one and goes on.
const Gate kGates[] = {
    {.name = "WinRvStoryModeNotStory", .op = Op::WinRv, .session = GameSessionType::StoryMode1, .callbackAtOnce = true},
    {.name = "WinRvStoryModeStory",
     .op = Op::WinRv,
     .story = true,
     .session = GameSessionType::StoryMode1,
     .shown = true,
     .callbackAfterAd = true},
    {.name = "WinRvNoAdsNotStory", .op = Op::WinRv, .noAds = true, .callbackAtOnce = true},
    {.name = "WinRvNoAdsStory", .op = Op::WinRv, .story = true, .noAds = true, .shown = true, .callbackAfterAd = true},
    {.name = "WinRvFourWinsNotStory", .op = Op::WinRv, .winCount = 4, .callbackAtOnce = true},
    {.name = "WinRvFiveWinsNotStory", .op = Op::WinRv, .winCount = 5, .shown = true, .callbackAfterAd = true},
    {.name = "WinRvNoInternet", .op = Op::WinRv, .story = true, .inet = false, .callbackAtOnce = true},
    {.name = "WinRvAdsOff", .op = Op::WinRv, .story = true, .adSource = 0, .ready = false, .callbackAtOnce = true},
    {.name = "WinRvNotReady", .op = Op::WinRv, .story = true, .ready = false, .failedShowType = "rewardedVideo"},
    {.name = "CheckpointNoAds",
     .op = Op::WinRvRewarded,
     .story = true,
     .noAds = true,
     .shown = true,
     .callbackAfterAd = true},
    {.name = "CheckpointNotReady",
     .op = Op::WinRvRewarded,
     .story = true,
     .ready = false,
     .failedShowType = "rewardedVideo"},
    {.name = "FleeNoAdsStory", .op = Op::Flee, .story = true, .noAds = true, .callbackAtOnce = true},
    {.name = "FleeFourWinsNotStory", .op = Op::Flee, .winCount = 4, .callbackAtOnce = true},
    {.name = "FleeFourWinsStory", .op = Op::Flee, .story = true, .winCount = 4, .shown = true, .callbackAfterAd = true},
    {.name = "FleeNoInternet", .op = Op::Flee, .inet = false, .callbackAtOnce = true},
    {.name = "FleeAdsOff", .op = Op::Flee, .adSource = 0, .ready = false, .callbackAtOnce = true},
    {.name = "FleeNotReady", .op = Op::Flee, .ready = false, .callbackAtOnce = true, .failedShowType = "interstitial"},
    {.name = "FleeReady", .op = Op::Flee, .shown = true, .callbackAfterAd = true},
    {.name = "RewardNoInternet", .op = Op::Reward, .inet = false, .noInternetWindow = true},
    {.name = "RewardAdsOff", .op = Op::Reward, .adSource = 0, .ready = false, .noInternetWindow = true},
    {.name = "RewardNotReady", .op = Op::Reward, .ready = false, .failedShowType = "rewardedVideo"},
    {.name = "RewardReady", .op = Op::Reward, .shown = true, .callbackAfterAd = true},
    {.name = "RewardNoAdsStillShows", .op = Op::Reward, .noAds = true, .shown = true, .callbackAfterAd = true},
    {.name = "RewardFourWinsStillShows", .op = Op::Reward, .winCount = 0, .shown = true, .callbackAfterAd = true},
};

// GoogleTest finds this overload by argument type and prints the row's name in failures instead of
// the raw bytes of the struct.
void PrintTo(const Gate& gate, std::ostream* os) { *os << gate.name; }

// Has to name the same placement as the call made for this operation in the test, since the test
// waits for this one to load and compares it with the failed-show event.
const char* PlacementOf(Op op) {
  switch (op) {
    case Op::WinRv:
      return "int_free_battle_end";
    case Op::WinRvRewarded:
      return "rv_league_checkpoint";
    case Op::Flee:
      return "int_main_screen_from_battle";
    case Op::Reward:
      return "rv_energy";
  }
  return "";
}

class AdGatesTest : public test::AdsTest, public ::testing::WithParamInterface<std::tuple<Gate, Kind>> {};

TEST_P(AdGatesTest, ShowOperationGates) {
  const auto& [g, kind] = GetParam();
  // The service starts and loads its ad under normal conditions; the row's conditions are applied
  // afterwards. Otherwise a row such as FleeNoInternet, which wants a loaded ad but no connection,
  // could not be set up.
  Start(kind, g.adSource);
  const std::string placement = PlacementOf(g.op);
  if (g.ready) {
    ASSERT_TRUE(WaitReady(placement));
  }

  SaveFile::Instance()->sessionSettings.sessionType = g.session;
  PlayerGlobalSettings::Instance()->noAds = g.noAds;
  PlayerGlobalSettings::Instance()->winCountForAds = g.winCount;
  engine::NetworkReachability::SetOverride(g.inet);
  // Starting and loading may have left entries behind. With both records empty, gate.front() is
  // the first thing this show does to the input.
  gate.clear();
  sink->events.clear();
  const int startedBefore = started;

  int calls = 0;
  auto callback = [&calls] { ++calls; };
  switch (g.op) {
    case Op::WinRv:
      service->ShowWinRvVideo(callback, WinVideoPlacement::int_free_battle_end, g.story);
      break;
    case Op::WinRvRewarded:
      service->ShowWinRvVideo(callback, WinVideoPlacement::rv_league_checkpoint, g.story);
      break;
    case Op::Flee:
      service->ShowFleeVideo(callback, InterstitialPlacement::int_main_screen_from_battle, g.story);
      break;
    case Op::Reward:
      service->ShowVideoForReward(callback, RewardedPlacement::rv_energy);
      break;
  }

  // Checked before a frame passes, which separates a callback made inside the call from one that
  // waits for the ad to end.
  EXPECT_EQ(calls, g.callbackAtOnce ? 1 : 0);
  EXPECT_EQ(services->adNetwork().IsShowing(), g.shown);
  EXPECT_EQ(started - startedBefore, g.shown ? 1 : 0) << "watched ads";
  EXPECT_EQ(noInternet, g.noInternetWindow ? 1 : 0);
  ASSERT_FALSE(gate.empty());
  EXPECT_FALSE(gate.front()) << "every show closes the input gate first";
  // A refused show has to reopen the gate before it returns, as no closing ad will do it later.
  EXPECT_EQ(gate.back(), !g.shown) << "the gate stays closed only while an ad is up";
  const auto ads = Events("ad");
  if (g.failedShowType) {
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0]["action"], "failedShow");
    EXPECT_EQ(ads[0]["adType"], g.failedShowType);
    EXPECT_EQ(ads[0]["placement"], placement);
  }

  // Two seconds let a running ad finish. The count is a total, so FleeReady goes from 0 to 1 here,
  // FleeNoInternet stays at the 1 it had, and a callback run twice would fail either of them.
  Seconds(2);
  EXPECT_FALSE(services->adNetwork().IsShowing());
  EXPECT_EQ(calls, (g.callbackAtOnce || g.callbackAfterAd) ? 1 : 0);
  EXPECT_TRUE(gate.back()) << "the input gate is open again";
}

// Every row for both services, but "AD_Source" 0, which always picks the fallback.
std::vector<std::tuple<Gate, Kind>> GateRows() {
  std::vector<std::tuple<Gate, Kind>> rows;
  for (const Gate& g : kGates) {
    // Source 0 is tested with the fallback alone. Of the 24 rows 3 have it, so the suite holds 21
    // * 2 + 3 = 45 tests.
    if (g.adSource != 0) rows.emplace_back(g, Kind::Mediation);
    rows.emplace_back(g, Kind::Fallback);
  }
  return rows;
}

// GoogleTest needs unique names made of letters, digits and underscores, so a new row's name must
// be unused and contain no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Table, AdGatesTest, ::testing::ValuesIn(GateRows()), [](const auto& info) {
  return std::string(std::get<0>(info.param).name) + test::KindName(std::get<1>(info.param));
});

// A placement counts as rewarded if it starts with "rv_" or contains "rewardedVideo" anywhere. The
// match is case-sensitive, and an empty or unknown name falls to the interstitial side.
TEST(PlacementKindTest, RewardedByPrefixOrNameElseInterstitial) {
  const std::vector<std::pair<std::string, bool>> cases = {{"rv_energy", true},
                                                           {"rv_league_checkpoint", true},
                                                           {"rewardedVideo", true},
                                                           {"my_rewardedVideo_x", true},
                                                           {"int_free_battle_end", false},
                                                           {"int_league_win", false},
                                                           {"reward", false},
                                                           {"", false},
                                                           {"Rv_energy", false}};
  for (const auto& [placement, rewarded] : cases) EXPECT_EQ(IsRewardedPlacement(placement), rewarded) << placement;
  EXPECT_EQ(ToString(RewardedPlacement::rewardedVideo), "rewardedVideo");
  EXPECT_EQ(ToString(RewardedPlacement::rv_quest_next), "rv_quest_next");
  EXPECT_EQ(ToString(InterstitialPlacement::int_league_win), "int_league_win");
  EXPECT_EQ(ToString(WinVideoPlacement::rv_league_checkpoint), "rv_league_checkpoint");
  // The text must equal the enumerator letter for letter, unusual spelling included, because
  // placements are matched by this string.
  EXPECT_EQ(ToString(RewardedPlacement::rv_achivement_more_reward), "rv_achivement_more_reward");
}

}  // namespace
}  // namespace Brawler

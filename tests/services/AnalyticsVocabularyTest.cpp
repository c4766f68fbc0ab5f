// Every analytics event text the game sends, against the in-memory sink.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ServicesFixture.h"
#include "foundation/SaveFile.h"
#include "services/AnalyticEvent.h"

namespace Brawler {
namespace {

using A = AnalyticsController;

// The tests call the controller through the fixture's analytics pointer and read back what reached
// the in-memory sink: DesignTexts gives the texts of the design events, Events(kind) the records
// of one kind. The sink keeps adding to its list, so a test that sends many events of one kind
// either clears it between calls or checks the order.
class AnalyticsTest : public test::ServicesTest {};

// One row: a call on the controller and the exact text it must produce. The call is a lambda
// because the methods take different arguments.
struct DesignCase {
  std::function<void(A&)> send;
  const char* text;
};

// Texts are compared byte for byte, so the blank after some colons ("Fight: Loose:Free" against
// "Fight:Start:League:1") and the spelling of each name are part of what is checked. Changing
// either in the controller fails the row here.
TEST_F(AnalyticsTest, EveryDesignEventHasItsText) {
  // Rows with arguments show how a text is built. LogGetCharacter takes the source first but puts
  // the name first: AD and "Witcher" give "Character:Get:Witcher:AD". LogLobbyPress ends in ON or
  // OFF for Daily_Quests and Achivements, in the surprise type for Surprise, and in neither for
  // Shop, even when both are passed. Tutorial steps carry a two-digit number before their name, as
  // in "Tutorial:09_Kill_DeadSuit".
  const std::vector<DesignCase> cases = {
      {[](A& a) { a.IncrementPVPPlays(); }, "Battles played PvP"},
      {[](A& a) { a.IncrementPvpWins(); }, "Wins PvP (Battles)"},
      {[](A& a) { a.IncrementPvpLoses(); }, "Loses PvP (Battles)"},
      {[](A& a) { a.LobbyPressButtonStart_Character_Choosen(); }, "Lobby_Press_Button:Start_character_choosen"},
      {[](A& a) { a.LeaguemodePressButtonStart1(); }, "Leaguemode_Press_Button:Start:1"},
      {[](A& a) { a.StartLeagueFight1(); }, "Fight:Start:League:1"},
      {[](A& a) { a.LogRateScreenViewed(); }, "Rate_Screen:Viewed"},
      {[](A& a) { a.LogGSInfo(); }, "Game_Settings:Info"},
      {[](A& a) { a.LogGSNoAds(); }, "Game_Settings:NO_Ads"},
      {[](A& a) { a.Log_rv_Quest_Next(); }, "Ad:rv_Quest_Next"},
      {[](A& a) { a.Log_rv_Quest_More_reward(); }, "Ad:rv_Quest_More_reward"},
      {[](A& a) { a.Log_rv_Achivement_More_reward(); }, "Ad: rv_Achivement_More_reward"},
      {[](A& a) { a.Log_rv_Roulette_2x_reward(); }, "Ad:rv_Roulette_2x_reward"},
      {[](A& a) { a.Log_rv_Daily_2x_reward(); }, "Ad:rv_Daily_2x_reward"},
      {[](A& a) { a.Log_rv_Daily_Nextday_reward(); }, "Ad:rv_Daily_Nextday_reward"},
      {[](A& a) { a.Log_rv_Energy(); }, "Ad:rv_Energy"},
      {[](A& a) { a.Log_rv_Character_MonsterSlayer(); }, "Ad:rv_Character_MonsterSlayer"},
      {[](A& a) { a.Log_rv_Character_EpicWoman(); }, "Ad:rv_Character_EpicWoman"},
      {[](A& a) { a.Log_rv_Battle_End_2x_reward(); }, "Ad:rv_Battle_End_2x_reward"},
      {[](A& a) { a.Log_int_Main_screen_from_settings(); }, "Ad:int_Main_screen_from_settings"},
      {[](A& a) { a.Log_int_Main_screen_from_battle(); }, "Ad:int_Main_screen_from_battle"},
      {[](A& a) { a.Log_int_Free_Battle_End(); }, "Ad:int_Free_Battle_End"},
      {[](A& a) { a.Log_rv_TryCharacter_Aquaman(); }, "Ad:rv_TryCharacter_Aquaman"},
      {[](A& a) { a.Log_int_League_Before_reward(); }, "Ad:int_League_Before_reward"},
      {[](A& a) { a.Log_int_League_Win(); }, "Ad:int_League_Win"},
      {[](A& a) { a.Log_rv_League_Checkpoint(); }, "Ad:rv_League_Checkpoint"},
      {[](A& a) { a.Log_ShowButton_rv_Quest_Next(); }, "Ad_Show_Button:rv_Quest_Next"},
      {[](A& a) { a.Log_ShowButton_rv_Quest_More_reward(); }, "Ad_Show_Button:rv_Quest_More_reward"},
      {[](A& a) { a.Log_ShowButton_rv_Achivement_More_reward(); }, "Ad_Show_Button: rv_Achivement_More_reward"},
      {[](A& a) { a.Log_ShowButton_rv_Roulette_2x_reward(); }, "Ad_Show_Button:rv_Roulette_2x_reward"},
      {[](A& a) { a.Log_ShowButton_rv_Daily_2x_reward(); }, "Ad_Show_Button:rv_Daily_2x_reward"},
      {[](A& a) { a.Log_ShowButton_rv_Daily_Nextday_reward(); }, "Ad_Show_Button:rv_Daily_Nextday_reward"},
      {[](A& a) { a.Log_ShowButton_rv_Energy(); }, "Ad_Show_Button:rv_Energy"},
      {[](A& a) { a.Log_ShowButton_rv_Character_MonsterSlayer(); }, "Ad_Show_Button:rv_Character_MonsterSlayer"},
      {[](A& a) { a.Log_ShowButton_rv_Character_EpicWoman(); }, "Ad_Show_Button:rv_Character_EpicWoman"},
      {[](A& a) { a.Log_ShowButton_rv_Battle_End_2x_reward(); }, "Ad_Show_Button:rv_Battle_End_2x_reward"},
      {[](A& a) { a.Log_ShowButton_rv_TryCharacter_Aquaman(); }, "Ad_Show_Button:rv_TryCharacter_Aquaman"},
      {[](A& a) { a.Log_ShowButton_rv_League_Checkpoint(); }, "Ad_Show_Button:rv_League_Checkpoint"},
      {[](A& a) { a.LogTutorialSteps(A::TutorialSteps::Accept_GDPR); }, "Tutorial:01_Accept_GDPR"},
      {[](A& a) { a.LogTutorialSteps(A::TutorialSteps::Kill_DeadSuit); }, "Tutorial:09_Kill_DeadSuit"},
      {[](A& a) { a.LogTutorialSteps(A::TutorialSteps::Claim_Reward_Tutorial_Level_02); },
       "Tutorial:10_Claim_Reward_Tutorial_Level_02"},
      {[](A& a) { a.LogTutorialSteps(A::TutorialSteps::Claim_Roulette_Energy); }, "Tutorial:32_Claim_Roulette_Energy"},
      {[](A& a) { a.LogGetCharacter(A::CharacterSource::Share_Inst, "SailorMoon"); },
       "Character:Get:SailorMoon:Share_Inst"},
      {[](A& a) { a.LogGetCharacter(A::CharacterSource::AD, "Witcher"); }, "Character:Get:Witcher:AD"},
      {[](A& a) { a.LogChooseCharacter("Ninja"); }, "Character:Choose:Ninja"},
      {[](A& a) { a.StoryCheckpoint("Level_5"); }, "Story_Checkpoint_button_pressed:Level_5"},
      {[](A& a) { a.LogPVEDesign(A::Status::Loose); }, "Fight: Loose:Free"},
      {[](A& a) { a.LogLeagueDesign(A::Status::Win, 3); }, "Fight: Win:League:3"},
      {[](A& a) { a.LogAchievementComplete("kill", 2); }, "Achievement: Complete:kill:Level:2"},
      {[](A& a) { a.LogAchievementGetReward("kill", 1); }, "Achievement: GET_Reward:kill:Level:1"},
      {[](A& a) { a.LogAchievementGetAdReward("taunt", 3); }, "Achievement: Get_AD_Reward:taunt:Level:3"},
      {[](A& a) { a.LogRateScreenButtonPress(A::RateEnum::Cansel); }, "Rate_Screen: Button_Press:Cansel"},
      {[](A& a) { a.UpgradeAnItem(A::ItemType::Weapon, 3, 2); }, "Upgrade:Weapon:3:2"},
      {[](A& a) { a.UpgradeAnItem(A::ItemType::Bonus, 0, 1); }, "Upgrade:Bonus:0:1"},
      {[](A& a) { a.LogQuests(A::QuestsEnum::Skip_AD, "killWithGun"); }, "Daily_Quests:Skip_AD:killWithGun"},
      {[](A& a) { a.LogQuests(A::QuestsEnum::Get_AD_Reward, "wins"); }, "Daily_Quests:Get_AD_Reward:wins"},
      {[](A& a) { a.LogOfferForced("Starter_Pack"); }, "Offer: Saw: Forced:Starter_Pack"},
      {[](A& a) { a.LogOfferPressIcon("Master_Pack"); }, "Offer: Saw: Press_Icon:Master_Pack"},
      {[](A& a) { a.LogOfferBuy("Master_Pack"); }, "Offer: Buy:Master_Pack"},
      {[](A& a) { a.LogOfferClose("Starter_Pack"); }, "Offer: Close:Starter_Pack"},
      {[](A& a) { a.LogMusicSwitch(A::GameSettingsButtonsState::OFF); }, "Game_Settings:Music:OFF"},
      {[](A& a) { a.LogSoundSwitch(A::GameSettingsButtonsState::ON); }, "Game_Settings:Sound:ON"},
      {[](A& a) { a.LogVibrationSwitch(A::GameSettingsButtonsState::OFF); }, "Game_Settings:Vibration:OFF"},
      {[](A& a) { a.LogJoystickSwitch(A::ControlsState::Float_Joystic); }, "Game_Settings:Controls:Float_Joystic"},
      {[](A& a) { a.LogLobbyPress(A::Lobby_Button::Daily_Quests, true); }, "Lobby_Press_Button:Daily_Quests:ON"},
      {[](A& a) { a.LogLobbyPress(A::Lobby_Button::Achivements, false); }, "Lobby_Press_Button:Achivements:OFF"},
      {[](A& a) { a.LogLobbyPress(A::Lobby_Button::Surprise, false, A::SurpriseType::Roulette); },
       "Lobby_Press_Button:Surprise:Roulette"},
      {[](A& a) { a.LogLobbyPress(A::Lobby_Button::Shop, true, A::SurpriseType::Daily); }, "Lobby_Press_Button:Shop"},
      {[](A& a) { a.LogLobbyPress(A::Lobby_Button::PvP_Mode); }, "Lobby_Press_Button:PvP_Mode"},
  };
  for (const auto& c : cases) {
    // Without this the second row would also see the first row's text and the one-element
    // comparison would fail.
    sink->events.clear();
    c.send(*analytics);
    // Comparing the whole list also catches a call that sends nothing or sends twice. The
    // assertion stops the table at the first wrong row and prints its text.
    ASSERT_EQ(DesignTexts(), std::vector<std::string>{c.text}) << c.text;
  }
}

// The rank is asked for at the moment of sending, through the static currentRank hook, and padded
// to two digits: 7 becomes "PVPRank_07", while 12 stays "PVPRank_12". Changing the hook between
// the two calls shows that the value is not remembered from the first one.
TEST_F(AnalyticsTest, FightEventsCarryTheTwoDigitRankAndLevelUpItsNumber) {
  A::currentRank = [] { return 7; };
  analytics->LogPVPDesign(A::Status::Start);
  A::currentRank = [] { return 12; };
  analytics->LogPVPDesign(A::Status::Win);
  // The hook is static and would outlive this test, so it is put back to null before anything else
  // can read the fixed 12.
  A::currentRank = nullptr;
  analytics->LogLevelUp(4);
  // The sink is not cleared between the calls, so this also checks their order.
  EXPECT_EQ(DesignTexts(),
            (std::vector<std::string>{"Fight: Start:PVP:PVPRank_07", "Fight: Win:PVP:PVPRank_12", "Level Up"}));
  // The level is not part of the "Level Up" text; it travels in the separate value field. back()
  // finds it because LogLevelUp was the last call.
  EXPECT_EQ(Events("design").back()["value"], 4.0);
}

// Currency the player gains is a "source" and currency spent is a "sink". The amount is positive
// in both directions, so the flow field alone tells them apart: buying energy for 500 coins is
// sink with 500, not -500.
TEST_F(AnalyticsTest, ResourceEventsNameFlowCurrencyItemTypeAndId) {
  // The call, followed by the five fields expected in its resource event.
  struct Case {
    std::function<void(A&)> send;
    const char* flow;
    const char* currency;
    int amount;
    const char* itemType;
    const char* itemId;
  };
  // The item id is text even where the call takes a number: roulette 2 gives "2", and energy 5
  // gives "Energy5". For the league the currency matters too: with the same number 4, coins are
  // filed under "Banana League" but souls under "4".
  const std::vector<Case> cases = {
      {[](A& a) { a.LogRouletteRewardCurrency(A::Currency::Coins, 150, 2); }, "source", "Coins", 150, "Roulette", "2"},
      {[](A& a) { a.LogDailyRewardCurrency(A::Currency::Souls, 5, 7); }, "source", "Souls", 5, "Daily", "7"},
      {[](A& a) { a.LogIAPCurrency(A::Currency::Souls, 100, "souls_100"); }, "source", "Souls", 100, "IAP",
       "souls_100"},
      {[](A& a) { a.LogCurrencyFromLeague(A::Currency::Coins, 80, 4); }, "source", "Coins", 80, "Fight",
       "Banana League"},
      {[](A& a) { a.LogCurrencyFromLeague(A::Currency::Souls, 3, 4); }, "source", "Souls", 3, "Fight", "4"},
      {[](A& a) { a.LogCoinsFromFreeFight(60, "Arena City"); }, "source", "Coins", 60, "Fight", "Arena City"},
      {[](A& a) { a.LogCoinsFromPVPFight(90, "Arena Space"); }, "source", "Coins", 90, "Fight", "Arena Space"},
      {[](A& a) { a.LogCurrencyFromAchievment(A::Currency::Coins, 40, "kill"); }, "source", "Coins", 40, "Achievement",
       "kill"},
      {[](A& a) { a.LogCurrencyFromAd(A::Currency::Coins, 200, A::AdvertisementPlacementID::rewardedVideo); }, "source",
       "Coins", 200, "Ad", "rewardedVideo"},
      {[](A& a) { a.LogCurrencyFromAd(A::Currency::Souls, 2, A::AdvertisementPlacementID::video); }, "source", "Souls",
       2, "Ad", "video"},
      {[](A& a) { a.LogUpgradeWeapon(A::Currency::Coins, 300, 3); }, "sink", "Coins", 300, "Weapon", "3"},
      {[](A& a) { a.LogUpgradeShield(A::Currency::Souls, 4, 1); }, "sink", "Souls", 4, "Shield", "1"},
      {[](A& a) { a.LogUpgradeBonus(A::Currency::Coins, 120, 2); }, "sink", "Coins", 120, "Bonus", "2"},
      {[](A& a) { a.LogBuyCharacter(A::Currency::Souls, 25, "Thanos"); }, "sink", "Souls", 25, "Character", "Thanos"},
      {[](A& a) { a.LogBuyEnergy(A::Currency::Coins, 500, 5); }, "sink", "Coins", 500, "Energy", "Energy5"},
  };
  for (const auto& c : cases) {
    sink->events.clear();
    c.send(*analytics);
    const auto events = Events("resource");
    // Has to be fatal, because events[0] is read right below and an empty list has no such
    // element. It also rules out a call that reports the same currency twice.
    ASSERT_EQ(events.size(), 1u) << c.itemId;
    EXPECT_EQ(events[0]["flow"], c.flow);
    EXPECT_EQ(events[0]["currency"], c.currency);
    EXPECT_EQ(events[0]["amount"], c.amount);
    EXPECT_EQ(events[0]["itemType"], c.itemType);
    EXPECT_EQ(events[0]["itemId"], c.itemId) << c.itemId;
  }
}

// Ten entries, Level_0 to Level_9, are put into the save before the coins are reported with number
// 9. The item id must then be a league name and not the plain "9", just as number 4 gave "Banana
// League" in the table above.
TEST_F(AnalyticsTest, StoryCoinsNameTheOnePunchLeagueAfterTenLevels) {
  SaveFile* save = SaveFile::Instance();
  for (int i = 0; i < 10; ++i) save->storySaveSettings.lastPlayedStory.emplace_back("Level_" + std::to_string(i), true);
  analytics->LogCurrencyFromLeague(A::Currency::Coins, 80, 9);
  EXPECT_EQ(Events("resource").back()["itemId"], "OnePunch League");
}

// Four kinds of event go into one sink without clearing it in between. Events(kind) keeps them
// apart, so each size check counts only the calls of its own block.
TEST_F(AnalyticsTest, ProgressionBusinessErrorAndAdEvents) {
  analytics->LogLeagueProgression(engine::AnalyticsProgressionStatus::Fail, 6);
  const auto progression = Events("progression");
  ASSERT_EQ(progression.size(), 1u);
  EXPECT_EQ(progression[0]["status"], "fail");
  // The league number is sent as text, so comparing with the integer 6 would fail.
  EXPECT_EQ(progression[0]["progression01"], "6");

  // The price is given in whole currency units but reported in hundredths, rounded and not cut:
  // 4.995 is 499.5 hundredths and must arrive as 500, where cutting would give 499. The cart type
  // is expected to repeat the currency code.
  analytics->LogIAP(PurchasedProduct{"starter_pack", 4.995, "EUR"}, "NonConsumable", A::PurchaseOrigin::OFFER);
  const auto business = Events("business");
  ASSERT_EQ(business.size(), 1u);
  EXPECT_EQ(business[0]["currency"], "EUR");
  EXPECT_EQ(business[0]["amount"], 500);
  EXPECT_EQ(business[0]["itemType"], "NonConsumable");
  EXPECT_EQ(business[0]["itemId"], "starter_pack");
  EXPECT_EQ(business[0]["cartType"], "EUR");

  // Another static hook: LogDrop asks it for the scene number that ends up in the message. It is
  // needed for both calls and is reset right after them, so that no later test reads the 7.
  A::activeSceneBuildIndex = [] { return 7; };
  analytics->LogDrop(true);
  analytics->LogDrop(false);
  A::activeSceneBuildIndex = nullptr;
  const auto errors = Events("error");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0]["severity"], "info");
  // The flag picks the mode, true for PvP and false for PvE, and the scene number follows in both
  // messages.
  EXPECT_EQ(errors[0]["message"], "Drop PvP Level: 7");
  EXPECT_EQ(errors[1]["message"], "Drop PvE Level: 7");

  analytics->LogAdErrorRewarded("rv_energy");
  analytics->LogAdErrorInterstitial("int_league_win");
  analytics->LogUserEarnedReward("reward");
  analytics->HandleInterstitialOpened("int_main_screen_from_battle");
  const auto ads = Events("ad");
  // Fatal, since the loop below uses the index of each event to look up the four expected rows.
  ASSERT_EQ(ads.size(), 4u);
  // Rows are action, ad type and placement, in the order of the four calls above. A reordered call
  // needs its row moved too.
  const std::vector<std::array<std::string, 3>> expected = {{"failedShow", "rewardedVideo", "rv_energy"},
                                                            {"failedShow", "interstitial", "int_league_win"},
                                                            {"rewardReceived", "rewardedVideo", "reward"},
                                                            {"show", "interstitial", "int_main_screen_from_battle"}};
  for (size_t i = 0; i < ads.size(); ++i) {
    EXPECT_EQ(ads[i]["action"], expected[i][0]);
    EXPECT_EQ(ads[i]["adType"], expected[i][1]);
    EXPECT_EQ(ads[i]["placement"], expected[i][2]);
    EXPECT_EQ(ads[i]["sdkName"], analytics->adNetworkName);
  }
}

// These reports are accepted by the controller but must leave the sink untouched, whatever their
// arguments, such as the negative coin change or the Undefined tutorial status. The sink is not
// cleared first, so the check also requires that the fixture's start-up left no event in it.
TEST_F(AnalyticsTest, ForwardedFactsSendNoEvent) {
  analytics->IncrementPveWins();
  analytics->IncrementPveLoses();
  analytics->IncrementDPRoulette();
  analytics->IncrementDPBattle();
  analytics->IncrementDPAchievements();
  analytics->IncrementDPDailyQuests();
  analytics->IncrementDailyReward();
  analytics->IncrementCoins(-40);
  analytics->IncrementSouls(3);
  analytics->LogTutorialStep(A::TutorialStatus::Undefined, 15);
  analytics->LogUpgradePurchase("Pistol", 100, 2, 1);
  analytics->LogGetAchievement("kill", 2);
  analytics->LogDailyQuestTaken();
  analytics->LogShare();
  analytics->LogRate(2);
  analytics->LogPurchaseCharacter("Witcher");
  analytics->StoryPlayPressed();
  analytics->StoryFinished();
  analytics->StoryRollback(3);
  analytics->StoryWin();
  analytics->StoryLose();
  analytics->StatsOpen();
  EXPECT_TRUE(sink->events.empty());
}

// The dimensions and the build are already set when the test body starts. The build is compared
// with the controller's own appVersion and not with a literal, so a new version number needs no
// change here.
TEST_F(AnalyticsTest, StartUpSetsTheDimensionsAndBuildAndEveryEventCarriesThem) {
  EXPECT_EQ(services->analytics().customDimension01(), "PVPRank_20");
  EXPECT_EQ(services->analytics().customDimension02(), "PVPRank_25");
  EXPECT_EQ(services->analytics().build(), analytics->appVersion);
  EXPECT_TRUE(services->analytics().initialized());
  // This event has no value field, which matters for the key list below: an event such as
  // LogLevelUp, which carries one, would not pass it.
  analytics->LogGSInfo();
  // The loop that follows is a closed list of allowed keys, so a field newly added to design
  // events fails here until someone decides that it may be sent.
  const auto& line = sink->events.back();
  EXPECT_EQ(line["dimension01"], "PVPRank_20");
  EXPECT_EQ(line["build"], analytics->appVersion);
  // Nothing that names the player or the device.
  for (auto& [key, value] : line.items())
    EXPECT_TRUE(key == "time" || key == "kind" || key == "eventId" || key == "build" || key == "dimension01" ||
                key == "dimension02")
        << key;
}

TEST_F(AnalyticsTest, TheLeagueStarterSendsItsEventAndASecondHolderGoes) {
  auto* starter = engine::GameObject::Create("Starter")->AddComponent<AnalyticEventLeagueFirstLevel>();
  (void)starter;
  // The starter is not called directly; its event is expected once a frame has run with the
  // component in the scene.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(DesignTexts(), std::vector<std::string>{"Fight:Start:League:1"});

  // A second manager must not take over: after a frame the instance is still the fixture's holder.
  // The new pointer is not used after that frame, since the component may be gone by then.
  auto* second = engine::GameObject::Create("Analytics2")->AddComponent<AnalyticsModuleManager>();
  engine.Frame(1.0f / 60);
  EXPECT_EQ(AnalyticsModuleManager::instance(), holder);
  (void)second;
}

// With the holder destroyed, the static accessor must return null and not a stale pointer. Code
// that reports through it therefore has to check for null, and that check is what skips the
// report.
TEST_F(AnalyticsTest, WithoutAHolderEveryReportIsSkipped) {
  engine::Object::DestroyImmediate(holder->gameObject());
  EXPECT_EQ(AnalyticsModuleManager::Analytics(), nullptr);
}

// Uses no fixture: it builds its own service over a real file, because what is checked is the
// written format.
TEST(AnalyticsFileTest, EventsAreAppendedAsJsonLines) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("brawler-analytics-" + std::to_string(::getpid()));
  // The file is appended to, so lines left from an earlier run would break the count of three. The
  // test does not create the directory again; the sink has to.
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "analytics.jsonl").string();
  {
    // Service and sink live only in this block, so both are destroyed, and the file closed, before
    // it is opened for reading.
    engine::AnalyticsService service(std::make_shared<engine::JsonLinesAnalyticsSink>(path));
    // Sent before Initialize on purpose: the event must be kept and come out as the first line,
    // not be dropped.
    service.NewDesignEvent("before start");
    service.Initialize();
    service.NewDesignEvent("Game_Settings:Info");
    service.NewErrorEvent(engine::AnalyticsErrorSeverity::Info, "caf\xe9");  // not UTF-8: replaced, kept
  }
  std::ifstream in(path);
  std::vector<nlohmann::json> lines;
  // Each line has to be a complete JSON document by itself. parse throws on broken text, including
  // invalid UTF-8, so getting past the third line shows that the odd byte was replaced.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["eventId"], "before start");
  EXPECT_EQ(lines[1]["eventId"], "Game_Settings:Info");
  EXPECT_EQ(lines[2]["kind"], "error");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Brawler

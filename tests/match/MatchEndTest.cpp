// What a finished match reports beyond the ledger: the fight's analytics events, the rank badge
// (moved after an online match, only shown after any other), the roulette's loss counter, the
// offers' count of free fights, the story ladder's events, and the hero rent that an online
// session ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FoundationTest.h"
#include "foundation/HeroSaveSettings.h"
#include "foundation/LevelSettingInfo.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "foundation/StaticSettings.h"
#include "foundation/StoryModSettings.h"
#include "foundation/TimeManager.h"
#include "match/ICustomMenuManager.h"
#include "match/IMatchSettingsMenu.h"
#include "match/IStopsAtGameOver.h"
#include "match/MatchSettings.h"
#include "match/ResultsHandler.h"
#include "match/SessionManager.h"
#include "match/StoryRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/EffectLayer.h"
#include "platform/render/EffectVolume.h"
#include "platform/render/VirtualCamera.h"
#include "progression/AchievementStats.h"
#include "progression/LocalStatsMenu.h"
#include "progression/ProgressionLinks.h"
#include "rewards/DailyQuestData.h"
#include "rewards/ICustomOffer.h"
#include "rewards/IPackTransition.h"
#include "rewards/IRouletteModManager.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler::test {
namespace {

using Matches::ResultsHandler;

// Keeps the calls in order, so comparing the whole vector also catches a second or an unexpected
// call; "up" and "down" stand for AddRank with a win or a loss.
struct Badge : engine::Component, IRankBadge {
  std::vector<std::string> calls;
  void ShowRank() override { calls.push_back("show"); }
  void AddRank(bool win) override { calls.push_back(win ? "up" : "down"); }
};

// Each report appends its flag, true for a loss, so the length of losses tells how often a match
// end reported and not just what it said.
struct RouletteMods : engine::Component, Roulette::IRouletteModManager {
  std::vector<bool> losses;
  int playsWithPeople = 0;
  void OnLooseCount(bool isLoose) override { losses.push_back(isLoose); }
  void OnPlayWithPeople() override { ++playsWithPeople; }
};

// Answers the questions the game asks from plain fields that a test sets first, and records what
// it is told.
struct Offers : engine::Component, Brawler::Offers::ICustomOffer {
  bool rented = false;
  int rentEnds = 0;
  std::vector<bool> counted;
  bool IsRunOneMoreOffer() const override { return false; }
  bool IsCharacterRented() const override { return rented; }
  // Clears rented as well as counting, so a caller that asks IsCharacterRented first finds nothing
  // left to end the next time.
  void OnRentingEnd() override {
    ++rentEnds;
    rented = false;
  }
  // An entry of false is a counted win and true a counted loss; an empty vector means the match
  // was not counted at all.
  void LoosesCounting(bool isLoose) override { counted.push_back(isLoose); }
  bool banner = false;
  bool BannerShowing() const override { return banner; }
};

// holds is the answer a test prepares for the back key, while closed counts how often the panels
// were told to close.
struct SettingsMenu : engine::Component, Matches::IMatchSettingsMenu {
  int closed = 0;
  bool holds = false;
  void ClosePanels() override { ++closed; }
  bool HoldsBackKey() const override { return holds; }
};

struct Guide : engine::Component, Matches::ICustomMenuManager {
  int claims = 0;
  void Claim() override { ++claims; }
};

// Has no behaviour of its own; the test reads the component's enabled flag to see whether the
// match end has stopped it.
struct Spawner : engine::Component, Matches::IStopsAtGameOver {};

// Hands out its own data object, so a test can read what the match end wrote there. The other
// overrides do nothing, which keeps real statistics and popups out of the test.
struct Deeds : AchievementStats {
  CustomAchievementData data;
  int GetStatistic(StatName) override { return 0; }
  void IncrementLocalStat(StatName, int, bool) override {}
  void ShowNewAchievements() override {}
  CustomAchievementData* customAchievementData() override { return &data; }
};

// Gives each test a loaded "League 1" scene, a profile, a save file, an analytics controller and
// one recording component per interface the match end reports to. The tests then create their own
// ResultsHandler and call it directly, so no real fight has to be played.
class MatchEndTest : public FoundationTest {
 protected:
  void SetUp() override {
    engine::SceneLibrary::RegisterBuilder("League 1", [](engine::Scene&) {});
    // A load shows up as the active scene after the next frame, so a frame runs before the service
    // and hook objects are created; they then belong to the new scene.
    engine::SceneManager::LoadScene("League 1");
    engine.Frame(0.0f);
    profile = PlayerGlobalSettings::CreateInstance();
    SaveFile::Instance();
    auto* services = engine::GameObject::Create("Analytics");
    auto* holder = services->AddComponent<AnalyticsModuleManager>();
    analytics = services->AddComponent<AnalyticsController>();
    // The holder is given the controller by hand, so the events the game sends end up in the list
    // the tests read through analytics.
    holder->analytics = analytics;
    auto* hooks = engine::GameObject::Create("Hooks");
    badge = hooks->AddComponent<Badge>();
    roulette = hooks->AddComponent<RouletteMods>();
    offers = hooks->AddComponent<Offers>();
    engine.Frame(1.0f / 60);
  }
  void TearDown() override {
    // The bot flag and the session type are static and outlive the fixture, so a value left by one
    // test would change how the next one's match is classified.
    StaticSettings::IsThisGameThisBot = false;
    Matches::MatchSettings::SetSessionType(GameSessionType::None);
    // The empty stand-ins must not hide the real scenes from the tests that follow.
    for (const char* name : {"League 1", "Load", "Tutorial_3.1", "Arena Docks"})
      engine::SceneLibrary::UnregisterBuilder(name);
  }

  PlayerGlobalSettings* profile = nullptr;
  AnalyticsController* analytics = nullptr;
  Badge* badge = nullptr;
  RouletteMods* roulette = nullptr;
  Offers* offers = nullptr;
};

// One kind of match and all it should report. An empty list is an expectation too: that receiver
// must not be called.
struct EndCase {
  const char* name;
  GameSessionType session;
  bool fromPvp;
  bool lose;
  std::vector<std::string> events;  // design events, in order
  std::vector<std::string> rank;
  std::vector<bool> counted;  // the offers' free-fight count
};

TEST_F(MatchEndTest, EachKindOfMatchReportsItsEnd) {
  // A bot match is tagged Free and enters the offers' count, a story match is tagged with its
  // ladder number and does not. An online match sends three events, the result with the rank and
  // then two battle counters, and is the one kind that moves the badge.
  const std::vector<EndCase> cases = {
      {"bot match won", GameSessionType::PVEOneVSOne, false, false, {"Fight: Win:Free"}, {"show"}, {false}},
      {"bot match lost", GameSessionType::PVEOneVSOne, false, true, {"Fight: Loose:Free"}, {"show"}, {true}},
      {"deathmatch lost", GameSessionType::PVEDeathmatch, false, true, {"Fight: Loose:Free"}, {"show"}, {true}},
      {"online match won",
       GameSessionType::PVPOneVSOne,
       true,
       false,
       {"Fight: Win:PVP:PVPRank_01", "Wins PvP (Battles)", "Battles played PvP"},
       {"up"},
       {}},
      {"online match lost",
       GameSessionType::PVPOneVSOne,
       true,
       true,
       {"Fight: Loose:PVP:PVPRank_01", "Loses PvP (Battles)", "Battles played PvP"},
       {"down"},
       {}},
      {"story match lost", GameSessionType::StoryMode1, false, true, {"Fight: Loose:League:0"}, {"show"}, {}},
      {"story match won", GameSessionType::StoryMode1, false, false, {"Fight: Win:League:0"}, {"show"}, {}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    Matches::MatchSettings::SetSessionType(c.session);
    // Derived from the session type so the two cannot disagree: true for both PVE kinds, false for
    // the online and story cases.
    StaticSettings::IsThisGameThisBot =
        c.session == GameSessionType::PVEOneVSOne || c.session == GameSessionType::PVEDeathmatch;
    profile->isFromPvp = c.fromPvp;
    // A fresh ladder for each case is why both story rows expect League:0, whatever the case
    // before them booked.
    SaveFile::Instance()->storySaveSettings = StorySave{};
    badge->calls.clear();
    roulette->losses.clear();
    offers->counted.clear();
    // The controller keeps its events across the cases, so the count taken here marks where this
    // case's own events begin.
    const size_t before = analytics->SentEvents().size();

    auto* results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
    engine.Frame(1.0f / 60);
    results->lose = c.lose;
    results->isLastRound = true;
    // Called directly in place of the slide's animation event. With isLastRound set this is the
    // end of the match, and lose must already hold the result because the reports are made from
    // it.
    results->OnSlideMiddle();

    const std::vector<std::string> sent(analytics->SentEvents().begin() + static_cast<long>(before),
                                        analytics->SentEvents().end());
    EXPECT_EQ(sent, c.events);
    EXPECT_EQ(badge->calls, c.rank);
    // One entry for each match, online and story included, unlike the offers' count below, which
    // stays empty for those.
    EXPECT_EQ(roulette->losses, std::vector<bool>{c.lose});
    EXPECT_EQ(offers->counted, c.counted);
    // The handler goes, with a frame to complete its removal, before the next case creates its
    // own. The hooks stay, which is why their lists are cleared at the top of the loop.
    engine::Object::Destroy(results->gameObject());
    engine.Frame(1.0f / 60);
  }
}

TEST_F(MatchEndTest, TheDeathCameraFollowsTheDyingFighterUntilTheMatchEnds) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // A recognisable size: the death camera must show the same 3.3 in its lens once it takes over.
  camera->setOrthographicSize(3.3f);
  auto* layer = cameraObject->AddComponent<engine::EffectLayer>();
  auto* volume = engine::GameObject::Create("DeathEffect")->AddComponent<engine::EffectVolume>();
  auto* deathCam = engine::GameObject::Create("DeathCam")->AddComponent<engine::VirtualCamera>();
  // Starts disabled, so finding it enabled later proves that the lost round switched it on.
  deathCam->setEnabled(false);
  auto* results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
  results->cam = camera;
  results->deathCam = deathCam;
  results->ppLayer = layer;
  results->ppVolume = volume;
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(layer->enabled());  // the image effects are off while a round is played
  // Their ramp: the layer on, the volume's weight from 0 to 1 over ppEnableTime.
  results->StartCoroutine(results->EnablePP());
  // One frame is about 0.017 s, which on a half-second ramp gives a weight near 0.03, hence the
  // bounds of 0 and 0.1 below.
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(layer->enabled());
  EXPECT_GT(volume->weight(), 0.0f);
  EXPECT_LT(volume->weight(), 0.1f);
  // Together with the frame above this makes 31 frames, about 0.52 s, so rounding in the summed
  // frame times cannot leave the weight just short of 1.
  engine.RunFrames(30, 1.0f / 60);  // 0.5 s of ramp
  EXPECT_FLOAT_EQ(volume->weight(), 1.0f);

  engine::Transform* dying = engine::GameObject::Create("Dying")->transform();
  // The target is set before YouLose because a decided round refuses a new one, as the second call
  // further down shows.
  results->UpdateDeathCamTarget(dying);
  results->YouLose(false);
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(deathCam->enabled());
  EXPECT_EQ(deathCam->follow(), dying);
  EXPECT_FLOAT_EQ(deathCam->lens().orthographicSize, 3.3f);
  // Once the round is decided another death does not take the camera.
  results->UpdateDeathCamTarget(engine::GameObject::Create("Other")->transform());
  EXPECT_EQ(deathCam->follow(), dying);

  results->isLastRound = true;
  results->OnSlideMiddle();
  // The match end lets go of the fighter and switches the image effects off again, undoing both
  // steps above.
  EXPECT_EQ(deathCam->follow(), nullptr);
  EXPECT_FALSE(layer->enabled());
}

// Adds to shown just for calls with saveTime set, so a count of 1 proves both the call and its
// flag. It is no component: the handler gets a plain pointer to it.
struct PackOverlay : Brawler::Offers::IPackTransition {
  int shown = 0;
  void ShowMasterBanner(bool saveTime) override { shown += saveTime ? 1 : 0; }
};

struct EnergyPanel : IEnergyPanel {
  int opened = 0;
  void SetAllButtons() override {}
  void OpenEnergy() override { ++opened; }
  bool IsOpen() const override { return opened > 0; }
};

// The cases share one profile and their order matters. At 2 days a win shows nothing, at 4 days a
// loss shows nothing, at 4 days a win shows the pack and sets the mark, and at 5 days the mark,
// still set, keeps a further win from showing it again.
TEST_F(MatchEndTest, AWonMatchOffersTheMasterPackOnceThreeDaysAfterTheFirstPlay) {
  // The hook is static, so the answer given here holds for the whole test and is put back to null
  // at its end.
  Server::Time::TimeManager::hasInet = [] { return true; };
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  profile->firstPlayDateSaved = true;
  struct Case {
    double daysAgo;
    bool lose;
    int shown;
    bool offered;  // the profile's mark that it was offered
  };
  // Too early, a loss, the first win past three days, and a later win (offered once only).
  for (const Case c :
       {Case{2, false, 0, false}, Case{4, true, 0, false}, Case{4, false, 1, true}, Case{5, false, 0, true}}) {
    SCOPED_TRACE(c.daysAgo);
    // Counted back from the current time, so the age in days is right whenever the test runs.
    profile->firstPlay = engine::DateTime::UtcNow().AddDays(-c.daysAgo);
    // A new overlay per case starts its count at 0. It lives on the stack, so the handler that
    // points to it is destroyed before the loop body ends.
    PackOverlay overlay;
    auto* results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
    engine.Frame(1.0f / 60);
    results->transition = &overlay;
    results->lose = c.lose;
    results->isLastRound = true;
    results->OnSlideMiddle();
    EXPECT_EQ(overlay.shown, c.shown);
    EXPECT_EQ(profile->ShowMasterBannerFirstTimeOnGO, c.offered);
    engine::Object::Destroy(results->gameObject());
    engine.Frame(1.0f / 60);
  }
  Server::Time::TimeManager::hasInet = nullptr;
}

TEST_F(MatchEndTest, NextWithoutEnergyOpensTheEnergyPanel) {
  EnergyPanel panel;
  ProgressionLinks::energyPanel = &panel;
  // With no energy Next stops at the panel. The 40 match points set below are there to show it:
  // had Next gone on to change them, the last check would fail.
  profile->SetEnergy(0);
  auto* results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
  engine.Frame(1.0f / 60);
  profile->matchPoints = 40;
  results->Next();
  EXPECT_EQ(panel.opened, 1);
  EXPECT_EQ(profile->matchPoints, 40);  // nothing else happens
  // The link is static and panel is a local, so it must be cleared before the test returns or it
  // would dangle.
  ProgressionLinks::energyPanel = nullptr;
}

TEST_F(MatchEndTest, AnOnlineSessionEndsTheHeroRent) {
  engine::SceneLibrary::RegisterBuilder("Load", [](engine::Scene&) {});
  // Sessions need energy to start, as the tutorial test shows with 0, so the profile gets some
  // before the loads below.
  profile->SetEnergy(5);
  offers->rented = true;
  Matches::SessionManager sessions;
  sessions.LoadSession(GameSessionType::PVEOneVSOne);
  EXPECT_EQ(offers->rentEnds, 0);  // a bot match keeps the rented hero
  // The first online session ends the rent and the recorder clears its flag; the second finds
  // nothing rented, so the count stays at 1.
  sessions.LoadSession(GameSessionType::PVPOneVSOne);
  EXPECT_EQ(offers->rentEnds, 1);
  sessions.LoadSession(GameSessionType::PVPOneVSOne);
  EXPECT_EQ(offers->rentEnds, 1);  // nothing rented any more
}

TEST_F(MatchEndTest, TheTutorialSessionAdvancesTheGuidedMenuOnce) {
  engine::SceneLibrary::RegisterBuilder("Tutorial_3.1", [](engine::Scene&) {});
  auto* guide = engine::GameObject::Create("Guide")->AddComponent<Guide>();
  Matches::SessionManager sessions;
  // The same request is made twice, first without energy and then with it, so the difference in
  // claims comes from the energy alone.
  profile->SetEnergy(0);
  sessions.LoadSession(GameSessionType::Tutorial);
  EXPECT_EQ(guide->claims, 0);  // no energy: no session
  profile->SetEnergy(5);
  sessions.LoadSession(GameSessionType::Tutorial);
  EXPECT_EQ(guide->claims, 1);
  // LoadSession requests the scene, and it is the active one after this frame.
  engine.Frame(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Tutorial_3.1");
  engine::SceneLibrary::UnregisterBuilder("Tutorial_3.1");
}

TEST_F(MatchEndTest, TheStoryLadderReportsAFallAndACheckpoint) {
  StorySave save;
  // Fills the ladder with "League 1" to "League 12", all marked true. "League 13" is then the
  // entry at zero-based position 12, the number the fall reports.
  for (int i = 0; i < 12; ++i) save.lastPlayedStory.emplace_back("League " + std::to_string(i + 1), true);
  const size_t before = analytics->SentEvents().size();
  Matches::StoryRules::BookResult(save, "League 13", false, 16);
  // Accepting sends two events, the button press with the level's name and then the advert, after
  // the one that BookResult sent.
  Matches::StoryRules::AcceptCheckpoint(save, 12, "League 13");
  const std::vector<std::string> sent(analytics->SentEvents().begin() + static_cast<long>(before),
                                      analytics->SentEvents().end());
  const std::vector<std::string> expected = {"Fight: Loose:League:12", "Story_Checkpoint_button_pressed:League 13",
                                             "Ad:rv_League_Checkpoint"};
  EXPECT_EQ(sent, expected);
}

// The souls show which calls paid: 0 + 10 for the first level, nothing for its repeat or for the
// badge on the level worth 25, then 40 with the final reward, 50 in all. The final reward also
// marks the story finished, and unlocks and selects the hero.
TEST_F(MatchEndTest, ALadderRewardPaysItsSoulsOnceAndTheFinalOneGivesTheHero) {
  std::vector<StoryLevel> story(3);
  story[0].SoulsReward = 10;
  story[1].SoulsReward = 25;
  story[2].SoulsReward = 40;
  StorySave save;
  for (int i = 0; i < 3; ++i) save.lastPlayedStory.emplace_back("League " + std::to_string(i + 1), true);
  HeroSaveSettings heroes;
  profile->SetSouls(0);
  const size_t before = analytics->SentEvents().size();
  using Kind = Matches::StoryRules::RewardKind;
  EXPECT_TRUE(Matches::StoryRules::CollectReward(save, heroes, story, 0, Kind::Souls, nullptr));
  EXPECT_FALSE(Matches::StoryRules::CollectReward(save, heroes, story, 0, Kind::Souls, nullptr));  // once
  EXPECT_TRUE(Matches::StoryRules::CollectReward(save, heroes, story, 1, Kind::WeaponBadge, nullptr));
  EXPECT_EQ(profile->Souls(), 10);  // a badge pays nothing
  EXPECT_FALSE(save.storyFinished);
  EXPECT_TRUE(Matches::StoryRules::CollectReward(save, heroes, story, 2, Kind::Final, nullptr));
  EXPECT_EQ(profile->Souls(), 50);
  EXPECT_TRUE(save.storyFinished);
  EXPECT_EQ(heroes.selectedHero, HeroType::JackSparrow);
  EXPECT_EQ(std::count(heroes.unlockedHeroes.begin(), heroes.unlockedHeroes.end(), HeroType::JackSparrow), 1);
  const std::vector<std::string> sent(analytics->SentEvents().begin() + static_cast<long>(before),
                                      analytics->SentEvents().end());
  // The souls and badge rewards send no event; the hero is the one thing reported.
  EXPECT_EQ(sent, std::vector<std::string>{"Character:Get:JackSparrow:League"});
  EXPECT_FALSE(Matches::StoryRules::CollectReward(save, heroes, story, 5, Kind::Souls, nullptr));  // no such level
}

TEST_F(MatchEndTest, AMatchEndRecordsTheLevelAndItsSettingOnce) {
  const int league1 = engine::SceneLibrary::BuildIndex("League 1");
  // A negative index would mean the scene is not registered, and the lists compared below would
  // make no sense, so the test stops here.
  ASSERT_GE(league1, 0);
  Deeds deeds;
  // The static pointer refers to a local and is reset to null at the end of the test.
  AchievementStats::instance = &deeds;
  profile->customMenu = 5;  // daily quests count after the guided menu
  DailyQuestData* quests = DailyQuestData::Instance();
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  // Plays one whole match end with a handler of its own, so repeated calls act like separate
  // matches on the same level and share just the saved records.
  auto endMatch = [&] {
    auto* results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
    engine.Frame(1.0f / 60);
    results->isLastRound = true;
    results->OnSlideMiddle();
    engine::Object::Destroy(results->gameObject());
    engine.Frame(1.0f / 60);
  };
  {
    engine::LogCapture log;
    endMatch();  // no arena setting in the scene yet
    EXPECT_TRUE(log.Contains("No Level Setting info. Please add."));
  }
  // A missing arena setting is logged but does not keep the level itself from being recorded.
  EXPECT_EQ(deeds.data.levelsPlayed, std::vector<int>{league1});
  EXPECT_TRUE(deeds.data.settingsPlayed.empty());

  engine::GameObject::Create("Level")->AddComponent<LevelSettingInfo>()->levelSetting = LevelSetting::fantasy;
  endMatch();
  endMatch();
  // Three matches have now ended on this level and two with the setting present, yet each list
  // holds a single entry: a repeat adds nothing.
  EXPECT_EQ(deeds.data.levelsPlayed, std::vector<int>{league1});
  EXPECT_EQ(deeds.data.settingsPlayed, std::vector<LevelSetting>{LevelSetting::fantasy});
  for (const auto& field : quests->statisticList) {
    if (field.statName == DailyStatName::levelPlayed) {
      // The daily quest keeps the build index as text, and here too the three matches leave one
      // entry.
      EXPECT_EQ(field.listValue, std::vector<std::string>{std::to_string(league1)});
    }
  }
  AchievementStats::instance = nullptr;
}

TEST_F(MatchEndTest, TheSlowMotionClosesTheSidePanelsAndTheSlideStopsTheSpawners) {
  auto* menu = engine::GameObject::Create("Settings")->AddComponent<SettingsMenu>();
  auto* spawner = engine::GameObject::Create("Spawner")->AddComponent<Spawner>();
  auto* results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
  results->slidePanel = engine::GameObject::Create("Slide");  // the slide's events come from its animation
  engine.Frame(1.0f / 60);
  // Deciding the round starts the slow motion. One frame later the panels are closed but the
  // spawner still runs; it stops later, when the slide comes.
  results->YouLose(false);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(menu->closed, 1);
  EXPECT_TRUE(spawner->enabled());
  // Waits for the slide for at most 600 frames, 10 s at 1/60 s each, so a spawner that never stops
  // fails the check below instead of hanging the test.
  for (int i = 0; i < 600 && spawner->enabled(); ++i) engine.Frame(1.0f / 60);
  EXPECT_FALSE(spawner->enabled());
  EXPECT_TRUE(results->slidePanel->activeSelf());
  // The time scale and fixed step are global and the slow motion changes them, so normal values
  // are put back for the tests that follow.
  engine::Time::SetTimeScale(1);
  engine::Time::SetFixedDeltaTime(0.02f);
}

TEST_F(MatchEndTest, TheBackKeyLeadsHomeOnlyWhenNoPanelHoldsIt) {
  auto* menu = engine::GameObject::Create("Settings")->AddComponent<SettingsMenu>();
  auto* results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
  engine.Frame(1.0f / 60);
  // Set for all the cases, so the two panels alone decide the answer; either one is enough to hold
  // the key.
  results->afterChest = true;
  struct Case {
    const char* name;
    bool settingsHolds, offerBanner, leadsHome;
  };
  for (const Case& c : {Case{"nothing open", false, false, true}, Case{"a settings panel", true, false, false},
                        Case{"an offer banner", false, true, false}}) {
    menu->holds = c.settingsHolds;
    offers->banner = c.offerBanner;
    EXPECT_EQ(results->BackKeyLeadsHome(), c.leadsHome) << c.name;
  }
}

TEST_F(MatchEndTest, TheDirectRoundEndsAndLoads) {
  engine::SceneLibrary::RegisterBuilder("Arena Docks", [](engine::Scene&) {});
  auto* results = engine::GameObject::Create("Results")->AddComponent<ResultsHandler>();
  engine.Frame(1.0f / 60);
  results->YouWinReal(true);
  EXPECT_FALSE(results->lose);
  // Turns lose from false to true while gameOver stays false: these calls set the result without
  // closing the round.
  results->YouLoseReal(false);
  EXPECT_TRUE(results->lose);
  EXPECT_FALSE(results->gameOver);  // they decide no round

  // Leaves the clock as a slow motion would, with the step scaled alike: 0.02 * 0.2 = 0.004.
  // LoadLevel has to bring both back to normal.
  engine::Time::SetTimeScale(0.2f);
  engine::Time::SetFixedDeltaTime(0.004f);
  {
    engine::LogCapture log;
    // An index without a scene is logged and the current scene stays active.
    results->LoadLevel(-3);
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(log.Contains("No scene at build index -3"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "League 1");
  }
  results->LoadLevel(engine::SceneLibrary::BuildIndex("Arena Docks"));
  // The clock is already normal when LoadLevel returns, while the new scene becomes active with
  // the frame after it.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Arena Docks");
  engine::SceneLibrary::UnregisterBuilder("Arena Docks");
}

}  // namespace
}  // namespace Brawler::test

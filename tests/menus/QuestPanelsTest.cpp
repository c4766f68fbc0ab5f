// The daily quest panel, the achievement row, the new-tier search of the pop-up and the online gate:
// what each shows, what a claim pays (once), the video prizes and swaps, the gate's caption and poll.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "HeroRouteDoubles.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/NetworkReachability.h"
#include "platform/ui/Button.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStatsStore.h"
#include "progression/CoinsHandler.h"
#include "progression/SoulsHandler.h"
#include "rewards/DailyQuestData.h"
#include "rewards/DailyQuestList.h"
#include "rewards/QuestConstruct.h"
#include "services/AdsModel.h"
#include "ui/AchievementConstruct.h"
#include "ui/AchievementList.h"
#include "ui/OnlineLogin.h"

namespace Brawler {
namespace {

// Builds each panel from bare buttons, texts and images, gives it quests or achievements, presses
// its buttons or calls its handlers directly, and reads back captions, state names, balances and
// flags. SetUp puts the quest list, the achievement data and the stats store on one object that
// wakes when all three are present, and points the quest source, the random draw and the ads
// service at the test. TearDown takes these back. Claims are followed by a run of frames before
// the balance is read, and repeated calls prove that a prize is paid only once.
template <class T>
engine::Ref<T> Make(const char* name, engine::Transform* parent) {
  return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

class PanelsTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    profile = PlayerGlobalSettings::CreateInstance();
    profile->customMenu = 5;
    profile->tutorialsFinished = 2;
    // Both balances start at 0, so later values are exactly the sum of the prizes paid.
    profile->points = 0;
    profile->souls = 0;
    auto* global = engine::GameObject::Create("Global");
    // Kept inactive while the components are added, so none of them wakes before its neighbours
    // are there.
    global->SetActive(false);
    list = global->AddComponent<DailyQuestList>();
    data = global->AddComponent<AchievementListData>();
    data->asset.clear();
    store = global->AddComponent<AchievementStatsStore>();
    global->SetActive(true);
    // The hook is static and holds this fixture's address, so it has to be cleared in TearDown.
    DailyQuestData::questList = [this]() -> const DailyQuestList* { return list; };
    // A fixed draw in place of chance, so the day's quests and the swap can be predicted.
    DailyQuestData::draw = [](int) { return 0; };
    quests = DailyQuestData::Instance();
    // The deleter does nothing because the double is a member of the fixture and must not be
    // deleted by the shared pointer. The service is therefore reset in TearDown, before the member
    // goes away.
    AdsModel::Instance()->adsService = std::shared_ptr<IADSService>(&videos, [](IADSService*) {});
    auto* counters = engine::GameObject::Create("Counters");
    coins = counters->AddComponent<CoinsHandler>();
    souls = counters->AddComponent<SoulsHandler>();
  }
  void TearDown() override {
    DailyQuestData::questList = nullptr;
    DailyQuestData::draw = nullptr;
    // Find can return null, so the result is checked before the service is dropped.
    if (AdsModel* ads = AdsModel::Find()) ads->adsService.reset();
    engine::NetworkReachability::SetOverride(std::nullopt);
  }
  // The last two values are the prizes, coins first and souls second.
  DailyQuestInfo Quest(int index, DailyQuestType type, DailyStatName stat, int points, int c, int s) {
    DailyQuestInfo q;
    q.index = index;
    q.type = type;
    q.statName = stat;
    q.points = points;
    q.cPrize = c;
    q.sPrize = s;
    return q;
  }
  // Builds a panel for one quest of the list. The object stays inactive until its widgets are set,
  // so the panel wakes with them in place. Both callers choose the day's quests first, because the
  // panel is tied to its place among them.
  QuestConstruct* QuestPanel(int index) {
    auto* go = engine::GameObject::Create("Quest");
    go->SetActive(false);
    auto* panel = go->AddComponent<QuestConstruct>();
    panel->claimButton = Make<engine::Button>("Claim", go->transform());
    panel->claimMoreBut = Make<engine::Button>("ClaimMore", go->transform());
    panel->nextQuestBut = Make<engine::Button>("Next", go->transform());
    panel->nextQuestText = Make<engine::Text>("NextText", go->transform());
    panel->progress = Make<engine::UiImage>("Bar", go->transform());
    panel->pts = Make<engine::Text>("Pts", go->transform());
    panel->totalPts = Make<engine::Text>("Total", go->transform());
    panel->coinsIcon = engine::GameObject::Create("CoinsIcon", go->transform());
    panel->soulsIcon = engine::GameObject::Create("SoulsIcon", go->transform());
    go->SetActive(true);
    panel->coinsHandler = coins;
    panel->soulsHandler = souls;
    // A copy of the list's entry. The pointer is used unchecked, so the index must be one that was
    // given to SetList.
    panel->currentInfo = *list->ByIndex(index);
    panel->UpdateIndex();
    panel->UpdatePanel();
    return panel;
  }

  PlayerGlobalSettings* profile = nullptr;
  DailyQuestList* list = nullptr;
  AchievementListData* data = nullptr;
  AchievementStatsStore* store = nullptr;
  DailyQuestData* quests = nullptr;
  CoinsHandler* coins = nullptr;
  SoulsHandler* souls = nullptr;
  // Lent to the ads model by address; it records which placement each video was asked for.
  test::WatchedVideos videos;
};

TEST_F(PanelsTest, AReachedQuestIsClaimedOnceThenOnceMoreForAVideo) {
  // One quest of each kind, so all three become the day's quests.
  list->SetList({Quest(0, DailyQuestType::viral, DailyStatName::wins, 2, 100, 2),
                 Quest(1, DailyQuestType::monetization, DailyStatName::watchAds, 2, 50, 0),
                 Quest(2, DailyQuestType::retention, DailyStatName::gamesPlayed, 3, 0, 1)});
  quests->SetTodayQuests();
  // One win more than the target of 2, to show that the caption stops at the target and does not
  // read 3.
  quests->AddStatistic(DailyStatName::wins, 3);
  QuestConstruct* panel = QuestPanel(0);
  EXPECT_STREQ(panel->State(), "claim");
  EXPECT_EQ(panel->pts->text(), "2");  // the target once it is reached
  EXPECT_EQ(panel->totalPts->text(), "/2");
  EXPECT_TRUE(panel->coinsIcon->activeSelf() && panel->soulsIcon->activeSelf());
  panel->claimButton->Press();
  engine.RunFrames(60, 1.0f / 60);
  EXPECT_EQ(profile->points, 100);
  EXPECT_EQ(profile->souls, 2);
  EXPECT_STREQ(panel->State(), "claimMore");
  // The handler is called directly, past the button, so the refusal has to come from the quest's
  // claimed state.
  panel->ClaimButton(100, 2);  // a second tap on a stale button
  engine.RunFrames(60, 1.0f / 60);
  EXPECT_EQ(profile->points, 100);
  // The same prize a second time, now for a video: 100 + 100 coins and 2 + 2 souls.
  panel->ClaimMoreButton(100, 2);
  engine.RunFrames(60, 1.0f / 60);
  EXPECT_EQ(videos.placements, std::vector<RewardedPlacement>{RewardedPlacement::rv_quest_more_reward});
  EXPECT_EQ(profile->points, 200);
  EXPECT_EQ(profile->souls, 4);
  EXPECT_STREQ(panel->State(), "done");
  // With the state at done, even a direct request for the extra prize adds nothing.
  panel->AddPrize(100, 2, true);
  EXPECT_EQ(profile->points, 200);
}

TEST_F(PanelsTest, AQuestIsSwappedOncePerDayForAnotherOfItsKind) {
  list->SetList({Quest(0, DailyQuestType::viral, DailyStatName::wins, 2, 100, 0),
                 Quest(1, DailyQuestType::monetization, DailyStatName::watchAds, 2, 50, 0),
                 Quest(2, DailyQuestType::retention, DailyStatName::gamesPlayed, 3, 0, 1),
                 Quest(3, DailyQuestType::viral, DailyStatName::playMulti, 1, 80, 0)});
  quests->SetTodayQuests();  // 0, 1, 2
  QuestConstruct* viral = QuestPanel(0);
  QuestConstruct* monetization = QuestPanel(1);
  // The viral kind has quests 0 and 3, so there is one to change to; the monetization kind has
  // only quest 1.
  EXPECT_STREQ(viral->State(), "swap");
  EXPECT_STREQ(monetization->State(), "swapped");  // nothing else of its kind: the button is inert
  viral->NextQuest();
  EXPECT_EQ(videos.placements, std::vector<RewardedPlacement>{RewardedPlacement::rv_quest_next});
  EXPECT_EQ(viral->currentInfo.index, 3);
  // The new quest takes the old one's slot, and the other two keep their places.
  EXPECT_EQ(quests->todaysQuests, (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(quests->changed0);
  EXPECT_STREQ(viral->State(), "swapped");
  EXPECT_FLOAT_EQ(viral->nextQuestText->color().a, 0.4f);
  // Called directly, without a video. Quest 0 is free again and of the right kind, so only the
  // day's used swap can keep 3 in the slot.
  viral->SwapQuest();
  EXPECT_EQ(quests->todaysQuests[0], 3);
}

// The three tier values are rising totals and not steps. Only the first tier gets a prize, 10
// coins and 1 soul.
AchievementInfo Ach(int index, StatName stat, int t1, int t2, int t3, int points) {
  AchievementInfo a;
  a.index = index;
  a.statisticName = stat;
  a.t1Pts = t1;
  a.t2Pts = t2;
  a.t3Pts = t3;
  a.currentPoints = points;
  a.t1coins = 10;
  a.t1souls = 1;
  return a;
}

TEST_F(PanelsTest, TheAchievementRowShowsEachTiersShareAndPaysAClaimOnce) {
  // 30 points against totals of 10, 25 and 50. Each tier shows its own span: 10 of 10, then 15 of
  // 25 - 10 = 15, then 30 - 25 = 5 of 50 - 25 = 25, which fills the bar to 0.2.
  data->achievements = {Ach(0, StatName::wins, 10, 25, 50, 30), Ach(1, StatName::kill, 0, 0, 0, 0),
                        Ach(26, StatName::none, 1, 2, 3, 0)};
  store->UpdateAchievementStatus();
  auto* go = engine::GameObject::Create("Row");
  auto* row = go->AddComponent<AchievementConstruct>();
  for (int t = 1; t <= 3; ++t) {
    row->Tier(t).totalPts = Make<engine::Text>("Total", go->transform());
    row->Tier(t).progress = Make<engine::UiImage>("Bar", go->transform());
    row->Tier(t).claimButton = Make<engine::Button>("Claim", go->transform());
  }
  row->coinsHandler = coins;
  row->soulsHandler = souls;
  // Points into the data's vector, so the achievements must not be added to or replaced while the
  // row is using it.
  row->currentInfo = &data->achievements[0];
  row->UpdatePanel();
  const char* texts[] = {"10/10", "15/15", "5/25"};
  const float fills[] = {1.0f, 1.0f, 0.2f};
  for (int t = 1; t <= 3; ++t) {
    EXPECT_EQ(row->Tier(t).totalPts->text(), texts[t - 1]);
    EXPECT_FLOAT_EQ(row->Tier(t).progress->fillAmount(), fills[t - 1]);
  }
  // 30 points pass the first total of 10 but not the third of 50, so only the first of these two
  // can be claimed.
  EXPECT_TRUE(row->tier1.claimButton->interactable());
  EXPECT_FALSE(row->tier3.claimButton->interactable());
  row->tier1.claimButton->Press();
  // The same claim again without the button, before any frame has passed; the balance must end at
  // 10 and not at 20.
  row->SetClaimButton(1, 10, 1);
  engine.RunFrames(60, 1.0f / 60);
  EXPECT_EQ(profile->points, 10);
  EXPECT_EQ(profile->souls, 1);
  EXPECT_TRUE(data->achievements[0].t1claimed);
  // After a watched video the prize comes once more.
  row->SetClaimMore(1, 10, 1);
  // The repeat is refused as well, so the total is 10 + 10 = 20 and not 30.
  row->SetClaimMore(1, 10, 1);
  engine.RunFrames(60, 1.0f / 60);
  EXPECT_EQ(profile->points, 20);
  // Spans of 0 draw empty bars.
  row->currentInfo = &data->achievements[1];
  row->UpdatePanel();
  EXPECT_EQ(row->tier2.totalPts->text(), "0/0");
  EXPECT_FLOAT_EQ(row->tier2.progress->fillAmount(), 0.0f);
}

TEST_F(PanelsTest, TheSearchAnnouncesTheHighestNewTierOnlyAndMarksEveryReachedTierAnnounced) {
  // The first achievement has 2 points and so reaches tiers 1 and 2 but not the third at 9. The
  // reached flags are set by hand below.
  data->achievements = {Ach(0, StatName::wins, 1, 2, 9, 2), Ach(1, StatName::kill, 1, 2, 3, 1),
                        Ach(2, StatName::taunt, 1, 2, 3, 0)};
  data->achievements[0].t1got = data->achievements[0].t2got = true;
  data->achievements[1].t1got = data->achievements[1].t1claimed = true;  // reached and claimed before its pop-up
  auto* popup = engine::GameObject::Create("Popup")->AddComponent<AchievementList>();
  EXPECT_TRUE(popup->CollectNewTiers());
  ASSERT_EQ(popup->newAchievements.size(), 1u);
  EXPECT_EQ(popup->newAchievements[0].first, 0);
  // Tier 1 is also new but lower, so it is left out of the pop-up and still marked as announced.
  EXPECT_EQ(popup->newAchievements[0].second, std::vector<int>{2});
  EXPECT_TRUE(data->achievements[0].t1watch && data->achievements[0].t2watch);
  // Already claimed, so it gets no entry in the list, but the mark keeps it out of later searches
  // too.
  EXPECT_TRUE(data->achievements[1].t1watch);
  EXPECT_FALSE(popup->CollectNewTiers());  // each tier is announced once
}

TEST_F(PanelsTest, ThePopUpShowsItsIconsAndClosesASecondAfterTheLast) {
  data->achievements = {Ach(0, StatName::wins, 1, 2, 3, 1), Ach(26, StatName::none, 1, 2, 3, 0)};
  data->images.data = {{0, "l", "a1", "a2", "a3"}, {1, "l", "b1", "b2", "b3"}};
  // Together with the two rows above this gives a picture row for each index from 0 to 26, which
  // covers the second achievement.
  for (int i = 2; i <= 26; ++i) data->images.data.push_back({i, "l", "x", "x", "x"});
  auto* root = engine::GameObject::Create("Popup");
  // Inactive until the layout, the icon and the times are set, so the pop-up wakes with these
  // values.
  root->SetActive(false);
  auto* popup = root->AddComponent<AchievementList>();
  popup->achLayout = engine::GameObject::Create("Icons", root->transform())->transform();
  engine::Prefabs::RegisterBuilder("TestBronzeIcon",
                                   [](engine::GameObject& icon) { icon.AddComponent<AchievementIcon>(); });
  popup->bronze.name = "TestBronzeIcon";
  popup->panelAnimTime = 0.2f;
  popup->waitBetween = 0.3f;
  root->SetActive(true);
  engine.Frame(1.0f / 60);
  popup->GetNewAchievements();
  // About 0.08 s, well inside the 0.3 s of the single icon.
  engine.RunFrames(5, 1.0f / 60);
  EXPECT_TRUE(popup->ShowingAchievements());
  EXPECT_EQ(popup->iconList.size(), 1u);
  EXPECT_TRUE(data->achievements[0].t1watch);
  // One icon: 0.3 s of it, then 1 s, then the hide (0.5 s delay and 0.2 s of fading).
  engine.RunFrames(60, 1.0f / 60);
  EXPECT_TRUE(popup->ShowingAchievements());
  // The whole run lasts 0.3 + 1 + 0.5 + 0.2 = 2 s. The check above came after 65 frames, about 1.1
  // s, and this one comes after 155, about 2.6 s, so each has a wide margin.
  engine.RunFrames(90, 1.0f / 60);
  EXPECT_FALSE(popup->ShowingAchievements());
}

TEST_F(PanelsTest, TheGateCountsMatchesUpToFiveAndPollsOnlyAfterThem) {
  engine::NetworkReachability::SetOverride(true);
  auto* root = engine::GameObject::Create("Gate");
  root->SetActive(false);
  auto* gate = root->AddComponent<OnlineLogin>();
  gate->mpButton = Make<engine::Button>("Online", root->transform());
  // The text hangs under an object of its own, so hiding that object removes the caption and
  // leaves the button visible.
  auto* caption = engine::GameObject::Create("Count", gate->mpButton->transform());
  gate->mpText = Make<engine::Text>("Text", caption->transform());
  // A marker text: if it is still there after the first frame, the gate did not write a count of 0
  // over it.
  gate->mpText->setText("layout");
  gate->updateRate = 1;
  profile->winCountForAds = 0;
  root->SetActive(true);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(gate->mpText->text(), "layout");  // 0 leaves the caption as laid out
  EXPECT_FALSE(gate->mpButton->interactable());
  // One match short of five, so the gate stays shut even though it is told that the network is
  // there.
  profile->winCountForAds = 4;
  gate->SetMpButton(true);
  EXPECT_EQ(gate->mpText->text(), "4/5");
  EXPECT_FALSE(gate->mpButton->interactable());
  profile->winCountForAds = 5;
  gate->SetMpButton(true);
  EXPECT_FALSE(caption->activeSelf());
  EXPECT_TRUE(gate->mpButton->interactable());
  // The network goes: the button goes off and the quests reload from their file once.
  engine::NetworkReachability::SetOverride(false);
  // 130 frames are about 2.2 s, more than two periods of the rate of 1 set above, so the loss of
  // the network is noticed.
  for (int i = 0; i < 130; ++i) engine.Frame(1.0f / 60);
  EXPECT_FALSE(gate->mpButton->interactable());
  EXPECT_TRUE(gate->openedOnce);
  profile->customMenu = 3;  // before the guided menu's step 4 the button is left as it is
  engine::NetworkReachability::SetOverride(true);
  // About 1.2 s, past one more period. The network is back and five matches are counted, so only
  // the guided step keeps the button off.
  for (int i = 0; i < 70; ++i) engine.Frame(1.0f / 60);
  EXPECT_FALSE(gate->mpButton->interactable());
}

}  // namespace
}  // namespace Brawler

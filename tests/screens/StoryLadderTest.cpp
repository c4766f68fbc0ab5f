// The story ladder: where the hero stands and walks on opening (first opening, a climb after a win,
// a fall past the point of no return, a loss before it), the reward pop-up that holds the walk and
// pays once, the checkpoint that a video callback grants once, and the league logo while scrolling.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "foundation/StorySave.h"
#include "match/MatchSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/StoryBanner.h"

namespace Brawler::test {
namespace {

using Story::StoryBanner;

// Runs on a bare StorySave with no scene, since TargetCard and LastIndex are static. The last
// argument, 12, is the number of cards. With 4 wins the last index is 3 and the hero belongs under
// card 4; with 12 wins the next card would be 12, which does not exist, so the answer stays at 11.
TEST(StoryLadderTarget, TheHeroGoesToTheCardOfTheNextBattle) {
  struct Case {
    int entries;    // won entries 0..entries-1
    bool lostLast;  // one more entry, lost
    bool up, down;
    int expected;
  } cases[] = {
      {0, false, false, false, 0},   // a new player: card 0
      {4, false, true, false, 4},    // won level 3: climbs to card 4
      {4, false, false, false, 4},   // opened again later: still under card 4
      {11, true, false, true, 10},   // fell from level 11: back to card 10
      {12, false, true, false, 11},  // the last level won: stays on the last card
      {0, true, false, false, 0},    // the first level lost: card 0
  };
  for (const Case& c : cases) {
    StorySave save;
    // Entry i stands for level i, so the order of insertion matters. In the fall case 11 wins take
    // indexes 0..10 and the lost entry takes 11; with the down flag set the expected card is 10,
    // one below the lost level.
    for (int i = 0; i < c.entries; ++i) save.lastPlayedStory.emplace_back("League " + std::to_string(i + 1), true);
    if (c.lostLast) save.lastPlayedStory.emplace_back("lost", false);
    save.ShowAnimationUp = c.up;
    save.ShowAnimationDown = c.down;
    EXPECT_EQ(StoryBanner::TargetCard(save, StoryBanner::LastIndex(save), 12), c.expected)
        << c.entries << " entries, lost last " << c.lostLast;
  }
}

// Builds a whole ladder by hand: cards, hero, logo, buttons and pop-ups, wired into the
// installer's settings. A test first writes the progress it needs through Progress(), Won() and
// Collected(), and then opens the banner, because the opening is what turns the saved entries and
// flags into a position, a walk or a pop-up.
class StoryLadderTest : public FoundationTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // Card i has its centre at x = 170 + 240 * i, so card 4 is at 1130. A walk of one card is 240
  // units; at 25 units a second that takes 9.6 s, or 576 frames, well below the limit in
  // RunWhileMoving.
  static constexpr float kCardX0 = 170, kCardDX = 240;

  void SetUp() override {
    // The number of levels comes from the game settings, so the tests express the top of the
    // ladder as levels - 1 and levels - 2 instead of fixed numbers.
    levels = static_cast<int>(Matches::MatchSettings::GameSettings().storyModeSettings.story.size());
    // The fall tests lose level levels - 1, which has to lie past the point of no return of 10;
    // with 12 levels that is level 11. A fatal failure here keeps the test body from running on a
    // ladder that is too short.
    ASSERT_GE(levels, 12);
    save = SaveFile::Instance();
    auto* root = engine::GameObject::Create("Story");
    installer = root->AddComponent<Story::StoryInstaller>();
    // A reference, so everything below fills the installer's own settings in place. The wiring is
    // finished before the frame at the end of SetUp and before a test first asks for the banner.
    Story::StoryBannerSettings& s = installer->bannerSettings;
    auto* content = engine::RectTransform::Create("Content");
    s.contentRect = content;
    for (int i = 0; i < levels; ++i) {
      auto* rect = engine::RectTransform::Create("Card" + std::to_string(i), content);
      rect->setSizeDelta({180, 220});
      rect->setAnchoredPosition({kCardX0 + kCardDX * static_cast<float>(i), 40});
      auto* card = rect->gameObject()->AddComponent<Story::LevelCard>();
      card->card = rect->gameObject()->AddComponent<engine::UiImage>();
      card->selectLine = engine::RectTransform::Create("Line", rect)->gameObject()->AddComponent<engine::UiImage>();
      // Level 1 and the last level carry a reward, which decides which pop-ups the tests can meet:
      // two wins are enough to have the souls of level 1 waiting.
      card->isRewarded = i == 1 || i == levels - 1;
      card->isFinal = i == levels - 1;
      card->isOpenedWeapon = i == 4;
      if (card->isRewarded)
        card->rewardImage =
            engine::RectTransform::Create("Reward", rect)->gameObject()->AddComponent<engine::UiImage>();
      // The weapon picture is a child of the content, not of its card as the reward picture is, so
      // its position is measured in the same space as the cards and the hero.
      if (card->isOpenedWeapon)
        card->openWeapon =
            engine::RectTransform::Create("Weapon", content)->gameObject()->AddComponent<engine::UiImage>();
      // The position in this list is the level index; Line() and the card numbers in the tests
      // rely on that order.
      s.cards.push_back(card);
    }
    // The hero shares the parent of the cards. Its anchored position can therefore be compared
    // with a place under a card, however far the content is scrolled.
    hero = engine::RectTransform::Create("Hero", content);
    hero->setSizeDelta({72, 96});
    s.CurrentCharacter = hero->gameObject()->AddComponent<engine::UiImage>();
    s.LeagueLogo = engine::RectTransform::Create("Logo")->gameObject()->AddComponent<engine::UiImage>();
    s.startButton = ButtonNamed("Start");
    s.panel = engine::GameObject::Create("Panel");
    auto& r = s.rewardBannerSettings;
    auto* popups = engine::GameObject::Create("Popups");
    // The pop-up holders below become children of this object, and the tests read their own active
    // flags to see which pop-up is up.
    r.state = popups->AddComponent<Story::StoryRewardBannerState>();
    r.BannerShadow = engine::GameObject::Create("Shadow");
    r.soulsReward.holder = engine::GameObject::Create("Souls", popups->transform());
    r.soulsReward.text = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
    r.soulsReward.circleText = engine::GameObject::Create("Circle")->AddComponent<engine::Text>();
    r.soulsReward.collectBtn = ButtonNamed("CollectSouls");
    r.weaponReward.holder = engine::GameObject::Create("Weapon", popups->transform());
    r.weaponReward.collectBtn = ButtonNamed("CollectWeapon");
    r.finalBossReward.holder = engine::GameObject::Create("Final", popups->transform());
    r.finalBossReward.collectBtn = ButtonNamed("CollectFinal");
    r.adBannerForPoint.holder = engine::GameObject::Create("Checkpoint", popups->transform());
    r.adBannerForPoint.collectBtn = ButtonNamed("Watch");
    r.adBannerForPoint.closeAdBunnerBtn = ButtonNamed("Close");
    engine.Frame(kFrame);
  }
  // The plain transform is replaced by a RectTransform before the image and the button are added,
  // so both components find a UI rectangle on their object.
  engine::Button* ButtonNamed(const std::string& name) {
    auto* go = engine::GameObject::Create(name);
    go->ReplaceTransform<engine::RectTransform>();
    go->AddComponent<engine::UiImage>();
    return go->AddComponent<engine::Button>();
  }
  // The live progress in memory, by reference. Changes made through it are seen by the banner but
  // reach the file only when something saves them; use Saved() to check what was written.
  StorySave& Progress() { return save->storySaveSettings; }
  // Appends to the list without clearing it and touches no flag. Won(4) adds levels 0..3 under the
  // names "League 1" to "League 4"; a loss is added by the test afterwards, as it has to be the
  // last entry.
  void Won(int count) {
    for (int i = 0; i < count; ++i) Progress().lastPlayedStory.emplace_back("League " + std::to_string(i + 1), true);
  }
  /// Every reward up to `level` taken already, so that no pop-up holds the walk.
  void Collected(int level) {
    // Both lists are rebuilt from scratch at full length. A test that sets a loss count has to do
    // so after this call, or the count would be wiped to 0.
    Progress().rewardRecieved.assign(static_cast<size_t>(levels), false);
    Progress().loosesPerLevel.assign(static_cast<size_t>(levels), 0);
    for (int i = 0; i <= level; ++i) Progress().rewardRecieved[static_cast<size_t>(i)] = true;
  }
  StoryBanner& Banner() { return installer->Banner(); }
  // The default tolerance of half a unit equals one frame's step, so a hero that is one card off,
  // 240 units away, cannot pass.
  bool HeroUnder(int card, float within = 0.5f) {
    return (hero->anchoredPosition() - Banner().HeroPositionUnder(card)).magnitude() < within;
  }
  // Two frames run even when nothing moves yet, which gives a walk that begins after the opening
  // the chance to start. The limit of 3000 frames, 50 s of game time, makes an endless walk fail
  // the checks that follow instead of hanging the run.
  void RunWhileMoving(int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && (i < 2 || Banner().Moving()); ++i) engine.Frame(kFrame);
  }
  const std::string& Line(int card) {
    return installer->bannerSettings.cards[static_cast<size_t>(card)]->selectLine->spritePath();
  }
  // The expected sprites and soul amounts are read from the same settings the banner uses, so a
  // change of the game's data does not break the tests.
  const StoryModSettings& Ladder() { return Matches::MatchSettings::GameSettings().storyModeSettings; }
  /// The progress as the file holds it.
  StorySave Saved() {
    // Loading first means that the result shows what was written, not what is in memory. It also
    // overwrites unsaved progress, so call it after the step under test. The return by value gives
    // a copy that later changes leave alone.
    SaveFile* file = SaveFile::Instance();
    file->Load();
    return file->storySaveSettings;
  }

  int levels = 0;
  SaveFile* save = nullptr;
  Story::StoryInstaller* installer = nullptr;
  engine::RectTransform* hero = nullptr;
};

TEST_F(StoryLadderTest, AFirstOpeningFillsTheListsAndPutsTheHeroUnderTheFirstCard) {
  // Progress is left as a new player has it: no entries and no lists. The opening itself has to
  // give both lists one element per level, or indexing them by level would run past their end.
  Banner().Open();
  RunWhileMoving();
  EXPECT_TRUE(Banner().IsBannerOpen());
  EXPECT_EQ(Progress().rewardRecieved.size(), static_cast<size_t>(levels));
  EXPECT_EQ(Progress().loosesPerLevel, std::vector<int>(static_cast<size_t>(levels), 0));
  EXPECT_TRUE(HeroUnder(0));
  EXPECT_EQ(installer->bannerSettings.LeagueLogo->spritePath(), Ladder().League1);
  EXPECT_EQ(Line(0), Ladder().selectedLineSprite);
  EXPECT_EQ(Line(1), Ladder().unSelectedLineSprite);
  EXPECT_TRUE(installer->bannerSettings.startButton->interactable());
  EXPECT_TRUE(installer->bannerSettings.panel->activeSelf());
  Banner().Close();
  EXPECT_FALSE(installer->bannerSettings.panel->activeSelf());
}

TEST_F(StoryLadderTest, OpeningTheOpenLadderAgainLeavesItsStartButtonWorking) {
  Banner().Open();
  RunWhileMoving();
  ASSERT_TRUE(installer->bannerSettings.startButton->interactable());
  // A second opening with no Close in between. The button was already checked after the first one,
  // so a failure below points to the reopening.
  Banner().Open();
  RunWhileMoving();
  EXPECT_TRUE(Banner().IsBannerOpen());
  EXPECT_TRUE(installer->bannerSettings.startButton->interactable());
}

TEST_F(StoryLadderTest, AfterAWinTheHeroWaitsForTheRewardThenWalksUpOneCard) {
  Won(4);  // levels 0..3 won; level 1's souls not yet taken
  // Both flags are set together, as the state left behind by a win: one asks for the upward walk,
  // the other for the ladder to be shown. The end of the walk has to clear them in the file too,
  // or the next opening would repeat it.
  Progress().ShowAnimationUp = Progress().ShowBanner = true;
  Banner().Open();
  // Two seconds is long enough to expose a walk that ignores the pop-up: at half a unit a frame
  // the hero would be 60 units away from card 3.
  for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
  // The souls pop-up of card 1 is up: the hero stays under the last won card.
  auto& pop = installer->bannerSettings.rewardBannerSettings;
  ASSERT_TRUE(pop.soulsReward.holder->activeSelf());
  EXPECT_EQ(pop.soulsReward.text->text(), "YOU RECEIVED " + std::to_string(Ladder().story[1].SoulsReward) + " SOULS!");
  EXPECT_TRUE(HeroUnder(3));
  // The banner counts as moving even while the pop-up holds the hero still, so RunWhileMoving
  // would run to its limit if it were called before the reward is collected.
  EXPECT_TRUE(Banner().Moving());
  pop.soulsReward.collectBtn->onClick.Invoke();
  EXPECT_FALSE(pop.soulsReward.holder->activeSelf());
  EXPECT_TRUE(Saved().rewardRecieved[1]) << "a collected reward is saved at once";
  RunWhileMoving();
  EXPECT_TRUE(HeroUnder(4));
  EXPECT_EQ(Line(4), Ladder().selectedLineSprite);
  const StorySave saved = Saved();
  EXPECT_FALSE(saved.ShowAnimationUp);
  EXPECT_FALSE(saved.ShowBanner);
  EXPECT_TRUE(saved.charTransferShown);
  // The walk: 25 units a second of physics steps at most, 0.5 a frame.
  EXPECT_FALSE(Banner().isRewardBannerActive);
}

TEST_F(StoryLadderTest, ARewardIsPaidOnceWhateverIsPressed) {
  Won(2);
  // With the move marked as already shown and no animation flag set, the pop-up appears within
  // Open itself, before a frame has passed.
  Progress().charTransferShown = true;
  Banner().Open();
  auto& pop = installer->bannerSettings.rewardBannerSettings;
  ASSERT_TRUE(pop.soulsReward.holder->activeSelf());
  Banner().GetSouls(Ladder().story[1].SoulsReward, 1, false);
  EXPECT_TRUE(Progress().rewardRecieved[1]);
  // A second press (or a second opener) finds the reward taken.
  Banner().GetReward(1);
  EXPECT_TRUE(pop.soulsReward.holder->activeSelf()) << "the opener shows the pop-up";
  // Collecting a taken reward must still close the pop-up and clear isRewardBannerActive, or the
  // ladder would stay held by a reward that has nothing left to give.
  Banner().GetSouls(Ladder().story[1].SoulsReward, 1, false);
  EXPECT_FALSE(pop.soulsReward.holder->activeSelf());
  EXPECT_FALSE(Banner().isRewardBannerActive);
  Banner().Close();
  Banner().Open();
  EXPECT_FALSE(pop.soulsReward.holder->activeSelf()) << "a taken reward is not offered again";
}

TEST_F(StoryLadderTest, AFallPastThePointOfNoReturnWalksBackAndDropsTwoEntries) {
  // With 12 levels this gives 11 wins and one loss, 12 entries in all. The fall removes the lost
  // level 11 and the won level 10, which has to be won again: 10 entries remain, the last a win,
  // and the hero stands under card 10.
  Won(levels - 1);
  Progress().lastPlayedStory.emplace_back("lost", false);
  Collected(levels - 2);
  // One loss on this level lets the walk run. The checkpoint tests below use 2, and there the
  // offer comes first.
  Progress().loosesPerLevel[static_cast<size_t>(levels - 1)] = 1;
  Progress().ShowAnimationDown = Progress().ShowBanner = true;
  Banner().Open();
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  // The walk starts under the lost level's card, half a unit a frame.
  EXPECT_TRUE(HeroUnder(levels - 1, 1.5f));
  EXPECT_TRUE(Banner().Moving());
  RunWhileMoving();
  EXPECT_TRUE(HeroUnder(levels - 2));
  EXPECT_EQ(Line(levels - 1), Ladder().unSelectedLineSprite);
  const StorySave saved = Saved();
  ASSERT_EQ(saved.lastPlayedStory.size(), static_cast<size_t>(levels - 2));
  EXPECT_TRUE(saved.lastPlayedStory.back().playedAndWin);
  EXPECT_FALSE(saved.ShowAnimationDown);
}

TEST_F(StoryLadderTest, ALossBeforeThePointOfNoReturnPutsTheHeroBackWithoutAWalk) {
  // Five wins with neither animation flag and no lost entry: the target is card 5. The checks
  // follow Open without a frame between, so the hero must be placed and the start button enabled
  // inside the call.
  Won(5);
  Collected(5);
  Progress().charTransferShown = Progress().ShowBanner = true;
  Banner().Open();
  EXPECT_FALSE(Banner().Moving());
  EXPECT_TRUE(HeroUnder(5));
  EXPECT_TRUE(installer->bannerSettings.startButton->interactable());
}

TEST_F(StoryLadderTest, TheCheckpointIsGrantedOnceWhateverTheVideoCallsBack) {
  Won(levels - 1);
  Progress().lastPlayedStory.emplace_back("lost", false);
  Collected(levels - 2);
  const int k = levels - 1;
  Progress().loosesPerLevel[static_cast<size_t>(k)] = 2;
  Progress().ShowAnimationDown = Progress().ShowBanner = true;
  Banner().Open();
  auto& pop = installer->bannerSettings.rewardBannerSettings;
  ASSERT_TRUE(pop.adBannerForPoint.holder->activeSelf());
  EXPECT_FALSE(Banner().Moving()) << "the checkpoint comes instead of the move";
  // The first answer moves the point of no return to level k, zeroes its losses and removes the
  // lost entry. With 12 levels that leaves 11 entries, equal to k; a second grant would remove a
  // won level as well and leave 10.
  Banner().PointCallback();
  Banner().PointCallback();  // the ad service answering twice
  const StorySave saved = Saved();
  EXPECT_EQ(saved.pointOfNoReturn, k);
  EXPECT_EQ(saved.loosesPerLevel[static_cast<size_t>(k)], 0);
  EXPECT_EQ(saved.lastPlayedStory.size(), static_cast<size_t>(k)) << "only the lost level went";
  EXPECT_FALSE(pop.adBannerForPoint.holder->activeSelf());
}

TEST_F(StoryLadderTest, DecliningTheCheckpointLetsTheFallRun) {
  Won(levels - 1);
  Progress().lastPlayedStory.emplace_back("lost", false);
  Collected(levels - 2);
  Progress().loosesPerLevel[static_cast<size_t>(levels - 1)] = 2;
  Progress().ShowAnimationDown = Progress().ShowBanner = true;
  Banner().Open();
  // Closing the offer gives the fall its normal course: two entries go, and the point of no return
  // keeps its value of 10.
  installer->bannerSettings.rewardBannerSettings.adBannerForPoint.closeAdBunnerBtn->onClick.Invoke();
  RunWhileMoving();
  EXPECT_TRUE(HeroUnder(levels - 2));
  EXPECT_EQ(Saved().pointOfNoReturn, 10);
  EXPECT_EQ(Saved().lastPlayedStory.size(), static_cast<size_t>(levels - 2));
}

TEST_F(StoryLadderTest, TheLogoTurnsToTheSecondLeaguePastTheThreshold) {
  auto* changer = engine::GameObject::Create("Logo")->AddComponent<Story::StoryLogoChanger>();
  // The changer gets the same settings object as the installer, so it reads the scroll position
  // from the shared content and writes to the shared logo. The banner is not opened here; the
  // frames alone drive the change.
  changer->Construct(&installer->bannerSettings);
  // The content moves left as the ladder advances, so one unit less than the threshold is already
  // the second league. Going back to 0 afterwards shows that the change works in both directions
  // and does not latch.
  installer->bannerSettings.contentRect->setAnchoredPosition({Ladder().changeLeagueX - 1, 0});
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_EQ(installer->bannerSettings.LeagueLogo->spritePath(), Ladder().League2);
  installer->bannerSettings.contentRect->setAnchoredPosition({0, 0});
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_EQ(installer->bannerSettings.LeagueLogo->spritePath(), Ladder().League1);
}

}  // namespace
}  // namespace Brawler::test

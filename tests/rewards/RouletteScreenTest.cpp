// The roulette screen's rules, on a screen built in code: the banner's pictures and lines, the guided
// menu's fixed prizes, when the double claim is offered, what a claim grants and counts (doubled only
// after a rewarded video), the modifiers a won prize resets, the hero avatar's placement, and the main
// save's roulette section, which no spin touches.
#include <gtest/gtest.h>

#include <utility>

#include "RouletteFixture.h"
#include "bots/BotsRegistration.h"
#include "fighters/FightersRegistration.h"
#include "foundation/ICustomMenuManager.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/MD5Cryptography.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiFigure.h"
#include "rewards/Roulette.h"
#include "services/AdHooks.h"
#include "services/AdsModel.h"
#include "services/ServiceContext.h"
#include "weapons/WeaponsRegistration.h"

namespace Brawler {
namespace {

using namespace Roulette;
using test::MakeGroup;
using test::Prize;
using Screen = Roulette::Roulette;

/// An ad service whose rewarded video is ready or not and rewards or not.
class FakeAds : public IADSService {
 public:
  bool ready = true, rewards = true;
  int shows = 0, armed = 0;
  std::string armedPlacement;
  void Init() override {}
  void ShowWinRvVideo(AdCallback, WinVideoPlacement, bool) override {}
  void ShowFleeVideo(AdCallback, InterstitialPlacement, bool) override {}
  // The reward is reported inside the call itself. Without a reward the callback is never run, so
  // the caller has to notice the missing reward by other means.
  void ShowVideoForReward(AdCallback callback, RewardedPlacement) override {
    ++shows;
    if (rewards && callback) callback();
  }
  bool IsPlacementReady(const std::string&) override { return ready; }
  void SetupButton(engine::Button* button, const std::string& placement, AdCallback callbackAd, AdCallback fail,
                   AdCallback, engine::Component*) override {
    // Counted before the readiness check, so a placement that is not ready still counts as armed.
    ++armed;
    armedPlacement = placement;
    // A placement that is not ready reports failure at once and leaves the button's listener as it
    // was.
    if (!ready) {
      if (fail) fail();
      return;
    }
    // A press runs the callback directly and does not count as a shown video; shows grows only
    // through ShowVideoForReward.
    button->onClick.SetListener(callbackAd);
  }
};

// Records the calls it receives as text, so a test can compare both their order and their
// arguments. It never moves the guide's step itself; a test sets customMenu by hand.
struct Guide : engine::Component, Matches::ICustomMenuManager {
  std::vector<std::string> calls;
  void Claim() override { calls.push_back("Claim"); }
  void Turn(bool on) override { calls.push_back(on ? "Turn on" : "Turn off"); }
  void TurnClaim(bool on, bool claim) override {
    // Both flags go into the text: TurnClaim(false, true) is recorded as "TurnClaim off claim" and
    // TurnClaim(false, false) as "TurnClaim off -".
    calls.push_back(std::string("TurnClaim ") + (on ? "on " : "off ") + (claim ? "claim" : "-"));
  }
};

// Counts how often the screen asks for the slide plane to close; requests to open it are ignored.
struct Corner : engine::Component, IGiftsUITransitions {
  int closes = 0;
  void ActivateSlidePlane(bool on) override {
    if (!on) ++closes;
  }
};

class RouletteScreenTest : public test::RouletteTest {
 protected:
  void SetUp() override {
    // The base part comes first: it installs the random source and the clock and constructs the
    // settings that the screen's table uses below.
    RouletteTest::SetUp();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    // A hero prize is drawn from its bot template, which names the fighters' components and layers.
    engine.AddModule<engine::PhysicsWorld>()->LoadSettings("Settings/Physics.json");
    engine::RegisterPhysicsComponents();
    RegisterFighters();
    RegisterBots();
    Weapons::RegisterWeapons();
    // The banner's lines are localized text. A failed load ends SetUp here, before the screen is
    // built.
    ASSERT_TRUE(LocalizationLoader::LoadLanguages());
    ads = std::make_shared<FakeAds>();
    AdsModel* model = AdsModel::Instance();
    model->adsService = ads;
    // Set by hand, because the fake service goes through no start-up of its own.
    model->Initialized = true;
    // Reads the flag at each call, so a test can go offline halfway through.
    ServiceContext::hasInet = [this] { return online; };
    AdHooks::openNoInternet = [this] { ++noInternet; };
    mods = MakeManager();
    corner = engine::GameObject::Create("Corner")->AddComponent<Corner>();

    auto* root = engine::GameObject::Create("Roulette");
    // The root becomes a rect before any child is attached to it, and the banner likewise before
    // its pictures and buttons.
    root->ReplaceTransform<engine::RectTransform>();
    banner = engine::GameObject::Create("Banner", root->transform());
    banner->ReplaceTransform<engine::RectTransform>();
    screen = root->AddComponent<Screen>();
    screen->prizeBanner = banner->AddComponent<engine::AnimatedLayout>();
    screen->coin1 = engine::GameObject::Create("Coin1", banner->transform());
    screen->coin2 = engine::GameObject::Create("Coin2", banner->transform());
    screen->souls = engine::GameObject::Create("Souls", banner->transform());
    screen->blood = engine::GameObject::Create("Blood", banner->transform());
    screen->prizeImg = engine::GameObject::Create("Prize", banner->transform())->AddComponent<engine::UiImage>();
    screen->prizeAmountText = engine::GameObject::Create("Main", banner->transform())->AddComponent<engine::Text>();
    screen->prizeAmountTextSecond =
        engine::GameObject::Create("Second", banner->transform())->AddComponent<engine::Text>();
    screen->claimButton = engine::GameObject::Create("Claim", banner->transform())->AddComponent<engine::Button>();
    screen->claimXTwoButton =
        engine::GameObject::Create("ClaimX2", banner->transform())->AddComponent<engine::Button>();
    auto* avatarParent = engine::RectTransform::Create("Avatar", banner->transform());
    // A zero size leaves the avatar's position to depend on its own offset alone.
    avatarParent->setSizeDelta({0, 0});
    screen->winCharacter = root->AddComponent<WinCharacter>();
    screen->winCharacter->parent = avatarParent;
    screen->winCharacter->defaultAvatar.name = "RouletteAvatar";
    screen->winCharacter->manAnimCon = "animators/RouletteWinMan.json";
    screen->winCharacter->girlAnimCon = "animators/RouletteWinGirl.json";
    screen->winCharacter->avatarScale = 1.5f;
    screen->winCharacter->parentScale = 2;
    screen->table.Construct(&settings);
    screen->winCharacter->settings = &settings;
    // One frame passes before the groups are assigned, so the screen's first frame is over when
    // the test's small table goes in.
    engine.Frame(frame);
    screen->table.groups = {MakeGroup(GroupType::coins, 3,
                                      {Prize(RewardType::coins, ItemType::normal, 500, 3, "small.png"),
                                       Prize(RewardType::coins, ItemType::rare, 1500, 1, "large.png")}),
                            MakeGroup(GroupType::energy, 2, {Prize(RewardType::energy, ItemType::normal, 3, 2)}),
                            MakeGroup(GroupType::skins, 1, {Prize(RewardType::skins, ItemType::normal, 1, 1)})};
    // Needed after each replacement of the groups: it ties the prizes to their group and their
    // counters.
    screen->table.InitializeAllGroups();
    screen->transitions = corner;
  }
  void TearDown() override {
    // These hooks capture the fixture, so they are cleared before the base part is torn down.
    ServiceContext::hasInet = nullptr;
    AdHooks::Reset();
    RouletteTest::TearDown();
  }
  // Returns a copy of the table's prize when group and count match, and builds a loose prize
  // otherwise. The reward and rarity arguments matter only for a loose one: 1500 coins comes back
  // rare although the default is normal, while 300 coins is in no group and is built here.
  Item Drawn(GroupType group, RewardType reward, int count, ItemType rarity = ItemType::normal) {
    for (Group& g : screen->table.groups)
      for (Item& item : g.itemsInGroup)
        if (g.groupType == group && item.count == count) return item;
    Item item = Prize(reward, rarity, count, 1);
    item.groupType = group;
    return item;
  }
  /// Opens the banner for `item` and lets its scale animation end.
  void Open(Item& item) {
    screen->OpenBanner(screen->prizeBanner.get(), item);
    // Thirty frames are half a second, which is less than the two seconds the claim button waits
    // after the guided menu.
    engine.RunFrames(30, frame);
  }
  // Rounds to the nearest whole frame: 0.5 seconds is 30 frames and 2.1 seconds is 126.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / frame + 0.5f), frame); }
  std::string Main() { return screen->prizeAmountText->text(); }
  std::string Second() { return screen->prizeAmountTextSecond->text(); }

  static constexpr float frame = 1.0f / 60;
  std::shared_ptr<FakeAds> ads;
  bool online = true;
  int noInternet = 0;
  RouletteModManager* mods = nullptr;
  Corner* corner = nullptr;
  engine::GameObject* banner = nullptr;
  Screen* screen = nullptr;
};

TEST_F(RouletteScreenTest, TheBannerShowsOnePictureAndNamesThePrize) {
  struct Case {
    GroupType group;
    RewardType reward;
    int count;
    // An empty name matches none of the five pictures, so such a case demands that all of them are
    // off.
    const char* picture;
    const char* main;
    const char* second;
  };
  // The large coin picture starts at exactly 700. A hero prize reads "1 Skin" even with a count of
  // 2, and like a level pack it has no amount on the second line.
  for (const Case c :
       {Case{GroupType::coins, RewardType::coins, 700, "Coin2", "700 Coins received!", "+700"},
        Case{GroupType::coins, RewardType::coins, 699, "Coin1", "699 Coins received!", "+699"},
        Case{GroupType::souls, RewardType::souls, 20, "Souls", "20 Souls received!", "+20"},
        Case{GroupType::energy, RewardType::energy, 2, "Blood", "2 Energy received!", "+2"},
        Case{GroupType::skins, RewardType::skins, 2, "", "1 Skin received!", ""},
        Case{GroupType::epickSkinsAndLevelPacks, RewardType::levelPacks, 1, "Prize", "1 Level pack received!", ""}}) {
    Item item = Prize(c.reward, ItemType::normal, c.count, 1, "pack.png");
    item.groupType = c.group;
    // The same banner is reused without being closed, so each opening must also switch off the
    // picture of the case before.
    screen->OpenBanner(screen->prizeBanner.get(), item);
    for (const char* name : {"Coin1", "Coin2", "Souls", "Blood", "Prize"})
      EXPECT_EQ(banner->transform()->Find(name)->gameObject()->activeSelf(), std::string(name) == c.picture)
          << c.count << " " << name;
    if (c.main) {
      EXPECT_EQ(Main(), c.main);
    }
    EXPECT_EQ(Second(), c.second);
  }
  // The level pack came last, and its picture is the prize's own sprite.
  EXPECT_EQ(screen->prizeImg->spritePath(), "pack.png");
}

TEST_F(RouletteScreenTest, TheDoubleClaimIsOfferedOnlineAfterTheGuidedMenuForAnythingButAHero) {
  struct Case {
    bool online;
    int step;
    GroupType group;
    bool offered;
  };
  // The first case meets all the conditions, and each later one breaks a single one: the
  // connection, the guide's step, or the kind of prize.
  for (const Case c : {Case{true, 5, GroupType::coins, true}, Case{false, 5, GroupType::coins, false},
                       Case{true, 4, GroupType::coins, false}, Case{true, 5, GroupType::skins, false},
                       Case{true, 5, GroupType::epickSkinsAndLevelPacks, false}}) {
    online = c.online;
    profile->customMenu = c.step;
    // The fake service lives through all the cases, so the difference is checked and not the
    // total.
    const int armed = ads->armed;
    const RewardType reward = c.group == GroupType::skins                     ? RewardType::skins
                              : c.group == GroupType::epickSkinsAndLevelPacks ? RewardType::levelPacks
                                                                              : RewardType::coins;
    Item item = Drawn(c.group, reward, c.group == GroupType::coins ? 500 : 1);
    Open(item);
    EXPECT_EQ(screen->claimXTwoButton->gameObject()->activeSelf(), c.offered) << c.online << c.step;
    EXPECT_EQ(ads->armed - armed, c.offered ? 1 : 0);
    if (c.offered) {
      EXPECT_EQ(ads->armedPlacement, "rv_roulette_2x_reward");
    }
  }
  // A video that is not ready takes the double claim away; the plain claim still claims.
  ads->ready = false;
  Item coins = Drawn(GroupType::coins, RewardType::coins, 500);
  Open(coins);
  EXPECT_FALSE(screen->claimXTwoButton->gameObject()->activeSelf());
  // Opening already ran half a second, so the plain claim's two seconds are well over.
  Run(2.1f);
  EXPECT_TRUE(screen->claimButton->gameObject()->activeSelf());
  screen->claimButton->onClick.Invoke();
  // The starting balance of 500 plus the prize: the openings above paid nothing, since none of
  // them was claimed.
  EXPECT_EQ(profile->points, 500 + 500);
}

TEST_F(RouletteScreenTest, ADoubledClaimPaysTwiceOnceAndOnlyAfterARewardedVideo) {
  const int start = profile->points;
  Item coins = Drawn(GroupType::coins, RewardType::coins, 500);
  Open(coins);
  // The fake rewards inside this call, yet the points must not change until frames have run: the
  // screen holds the grant back, while the slide plane is closed at once.
  screen->Claim(coins, true);
  EXPECT_EQ(profile->points, start);  // nothing before the video's outcome
  EXPECT_EQ(corner->closes, 1);
  Run(0.5f);
  EXPECT_EQ(profile->points, start + 1000);
  // One grant of 1000, not two of 500, and the win counter below rises by one: doubling changes
  // the amount paid, not the number of wins.
  EXPECT_EQ(screen->grants(), std::vector<std::string>{"coins 1000 double"});
  EXPECT_EQ(SaveAndLoad::LoadRewardAsset(RouletteReward{"500 coins"}, GroupType::coins)->goods, 1);
  screen->Claim(coins, false);  // a second press of the same spin
  Run(0.5f);
  EXPECT_EQ(profile->points, start + 1000);

  // A video that ends without its reward pays the single prize; counted once.
  ads->rewards = false;
  screen->Spine();  // a new spin may be claimed again
  // Only the new spin's reset of the claim is wanted here; its running steps would draw and open a
  // prize of their own.
  screen->StopAllCoroutines();
  screen->Claim(coins, true);
  Run(0.5f);
  // The video was shown but its callback never ran, so the single 500 is added to the earlier
  // 1000.
  EXPECT_EQ(profile->points, start + 1500);
  EXPECT_EQ(SaveAndLoad::LoadRewardAsset(RouletteReward{"500 coins"}, GroupType::coins)->goods, 2);

  // Without internet the double claim pays the single prize and opens the no-internet window.
  online = false;
  screen->Spine();
  screen->StopAllCoroutines();
  screen->Claim(coins, true);
  // Checked without running a frame: with no video to wait for, the prize is paid inside the call.
  EXPECT_EQ(profile->points, start + 2000);
  EXPECT_EQ(noInternet, 1);
  // The two online double claims showed a video each; the offline one showed none.
  EXPECT_EQ(ads->shows, 2);
}

TEST_F(RouletteScreenTest, TheGuidedMenusSpinsGrantTheirFixedPrizesAndStepTheGuide) {
  auto* guide = engine::GameObject::Create("Guide")->AddComponent<Guide>();
  // At step 1 the banner and the grant both use 2000, whatever count the drawn prize has.
  profile->customMenu = 1;
  Item coins = screen->table.PickItem();  // the largest coins prize, 1500
  Open(coins);
  EXPECT_EQ(Second(), "+2000");
  EXPECT_EQ(Main(), "2000 Coins received!");
  const int start = profile->points;
  // During the guide the claim shows after a frame, so a tenth of a second is enough before the
  // press.
  Run(0.1f);
  screen->claimButton->onClick.Invoke();
  EXPECT_EQ(profile->points, start + 2000);
  // The first call comes from the opening of the banner, the other two from the claim.
  EXPECT_EQ(guide->calls, (std::vector<std::string>{"TurnClaim off claim", "Claim", "TurnClaim off -"}));

  guide->calls.clear();
  profile->customMenu = 3;
  const int energy = profile->energy;
  // The claim above used up its spin, so a new one has to start before anything can be claimed
  // again.
  screen->Spine();
  screen->StopAllCoroutines();
  Item drawn = screen->table.PickItem();
  // The table's largest energy prize is 3, and the guided draw returns a copy with one more. The
  // banner then announces 5, which is fixed like the 2000 coins.
  EXPECT_EQ(drawn.count, 4);
  Open(drawn);
  EXPECT_EQ(Second(), "+5");
  EXPECT_EQ(Main(), "5 Energy received!");
  Run(0.1f);
  screen->claimButton->onClick.Invoke();
  EXPECT_EQ(profile->energy, energy);  // the guided energy is announced, not added
  EXPECT_EQ(guide->calls, (std::vector<std::string>{"Turn off", "Claim", "TurnClaim off -"}));
}

TEST_F(RouletteScreenTest, DuringTheGuideTheClaimShowsOnTheNextFrameInsteadOfAfterTwoSeconds) {
  // Step 4 is the last guided one and waits a single frame; at step 5 the wait is 120 frames, two
  // seconds at 60 frames a second.
  for (const auto& [step, frames] : {std::pair{4, 1}, std::pair{5, 120}}) {
    profile->customMenu = step;
    Item coins = Drawn(GroupType::coins, RewardType::coins, 300);
    // Called directly, because the helper Open runs thirty frames and would pass the moment that
    // is checked here.
    screen->OpenBanner(screen->prizeBanner.get(), coins);
    EXPECT_FALSE(screen->claimButton->gameObject()->activeSelf()) << "guided step " << step;
    // For step 4 this runs no frame at all and for step 5 it runs 119, so the button must still be
    // hidden.
    engine.RunFrames(frames - 1, frame);
    EXPECT_FALSE(screen->claimButton->gameObject()->activeSelf()) << "guided step " << step;
    // Two frames instead of one leave room for rounding in the summed frame times.
    engine.RunFrames(2, frame);
    EXPECT_TRUE(screen->claimButton->gameObject()->activeSelf()) << "guided step " << step;
  }
}

TEST_F(RouletteScreenTest, AWonPrizeResetsTheModifiersOfItsKind) {
  for (int i = 0; i < 2; ++i) mods->OnAdsShowed();
  // Five losses in a row are worth an energy bonus of 10, and the two ads above give each rare
  // prize 2.
  for (int i = 0; i < 5; ++i) mods->OnLooseCount(true);
  screen->ResetModifications(Drawn(GroupType::coins, RewardType::coins, 500));
  EXPECT_EQ(mods->AddShowedAdsChanceToRare(GroupType::coins), 2);  // a normal coins prize resets nothing
  // Found in the table by its count, so it is the rare prize; its win clears the coins' ad bonus
  // and leaves the souls' one.
  screen->ResetModifications(Drawn(GroupType::coins, RewardType::coins, 1500));
  EXPECT_EQ(mods->AddShowedAdsChanceToRare(GroupType::coins), 0);
  EXPECT_EQ(mods->AddShowedAdsChanceToRare(GroupType::souls), 2);
  EXPECT_EQ(mods->EnergyChance(), 10);
  // Energy needs no rare prize for this: a normal one already clears the bonus from lost matches.
  screen->ResetModifications(Drawn(GroupType::energy, RewardType::energy, 3));
  EXPECT_EQ(mods->EnergyChance(), 0);
  Item premium = Prize(RewardType::premium, ItemType::normal, 1, 1);
  // The table has no premium group, so the prize's group is set by hand.
  premium.groupType = GroupType::premium;
  screen->ResetModifications(premium);
  // A single premium prize changes the flag for one and leaves the flag for three.
  EXPECT_FALSE(mods->GetOnePAWonTime());
  EXPECT_TRUE(mods->GetThreePAWonTime());
}

TEST_F(RouletteScreenTest, AHeroPrizeShowsTheHeroPosedOnItsPlaceAndTheClaimUnlocksIt) {
  // Joker has to be locked, since a hero already owned is not granted.
  Unlock({HeroType::Man});
  // A hero prize does not say which hero it is; the screen takes it from the table's pick.
  screen->table.pickedCharacter = HeroType::Joker;
  Item hero = Drawn(GroupType::skins, RewardType::skins, 1);
  Open(hero);
  ASSERT_NE(screen->winCharacter->shown(), nullptr);
  // Its placement as the avatar is made (the win pose's animation then moves it).
  screen->winCharacter->SetCharacter(HeroType::Joker);
  // Fetched after SetCharacter, so that it is the avatar just made and no frame has moved it yet.
  engine::GameObject* avatar = screen->winCharacter->shown();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(avatar->transform()->parent(), screen->winCharacter->parent.get());
  // The two scales are set separately, 1.5 on the avatar and 2 on its parent, so together they
  // enlarge it three times.
  EXPECT_EQ(avatar->transform()->localScale(), (engine::Vector2{1.5f, 1.5f}));
  EXPECT_EQ(screen->winCharacter->parent->localScale(), (engine::Vector2{2, 2}));
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(avatar->transform())->anchoredPosition(), (engine::Vector2{0, 15}));
  EXPECT_EQ(avatar->transform()->localRotation(), 0);
  auto* figure = avatar->GetComponentInChildren<engine::UiFigure>();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->figure(), "Bot_Joker");
  ASSERT_NE(screen->winCharacter->anim, nullptr);
  EXPECT_TRUE(screen->winCharacter->anim->enabled());
  Run(0.1f);
  // About 0.6 seconds have passed and the button is still hidden, but its listener is already set,
  // and invoking the event reaches it.
  screen->claimButton->onClick.Invoke();
  // A reference into the save, not a copy, so the count at the end of the test sees what later
  // claims do.
  const auto& unlocked = SaveFile::Instance()->heroSaveSettings.unlockedHeroes;
  EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), HeroType::Joker), unlocked.end());
  EXPECT_EQ(SaveFile::Instance()->heroSaveSettings.selectedHero, HeroType::Joker);
  // The avatar is removed as the banner closes, which takes some frames after the claim.
  Run(0.5f);
  EXPECT_EQ(screen->winCharacter->shown(), nullptr);
  // The same hero is never granted twice: a stale pick pays nothing.
  screen->Spine();
  screen->StopAllCoroutines();
  screen->Claim(hero, false);
  EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), HeroType::Joker), 1);
}

TEST_F(RouletteScreenTest, SpinsLeaveTheMainSavesRouletteSectionAsItWas) {
  SaveFile* save = SaveFile::Instance();
  // Values that differ from the defaults, so the section would visibly change if a spin wrote its
  // own records or an empty section over it.
  save->rouletteModificationsAsset.showedAds_CoinsMod = 4;
  save->rouletteModificationsAsset.lastOnlinePlayedDateTime_EpicMod = engine::DateTime(2025, 5, 6, 7, 8, 9);
  save->rouletteModificationsAsset.rouletteItemsData.groupMods.push_back(GroupMod{});
  save->Save();
  // Reads the section from the encrypted file on disk and not from memory. The ordered parser
  // keeps the keys in file order, so two dumps can be compared as text.
  auto section = [&] {
    const std::string text = MD5Cryptography().Decrypting(test::ReadBytes(folder / "Save/Settings.asset"));
    return nlohmann::ordered_json::parse(text)["rouletteModificationsAsset"].dump();
  };
  const std::string before = section();
  // Saves the file again after the first reading, so unlocking heroes is covered by the comparison
  // too.
  Unlock({HeroType::Man});
  screen->table.pickedCharacter = HeroType::Joker;
  Item hero = Drawn(GroupType::skins, RewardType::skins, 1);
  Item coins = Drawn(GroupType::coins, RewardType::coins, 500);
  for (Item* item : {&hero, &coins}) {
    screen->Spine();
    screen->StopAllCoroutines();
    screen->Claim(*item, false);
    Run(0.5f);
  }
  // The manager's events are included as well: ad and loss counts must go to their own records.
  mods->OnAdsShowed();
  mods->OnLooseCount(true);
  // Without this save the second reading might show a file written before the last changes.
  save->Save();
  EXPECT_EQ(section(), before);
}

}  // namespace
}  // namespace Brawler

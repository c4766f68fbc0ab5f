// The hero store's services: which buttons and markers each card shows, the prices and the video
// count, and the store following the centred card (selection, the start button, repeats).
#include <gtest/gtest.h>

#include <vector>

#include "FoundationTest.h"
#include "HeroRouteDoubles.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/os/Links.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "services/AnalyticsModuleManager.h"
#include "services/SocialShare.h"
#include "ui/ButtonPositionController.h"
#include "ui/ButtonSwitcher.h"
#include "ui/ButtonsOnClickController.h"
#include "ui/HeroStore.h"
#include "ui/LogoView.h"
#include "ui/StoreButtonsView.h"
#include "ui/StoreEventHandler.h"

namespace Brawler {
namespace {

// Builds a store from bare scene objects and the real button services, then drives it through the
// event hub or calls one service directly, and reads back active states, texts and positions. The
// button services and the store work on the same StoreSettings, so what one of them changes is
// visible in the widgets the test looks at. SetUp's order matters: widgets and cards first, then
// the services, then the store, and last the scroll's hero list, after which InvokeIndex picks a
// card by its place. Session starts end in a recording loader, while the save and the profile
// carry the selection, the unlocks and the guide step.
struct Sessions : Matches::ISessionLoader {
  // Grows by one for each start, so comparing it with a one-element list checks both the session
  // kind and that a press started it just once.
  std::vector<GameSessionType> started;
  void LoadSession(GameSessionType type) override { started.push_back(type); }
};

class HeroStoreTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    profile = PlayerGlobalSettings::CreateInstance();
    // Keeps the fixture away from guided step 2, where the start button has another place and
    // starts another session.
    profile->customMenu = 5;
    save = SaveFile::Instance();
    auto* root = engine::GameObject::Create("Store");
    // The transform is swapped for a RectTransform because the position checks dynamic_cast it and
    // use the result without a null check.
    auto button = [root](const char* name) {
      auto* go = engine::GameObject::Create(name, root->transform());
      go->ReplaceTransform<engine::RectTransform>();
      return go->AddComponent<engine::Button>();
    };
    auto marker = [root](const char* name) { return engine::GameObject::Create(name, root->transform()); };
    auto text = [root](const char* name) {
      return engine::GameObject::Create(name, root->transform())->AddComponent<engine::Text>();
    };
    s.coins = button("Coins");
    s.souls = button("Souls");
    s.ads = button("Ads");
    s.instagramm = button("Instagram");
    s.facebook = button("Facebook");
    s.play = button("Play");
    s.Choose = button("Choose");
    s.forStoryMode = marker("Story");
    s.roulette = marker("Roulette");
    s.dailyReward = marker("Daily");
    s.buttonCoinsText = text("CoinsText");
    s.buttonSoulsText = text("SoulsText");
    s.buttonAdsText = text("AdsText");
    s.buttonAdsFieldBarImage = engine::GameObject::Create("Bar", root->transform())->AddComponent<engine::UiImage>();

    // The order is the index used by the tests: 0 is Man, 1 is Ninja at 800 coins, 2 is Pirate at
    // 30 souls, 3 is WonderWoman for videos. The list given to InvokeScrollCreated must keep the
    // same order.
    settings.heroStoreData.heroes = {test::StoreCard(HeroType::Man, HeroBuyingType::Coins),
                                     test::StoreCard(HeroType::Ninja, HeroBuyingType::Coins, 800),
                                     test::StoreCard(HeroType::Pirate, HeroBuyingType::Souls, 0, 30),
                                     test::StoreCard(HeroType::WonderWoman, HeroBuyingType::Ads)};
    // The video price is set on the finished card; 5 is the lower half of the "2/5" checked later.
    settings.heroStoreData.heroes[3].priceAds = 5;
    // Only Man is owned at the start, so the other cards count as locked until a test adds them.
    save->heroSaveSettings.unlockedHeroes = {HeroType::Man};
    save->heroSaveSettings.selectedHero = HeroType::Man;

    switcher.Construct(&s, nullptr);
    positions.Construct(&s);
    // The purchase and share routes stay null here, so a test that clicks a share button builds
    // its own controller with the routes it needs.
    clicks.Construct(&s, nullptr, nullptr, nullptr, nullptr, nullptr);
    view.Construct(&s, &switcher);
    logo.Construct(&logoSettings);
    // As in a scene: the container constructs the store before it wakes.
    auto* holder = engine::GameObject::Create("StoreComponent");
    holder->SetActive(false);
    store = holder->AddComponent<HeroStore>();
    // One hub fills four of the store's event parameters, so whatever a test raises on it arrives
    // at the store and can also be heard by the test.
    store->Construct(&settings, &s, &hub, &hub, &switcher, &positions, &clicks, &view, &hub, nullptr, &sessions, &logo,
                     &hub);
    holder->SetActive(true);
    engine.Frame(0.02f);
    hub.InvokeScrollCreated({HeroType::Man, HeroType::Ninja, HeroType::Pirate, HeroType::WonderWoman});
  }

  // The container ends before the scene's objects, as in a scene.
  void TearDown() override { store->Dispose(); }

  // Lists the active objects in this fixed order, which the expected lists must follow: a card
  // with both prices gives Coins before Souls. It reads activeSelf, so the state of the parent
  // plays no part.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (engine::GameObject* go : {s.coins->gameObject(), s.souls->gameObject(), s.ads->gameObject(),
                                   s.instagramm->gameObject(), s.facebook->gameObject(), s.play->gameObject(),
                                   s.Choose->gameObject(), s.forStoryMode.get(), s.roulette.get(), s.dailyReward.get()})
      if (go->activeSelf()) out.push_back(go->name());
    return out;
  }

  PlayerGlobalSettings* profile = nullptr;
  SaveFile* save = nullptr;
  // Held by value and lent out by pointer from here down to the sessions. TearDown disposes the
  // store while they still exist, because fixture members are destroyed only after it has run.
  Settings settings;
  StoreSettings s;
  LogoSettings logoSettings;
  StoreEventHandler hub;
  ButtonSwitcher switcher;
  ButtonPositionController positions;
  ButtonsOnClickController clicks;
  StoreButtonsView view;
  LogoView logo;
  Sessions sessions;
  // Belongs to its holder object in the scene; the fixture only disposes it.
  HeroStore* store = nullptr;
};

using V = std::vector<std::string>;

// The rows share one switcher and nothing is reset between them, so each row also proves that the
// buttons of the row before went off. After Coins and Souls, the Souls and Roulette row passes
// only if Coins is hidden again.
TEST_F(HeroStoreTest, EachBuyingTypeShowsItsButtonsAndMarkers) {
  struct Case {
    HeroBuyingType type;
    bool unlocked;
    GameSessionType session;
    V shown;
  };
  // In the two unlocked rows the session decides between Play and Choose. The locked rows all use
  // one session, so there the buying type alone makes the difference. An empty list means that all
  // ten objects must be off.
  const Case cases[] = {
      {HeroBuyingType::Coins, true, GameSessionType::PVEOneVSOne, {"Play"}},
      {HeroBuyingType::Souls, true, GameSessionType::StoryMode1, {"Choose"}},
      {HeroBuyingType::Coins, false, GameSessionType::PVEOneVSOne, {"Coins"}},
      {HeroBuyingType::CoinsAndSouls, false, GameSessionType::PVEOneVSOne, {"Coins", "Souls"}},
      {HeroBuyingType::SoulsAndRoulette, false, GameSessionType::PVEOneVSOne, {"Souls", "Roulette"}},
      {HeroBuyingType::Ads, false, GameSessionType::PVEOneVSOne, {"Ads"}},
      {HeroBuyingType::Instagramm, false, GameSessionType::PVEOneVSOne, {"Instagram"}},
      {HeroBuyingType::Facebook, false, GameSessionType::PVEOneVSOne, {"Facebook"}},
      {HeroBuyingType::PremiumSubscription, false, GameSessionType::PVEOneVSOne, {}},
      {HeroBuyingType::DailyGifts, false, GameSessionType::PVEOneVSOne, {"Daily"}},
      {HeroBuyingType::Roulette, false, GameSessionType::PVEOneVSOne, {"Roulette"}},
      {HeroBuyingType::StoryMode1, false, GameSessionType::PVEOneVSOne, {"Story"}},
  };
  for (const Case& c : cases) {
    // A failed comparison prints only button names, so the trace adds the number of the buying
    // type.
    SCOPED_TRACE(static_cast<int>(c.type));
    // The session is not an argument of the switcher, so it has to be in the save before the call.
    save->sessionSettings.sessionType = c.session;
    switcher.SwitchButtonsInStore(c.type, c.unlocked);
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(HeroStoreTest, PricesAndTheVideoCount) {
  view.SetupButtonView(settings.heroStoreData.heroes[1]);
  EXPECT_EQ(s.buttonCoinsText->text(), "800");
  view.SetupButtonView(settings.heroStoreData.heroes[2]);
  EXPECT_EQ(s.buttonSoulsText->text(), "30");
  // Two videos of the five asked for: the text becomes "2/5" and the bar 2 / 5 = 0.4.
  save->heroSaveSettings.keysAdsWathced[HeroType::WonderWoman] = 2;
  save->Save();
  view.SetupButtonView(settings.heroStoreData.heroes[3]);
  EXPECT_EQ(s.buttonAdsText->text(), "2/5");
  EXPECT_FLOAT_EQ(s.buttonAdsFieldBarImage->fillAmount(), 0.4f);
  // A copy, so the fixture's own card keeps its price of 5.
  HeroCard noPrice = settings.heroStoreData.heroes[3];
  // With 2 videos watched and a price of 0 the share would be a division by zero; the bar must
  // come out empty instead.
  noPrice.priceAds = 0;
  view.SetupButtonView(noPrice);
  EXPECT_FLOAT_EQ(s.buttonAdsFieldBarImage->fillAmount(), 0.0f);
  // A souls card places its button; other types move nothing.
  positions.ChangePosition(HeroBuyingType::Souls);
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(s.souls->transform())->anchoredPosition(), (engine::Vector2{0, -400}));
}

TEST_F(HeroStoreTest, FollowsTheCentredCard) {
  save->sessionSettings.sessionType = GameSessionType::PVEDeathmatch;
  // Pirate becomes owned after the scroll was announced, so the unlock has to be seen when the
  // index arrives. His card is priced in souls, yet an owned hero must show Play and not Souls.
  save->heroSaveSettings.unlockedHeroes.push_back(HeroType::Pirate);
  hub.InvokeIndex(2);  // an owned hero: selected and saved, the start button starts the saved kind
  EXPECT_EQ(save->heroSaveSettings.selectedHero, HeroType::Pirate);
  EXPECT_EQ(Shown(), V{"Play"});
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(s.play->transform())->anchoredPosition(), (engine::Vector2{0, -325}));
  s.play->Press();
  EXPECT_EQ(sessions.started, std::vector<GameSessionType>{GameSessionType::PVEDeathmatch});

  hub.InvokeIndex(1);  // a locked hero keeps the selection and hides the start button
  EXPECT_EQ(save->heroSaveSettings.selectedHero, HeroType::Pirate);
  EXPECT_EQ(Shown(), V{"Coins"});
  EXPECT_EQ(s.buttonCoinsText->text(), "800");
  // The index follows the centred card even when its hero is locked, while the saved selection
  // stays with the last owned one.
  EXPECT_EQ(store->prevIndex, 1);

  // Switched off by hand as a marker: if the repeated index were handled again, the Coins button
  // would come back on.
  s.coins->gameObject()->SetActive(false);
  hub.InvokeIndex(1);  // the same card again: nothing happens
  EXPECT_EQ(Shown(), V{});
  // Four cards give indices 0 to 3. Falling back to 0 lands on Man, who is owned, so the selection
  // moves from Pirate to him.
  hub.InvokeIndex(9);  // outside the list: the first card
  EXPECT_EQ(store->prevIndex, 0);
  EXPECT_EQ(save->heroSaveSettings.selectedHero, HeroType::Man);
}

TEST_F(HeroStoreTest, TheGuidedMenusStoreStepStartsTheTutorial) {
  // Guided step 2 changes two results for an owned hero: the start button stands at -220 instead
  // of -325, and it starts the tutorial whatever session the save holds.
  profile->customMenu = 2;
  hub.InvokeIndex(0);
  EXPECT_EQ(Shown(), V{"Play"});
  EXPECT_EQ(dynamic_cast<engine::RectTransform*>(s.play->transform())->anchoredPosition(), (engine::Vector2{0, -220}));
  s.play->Press();
  EXPECT_EQ(sessions.started, std::vector<GameSessionType>{GameSessionType::Tutorial});
}

// A share card's button shares the card's hero: the network's page opens and the hero is unlocked.
TEST_F(HeroStoreTest, TheShareButtonsOfShareCardsShareTheirHero) {
  // The mode and the list of opened links are reached through static calls and outlive the test,
  // so both are reset at the end, and the list is emptied here to make the count of 2 this test's
  // own.
  engine::Links::SetHeadless(true);
  engine::Links::ClearOpened();
  auto* services = engine::GameObject::Create("Analytics");
  // The manager, its controller and the share component are linked by hand, since there is no
  // scene data to fill these fields.
  auto* holder = services->AddComponent<AnalyticsModuleManager>();
  holder->facebook = services->AddComponent<AnalyticsModule::FacebookController>();
  holder->facebook->share = services->AddComponent<SocialShare>();
  FacebookShare facebook;
  InstagramShare instagram;
  facebook.Construct(nullptr, &hub);
  instagram.Construct(nullptr, &hub);
  ButtonsOnClickController shareClicks;
  shareClicks.Construct(&s, nullptr, nullptr, nullptr, &instagram, &facebook);
  std::vector<HeroType> unlocked;
  // The lambda keeps a reference to a local vector and is not removed, so no unlock may be raised
  // on the hub once the test body has ended.
  hub.OnUnlockHeroEvent().Add([&unlocked](HeroType hero) { unlocked.push_back(hero); });

  // Two setups in a row with different heroes: the second must leave the first button's hero in
  // place, or both clicks would unlock the same one.
  shareClicks.Setup(HeroBuyingType::Facebook, HeroType::Witcher);
  shareClicks.Setup(HeroBuyingType::Instagramm, HeroType::Deadpool);
  s.facebook->onClick.Invoke();
  s.instagramm->onClick.Invoke();
  // The order is that of the clicks, Facebook before Instagram.
  EXPECT_EQ(unlocked, (std::vector<HeroType>{HeroType::Witcher, HeroType::Deadpool}));
  EXPECT_EQ(engine::Links::Opened().size(), 2u);
  engine::Links::SetHeadless(false);
  engine::Links::ClearOpened();
}

}  // namespace
}  // namespace Brawler

// The starter and master packs on objects built in code: the lifetime from the first show (across a
// restart, a clock set back, a time up at start), the countdown, forcing, the banner's texts from the
// data asset, the grants through the store (heroes not owned yet, premium days, the selection), and
// the profile's pack fields written back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>

#include "FoundationTest.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimeSpan.h"
#include "platform/services/SimulatedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/PackScreens.h"
#include "services/StoreService.h"

namespace Brawler::test {
namespace {

using Offers::MasterPack;
using Offers::Pack;
using Offers::PackTransition;
using Offers::PackType;
using Offers::StarterPack;

// Makes a button with an image on an object of its own and leaves that object switched off, so a
// test that later finds it active knows the pack itself showed it.
engine::Button* MakeButton(const std::string& name) {
  auto* rect = engine::RectTransform::Create(name);
  rect->gameObject()->AddComponent<engine::UiImage>();
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  rect->gameObject()->SetActive(false);
  return button;
}

engine::Text* MakeText(const std::string& name) {
  return engine::GameObject::Create(name)->AddComponent<engine::Text>();
}

// Each test builds its packs with MakePacks, writes the profile state it needs, and only then
// calls StartPacks. The fixture hooks itself into static places (the internet check, the store
// override, the purchase event), which TearDown must undo before the fixture's members die.
class PackTest : public FoundationTest {
 protected:
  void SetUp() override {
    // Reads the member at every call, so a test can drop the connection midway by setting `online`
    // to false.
    Server::Time::TimeManager::hasInet = [this] { return online; };
    profile = PlayerGlobalSettings::CreateInstance();
    profile->customMenu = 5;
    profile->points = 0;
    profile->souls = 0;
    save = SaveFile::Instance();
    // With one hero owned, any other hero found unlocked later must have come from a grant.
    save->heroSaveSettings.unlockedHeroes = {HeroType::Man};
    save->heroSaveSettings.selectedHero = HeroType::Man;

    engine::StoreSettings settings;
    settings.panel = false;
    // Settle must run longer than this delay, or a purchase would still be pending when the test
    // checks it.
    settings.delaySeconds = 0.1f;
    for (const char* id : {Offers::PackProducts::Starter, Offers::PackProducts::Master}) {
      engine::StoreProduct product;
      product.id = id;
      product.payout = 1;
      product.price = "$1.99";
      settings.products.push_back(product);
    }
    store.SetSettings(settings);
    // The service must not keep using this store after the test, because the store is a member of
    // the fixture; TearDown therefore clears the override and resets the service again.
    StoreService::storeOverride = &store;
    StoreService::Instance().Reset();
    // The event fires when a pack is bought and also when its lifetime ends, so tests set `raised`
    // to 0 just before the step they count. The id is kept for TearDown, since the listener
    // captures this fixture.
    bought = Pack::onBuyPack.Add([this] { ++raised; });
  }
  void TearDown() override {
    Pack::onBuyPack.Remove(bought);
    StoreService::storeOverride = nullptr;
    StoreService::Instance().Reset();
    Server::Time::TimeManager::hasInet = nullptr;
  }

  /// A pack with its teaser, banner and texts, its contents as the data asset holds them.
  template <class P>
  P* MakePack(const std::string& name) {
    // The pack's object stays inactive while its fields are filled in; StartPacks switches it on.
    // Whatever a test writes to the profile in between is therefore in place when the pack starts.
    auto* object = engine::GameObject::Create(name);
    object->SetActive(false);
    P* pack = object->AddComponent<P>();
    pack->assets = "";
    // Counted in hours: a pack first shown 2 h 59 min ago is still on offer, one shown 3 h 1 min
    // ago is not.
    pack->asset.lifeTime = 3;
    pack->panel = engine::GameObject::Create(name + "Panel");
    pack->panel->SetActive(false);
    pack->packButton = MakeButton(name + "Button");
    pack->buyButton = MakeButton(name + "Buy");
    pack->banner = engine::GameObject::Create(name + "Banner");
    pack->banner->SetActive(false);
    pack->timerText = MakeText(name + "Timer");
    pack->coinsText = MakeText(name + "Coins");
    pack->soulsText = MakeText(name + "Souls");
    pack->premiumText = MakeText(name + "Premium");
    return pack;
  }
  void MakePacks() {
    starter = MakePack<StarterPack>("Starter");
    // In order: souls, coins, premium days, hero. The purchase test expects these same numbers in
    // the profile.
    starter->reward = {200, 3000, 3, HeroType::Deadpool};
    master = MakePack<MasterPack>("Master");
    master->reward.SoulsToBuy = 500;
    master->reward.CoinsToBuy = 10000;
    master->reward.premiumDays = 7;
    master->reward.heroes = {HeroType::Witcher, HeroType::WonderWoman, HeroType::Kitana};
    auto* object = engine::GameObject::Create("Packs");
    transition = object->AddComponent<PackTransition>();
    transition->starter = starter;
    transition->master = master;
  }
  // Kept apart from MakePacks so that the profile can be set first. The frame lets the packs start
  // and work out from the profile whether they are on offer.
  void StartPacks() {
    starter->gameObject()->SetActive(true);
    master->gameObject()->SetActive(true);
    engine.Frame(0.02f);
  }
  void Run(float seconds) {
    // Steps of a quarter second: Run(2) makes 8 frames, and a length between steps is rounded up,
    // so Run(0.6f) makes 3. The small margin keeps a rounding error in `seconds` from adding a
    // frame.
    for (float t = 0; t < seconds - 1e-4f; t += 0.25f) engine.Frame(0.25f);
  }
  // Hands a finished purchase straight to the store service, past the store and the pack's button,
  // and keeps the answer in `last`. Each call gets a new transaction id ("X1", "X2"), so a refusal
  // cannot come from a repeated id. The product must be one that SetUp listed, as the pointer is
  // dereferenced unchecked.
  void Complete(const char* id) {
    last = StoreService::Instance().OnCompleted({"X" + std::to_string(++transactions), *store.Product(id)},
                                                AnalyticsController::PurchaseOrigin::OFFER);
  }
  /// The store's purchase runs its course (no panel: its scripted outcome after its delay).
  void Settle() {
    // Ten steps of 0.05 s make 0.5 s, well past the store's 0.1 s delay. In each step the store
    // moves on first, then the queue delivers what it posted, then a frame lets the screens react.
    for (int i = 0; i < 10; ++i) {
      store.Tick(0.05f);
      queue.Drain();
      engine.Frame(0.05f);
    }
  }
  bool Unlocked(HeroType hero) const {
    const auto& list = save->heroSaveSettings.unlockedHeroes;
    // Exactly one entry, not at least one: a hero granted again while already owned would fail
    // here too.
    return std::count(list.begin(), list.end(), hero) == 1;
  }

  bool online = true;
  PlayerGlobalSettings* profile = nullptr;
  SaveFile* save = nullptr;
  StarterPack* starter = nullptr;
  MasterPack* master = nullptr;
  PackTransition* transition = nullptr;
  // Must be declared before the store, which is built on it: members are constructed in this order
  // and destroyed in reverse.
  engine::ServiceEventQueue queue;
  engine::SimulatedStore store{queue};
  int transactions = 0;
  // Counts the purchases made through the store, to tell the id it gave the latest one;
  // `transactions` numbers the ones that Complete makes up.
  int purchases = 0;
  bool last = false;
  int raised = 0;
  engine::Event<>::Id bought = 0;
};

TEST_F(PackTest, APackIsOnOfferFromItsFirstShowForItsLifetimeAlsoAfterARestart) {
  // Each row: what the profile holds at start (hours since the first show, or never shown), and
  // whether the pack is on offer then.
  struct Case {
    const char* what;
    bool shown;
    double hoursAgo;
    bool purchased;
    bool offered;
  } cases[] = {{"never shown", false, 0, false, false},
               {"shown a moment ago", true, 0.001, false, true},
               {"shown 2 h 59 min ago", true, 2 + 59 / 60.0, false, true},
               {"shown 3 h 1 min ago", true, 3 + 1 / 60.0, false, false},
               {"shown a day ago", true, 24, false, false},
               {"bought an hour ago", true, 1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakePacks();
    profile->isStarterShowed = c.shown;
    profile->isStarterPurchased = c.purchased;
    // Written for the never-shown row as well. Its start is then the present moment, yet the pack
    // must not be on offer, so the shown flag decides and not the date alone.
    profile->StarterPackStart = engine::DateTime::UtcNow().AddHours(-c.hoursAgo);
    StartPacks();
    EXPECT_EQ(transition->IsStarter(), c.offered);
    EXPECT_FALSE(transition->IsMaster());
    EXPECT_EQ(transition->IsAnyPackAvailable(), c.offered);
    // All rows share one fixture, so each one removes its objects and runs a frame before the next
    // builds new ones.
    engine::Object::Destroy(starter->gameObject());
    engine::Object::Destroy(master->gameObject());
    engine::Object::Destroy(transition->gameObject());
    engine.Frame(0.02f);
  }
}

TEST_F(PackTest, AClockSetBackBeforeThePackStartMakesTheStartNowSoThePackLivesNoLonger) {
  MakePacks();
  profile->isMasterShowed = true;
  const engine::DateTime future = engine::DateTime::UtcNow().AddDays(30);
  profile->MasterPackStart = future;
  // Taken before the packs start, so the mended start can be pinned between this moment and the
  // false future date.
  const engine::DateTime before = engine::DateTime::UtcNow();
  StartPacks();
  EXPECT_LT(profile->MasterPackStart, future);
  EXPECT_GE(profile->MasterPackStart, before);
  EXPECT_TRUE(transition->IsMaster());
  transition->ShowMaster();
  engine.Frame(0.02f);
  // The last digit of the seconds is left out, because a little time passes between the start and
  // this check: 02:59:50 to 02:59:59 all pass.
  EXPECT_EQ(master->timerText->text().substr(0, 7), "02:59:5");
  // Saved: a restart reads the mended start.
  PlayerGlobalSettings::DestroyInstance();
  engine.Frame(0.02f);
  // The old `profile` pointer is no longer valid after the instance was destroyed, so the check
  // reads the newly created one.
  EXPECT_LT(PlayerGlobalSettings::CreateInstance()->MasterPackStart, future);
}

TEST_F(PackTest, TheButtonCountsTheLifetimeDownAndTheEndHidesThePackOnceAndClearsItsOffer) {
  MakePacks();
  StartPacks();
  // The first show starts the lifetime: the first second is gone as the button shows.
  starter->ShowButton();
  ASSERT_TRUE(profile->isStarterShowed);
  engine.Frame(0.02f);
  EXPECT_TRUE(starter->panel->activeSelf());
  EXPECT_TRUE(starter->packButton->gameObject()->activeSelf());
  EXPECT_EQ(starter->timerText->text(), "02:59:59");
  // Two seconds in eight frames take the text from 02:59:59 to 02:59:57.
  Run(2);
  EXPECT_EQ(starter->timerText->text(), "02:59:57");

  // Two seconds before the end of the lifetime, then past it.
  profile->StarterPackStart = engine::DateTime::UtcNow().AddHours(-3).AddSeconds(2);
  raised = 0;
  transition->ShowStarter();
  // One of the two remaining seconds passes and the pack is still on offer; the next 2.5 s carry
  // it past the end.
  Run(1);
  EXPECT_TRUE(transition->IsStarter());
  Run(2.5f);
  EXPECT_FALSE(starter->isWaiting);
  EXPECT_FALSE(transition->IsStarter());
  EXPECT_FALSE(starter->panel->activeSelf());
  EXPECT_FALSE(starter->packButton->gameObject()->activeSelf());
  EXPECT_EQ(raised, 1);
  // The countdown must have stopped for good: three more seconds may not raise the event a second
  // time.
  Run(3);
  EXPECT_EQ(raised, 1);
}

TEST_F(PackTest, APackWhoseTimeIsUpWhenItsButtonShowsEndsAtOnceAndIsNoLongerOffered) {
  MakePacks();
  profile->isStarterShowed = true;
  // 2.99 of 3 hours leaves about 36 seconds, enough for the pack to start as still on offer.
  profile->StarterPackStart = engine::DateTime::UtcNow().AddHours(-2.99);
  StartPacks();
  ASSERT_TRUE(transition->IsStarter());
  // The lifetime ran out while the menu stood open.
  profile->StarterPackStart = engine::DateTime::UtcNow().AddHours(-4);
  // The start date moved after the pack had started, so this passes only if showing the button
  // works out the remaining time anew from the profile.
  starter->ShowButton();
  engine.Frame(0.02f);
  EXPECT_FALSE(starter->isWaiting);
  EXPECT_FALSE(transition->IsStarter());
  EXPECT_FALSE(starter->packButton->gameObject()->activeSelf());
  EXPECT_EQ(raised, 1);
}

TEST_F(PackTest, ForcingStartsALifetimeOnceAndOpensTheBannerWithTheAssetsContents) {
  MakePacks();
  StartPacks();
  // Not forced with SaveTime: the first show is recorded, no countdown runs.
  transition->ShowMasterBanner(false);
  EXPECT_TRUE(profile->isMasterShowed);
  // Being recorded as shown is not enough to be on offer; that also takes a running countdown.
  EXPECT_FALSE(transition->IsMaster());
  const engine::DateTime first = profile->MasterPackStart;
  // Forced with SaveTime: the countdown runs from the recorded start, which stays.
  Run(0.5f);
  transition->ShowMasterBanner(true);
  EXPECT_TRUE(transition->IsMaster());
  EXPECT_EQ(profile->MasterPackStart, first);
  // Forcing a pack on offer changes nothing.
  transition->ShowMasterBanner(true);
  EXPECT_EQ(profile->MasterPackStart, first);

  // A forced pack whose time is up records nothing new and starts no countdown.
  profile->isStarterShowed = true;
  const engine::DateTime old = engine::DateTime::UtcNow().AddHours(-5);
  profile->StarterPackStart = old;
  transition->ShowStarterBanner(true);
  // The date must stay as it is: a fresh one would give an expired pack another lifetime.
  EXPECT_EQ(profile->StarterPackStart, old);
  EXPECT_FALSE(transition->IsStarter());
  transition->ShowStarterBanner();
  EXPECT_FALSE(starter->BannerShown());

  // The banner's lines come from the pack's contents.
  master->OpenBunner();
  EXPECT_TRUE(master->BannerShown());
  // Compares the number up to its line break and leaves the wording after it open. Thousands are
  // set apart by a space.
  EXPECT_EQ(master->coinsText->text().substr(0, 7), "10 000\n");
  EXPECT_EQ(master->soulsText->text().substr(0, 4), "500\n");
  EXPECT_EQ(master->premiumText->text().substr(0, 3), "+7 ");
  // The texts are filled in at each opening, so changed contents show once the banner is opened
  // again.
  master->reward.CoinsToBuy = 12345;
  master->OpenBunner();
  EXPECT_EQ(master->coinsText->text().substr(0, 7), "12 345\n");
  master->Close();
  EXPECT_FALSE(master->BannerShown());
}

TEST_F(PackTest, ABoughtPackGrantsItsContentsOnceAndIsNeverOfferedAgain) {
  // Each row: the pack bought, the heroes owned before, and what the main save holds after.
  struct Case {
    const char* what;
    PackType type;
    std::vector<HeroType> ownedBefore;
    HeroType selectedAfter;
    int souls, coins, premiumDays;
  } cases[] = {
      {"the starter pack selects its hero", PackType::Starter, {HeroType::Man}, HeroType::Deadpool, 200, 3000, 3},
      {"the starter pack's hero owned already",
       PackType::Starter,
       {HeroType::Man, HeroType::Deadpool},
       HeroType::Deadpool,
       200,
       3000,
       3},
      {"the master pack keeps the selection", PackType::Master, {HeroType::Man}, HeroType::Man, 500, 10000, 7},
      {"one of the master pack's heroes owned already",
       PackType::Master,
       {HeroType::Man, HeroType::WonderWoman},
       HeroType::Man,
       500,
       10000,
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakePacks();
    profile->souls = 0;
    profile->points = 0;
    profile->premium = false;
    profile->isStarterPurchased = profile->isMasterPurchased = false;
    // The rows share one profile and one save, so everything the previous purchase granted or
    // recorded is put back before the packs start.
    profile->isStarterShowed = profile->isMasterShowed = false;
    save->heroSaveSettings.unlockedHeroes = c.ownedBefore;
    save->heroSaveSettings.selectedHero = HeroType::Man;
    StartPacks();
    Pack* pack = c.type == PackType::Starter ? static_cast<Pack*>(starter) : master;
    (c.type == PackType::Starter ? transition->ShowStarterBanner(true) : transition->ShowMasterBanner(true));
    pack->ShowButton();
    pack->OpenBunner();
    ASSERT_TRUE(pack->BannerShown());
    // Local time, unlike the packs' UTC start dates, because the end of the premium time is
    // measured against it. The tolerance of 0.01 days below is about 14 minutes.
    const engine::DateTime before = engine::DateTime::Now();
    raised = 0;

    pack->buyButton->onClick.Invoke();
    Settle();
    // The same store serves every row, so its transaction numbers run on: T1 for the first row, T2
    // for the second.
    ASSERT_TRUE(store.IsConfirmed("T" + std::to_string(++purchases)));
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(profile->souls, c.souls);
    EXPECT_EQ(profile->points, c.coins);
    EXPECT_TRUE(profile->premium);
    EXPECT_NEAR((profile->premiumTime - before).TotalDays(), c.premiumDays, 0.01);
    EXPECT_EQ(save->heroSaveSettings.selectedHero, c.selectedAfter);
    for (HeroType hero : pack->Heroes()) EXPECT_TRUE(Unlocked(hero)) << EnumName(hero);
    // Heroes owned before must still be there, and only once. In the last row WonderWoman is both
    // owned and part of the pack, and may not be listed twice.
    for (HeroType hero : c.ownedBefore) EXPECT_TRUE(Unlocked(hero)) << EnumName(hero);
    EXPECT_FALSE(pack->BannerShown());
    EXPECT_FALSE(pack->packButton->gameObject()->activeSelf());
    EXPECT_FALSE(pack->IsPackAvalable());
    // The banner cannot buy it again, and a second completion grants nothing.
    pack->OpenBunner();
    EXPECT_FALSE(pack->BannerShown());
    // This completion carries a new transaction id, so it has to be refused because the pack is
    // already bought.
    Complete(Offers::PackProducts::Of(c.type));
    EXPECT_FALSE(last);
    EXPECT_EQ(profile->souls, c.souls);
    engine::Object::Destroy(starter->gameObject());
    engine::Object::Destroy(master->gameObject());
    engine::Object::Destroy(transition->gameObject());
    engine.Frame(0.02f);
  }
}

TEST_F(PackTest, AGrantWithoutItsScreenStillReachesTheProfileAndWithoutInternetThePackHides) {
  // The data asset is what the game ships.
  const Offers::PackAssets shipped = Offers::PackAssets::Load();
  ASSERT_GT(shipped.time.lifeTime, 0);
  ASSERT_NE(shipped.starter.Hero(), HeroType::None);
  ASSERT_FALSE(shipped.master.Heros().empty());
  // No pack object exists yet at this point, so the grant can only reach the profile through what
  // is bound here.
  Offers::BindPackGrants();
  Complete(Offers::PackProducts::Starter);
  ASSERT_TRUE(last);
  EXPECT_EQ(profile->souls, shipped.starter.Souls());
  EXPECT_EQ(profile->points, shipped.starter.Coins());
  EXPECT_TRUE(profile->isStarterPurchased);
  EXPECT_TRUE(Unlocked(shipped.starter.Hero()));
  EXPECT_EQ(save->heroSaveSettings.selectedHero, shipped.starter.Hero());

  MakePacks();
  profile->isMasterShowed = true;
  profile->MasterPackStart = engine::DateTime::UtcNow();
  StartPacks();
  transition->ShowMaster();
  master->OpenBunner();
  // The connection drops after the banner opened, so it is the press on the buy button that meets
  // the missing internet. Settle then gives a purchase time to complete, to show that none does.
  online = false;
  master->buyButton->onClick.Invoke();
  Settle();
  EXPECT_FALSE(profile->isMasterPurchased);
  EXPECT_FALSE(master->BannerShown());
  EXPECT_FALSE(master->panel->activeSelf());
}

TEST_F(PackTest, ThePacksFieldsOfTheProfileAreWrittenBackByteForByte) {
  // The odd number of ticks gives the date a fraction of a second. Ticks are compared after
  // reading back, so a date rounded to whole seconds in the file would fail.
  const engine::DateTime start(engine::DateTime::UtcNow().Ticks() + 1234567, engine::DateTimeKind::Utc);
  profile->StarterPackStart = start;
  profile->MasterPackStart = start.AddHours(-1);
  profile->firstPlay = start.AddDays(-4);
  profile->isStarterShowed = profile->isMasterShowed = true;
  profile->isStarterPurchased = true;
  profile->firstPlayDateSaved = true;
  profile->ShowMasterBannerFirstTimeOnGO = true;
  profile->winCountForStarterPack = 7;
  profile->firstOfferShown = true;
  ASSERT_TRUE(profile->SaveToDefaultPath());
  const std::string path = folder / "Save/PlayerGlobalSettings";
  // The file is stored encrypted, so the two saves are compared by their decrypted text.
  const std::string first = MD5Cryptography().Decrypting(ReadBytes(path));

  // From here on `profile` must not be used; `again` is read back from the file.
  PlayerGlobalSettings::DestroyInstance();
  engine.Frame(0.02f);
  PlayerGlobalSettings* again = PlayerGlobalSettings::CreateInstance();
  EXPECT_EQ(again->StarterPackStart.Ticks(), start.Ticks());
  EXPECT_EQ(again->firstPlay.Ticks(), start.AddDays(-4).Ticks());
  ASSERT_TRUE(again->SaveToDefaultPath());
  // Saving what was just read, with nothing changed, must give the same text. This also covers the
  // fields not checked one by one, such as MasterPackStart.
  EXPECT_EQ(MD5Cryptography().Decrypting(ReadBytes(path)), first);
  const auto json = nlohmann::ordered_json::parse(first);
  EXPECT_TRUE(json["isStarterShowed"].get<bool>());
  EXPECT_EQ(json["winCountForStarterPack"].get<int>(), 7);
}

}  // namespace
}  // namespace Brawler::test

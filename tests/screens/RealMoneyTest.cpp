// The real-money screens' grants and gates: soul packs by payout (through the profile without a
// counter), the packs named for no-ads and premium granting them too, the no-ads purchase closing
// its banner for good, premium extended from its end, the shop shut during the guided menu, and the
// mini bank bought through the store.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/SimulatedStore.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/RealMoneyScreens.h"
#include "services/StoreService.h"

namespace Brawler::test {
namespace {

// Builds one catalogue entry. The payout is a double so that a test can give a fractional amount
// and see how the grant cuts it.
engine::StoreProduct Product(const std::string& id, double payout) {
  engine::StoreProduct product;
  product.id = id;
  product.payout = payout;
  product.price = "$1";
  return product;
}

// Puts a simulated store behind the shared StoreService and binds the real-money grants to it.
// Tests buy in one of two ways: Complete hands a finished transaction straight to the service,
// while the mini bank test presses a button and lets the store deliver through its queue.
class RealMoneyTest : public FoundationTest {
 protected:
  void SetUp() override {
    // A static hook that outlasts the test, so TearDown clears it.
    Server::Time::TimeManager::hasInet = [] { return true; };
    profile = PlayerGlobalSettings::CreateInstance();
    profile->customMenu = 5;
    profile->souls = 0;
    engine::StoreSettings settings;
    settings.panel = false;
    settings.delaySeconds = 0.1f;
    for (const char* id : {StoreProducts::Souls105, StoreProducts::Souls630, StoreProducts::Souls1365NoAds,
                           StoreProducts::Souls2940NoAdsWeek, StoreProducts::Souls7875NoAdsMonth, StoreProducts::NoAds})
      settings.products.push_back(Product(id, id == std::string(StoreProducts::NoAds) ? 1 : 630.9));
    store.SetSettings(settings);
    StoreService::storeOverride = &store;
    StoreService::Instance().Reset();
    BindRealMoneyGrants();
  }
  void TearDown() override {
    // The static override points at a member of this fixture, so it must be cleared before the
    // fixture is destroyed.
    StoreService::storeOverride = nullptr;
    StoreService::Instance().Reset();
    Server::Time::TimeManager::hasInet = nullptr;
  }
  // Skips the store's delay and queue. The id must be one registered in SetUp, since the product
  // lookup is dereferenced. Counting up gives each call a new transaction id: T1, T2 and so on.
  void Complete(const std::string& id) {
    ASSERT_TRUE(StoreService::Instance().OnCompleted({"T" + std::to_string(++transactions), *store.Product(id)},
                                                     AnalyticsController::PurchaseOrigin::IAP));
  }
  PlayerGlobalSettings* profile = nullptr;
  // Declared before the store, which is built on it and so must be destroyed first.
  engine::ServiceEventQueue queue;
  engine::SimulatedStore store{queue};
  int transactions = 0;
};

TEST_F(RealMoneyTest, EachPackPaysItsPayoutAndThePacksNamedForNoAdsAndPremiumGrantThem) {
  struct Case {
    const char* id;
    bool noAds;
    int premiumDays;
  } cases[] = {{StoreProducts::Souls105, false, 0},
               {StoreProducts::Souls630, false, 0},
               {StoreProducts::Souls1365NoAds, true, 0},
               {StoreProducts::Souls2940NoAdsWeek, true, 7},
               {StoreProducts::Souls7875NoAdsMonth, true, 30}};
  for (const Case& c : cases) {
    // Clearing these lets each pack be judged alone. premiumTime is left as it was, yet the month
    // pack must still give 30 days and not 37, because premium is off when it is bought.
    profile->souls = 0;
    profile->noAds = false;
    profile->premium = false;
    int raised = 0;
    const auto id = NoAdsBanner::onBuyNoAds.Add([&] { ++raised; });
    const engine::DateTime before = engine::DateTime::Now();
    Complete(c.id);
    // The listener holds a reference to this pass's counter, so it must go before the pass ends.
    NoAdsBanner::onBuyNoAds.Remove(id);
    EXPECT_EQ(profile->souls, 630) << c.id;  // the payout cut to a whole number
    EXPECT_EQ(profile->noAds, c.noAds) << c.id;
    EXPECT_EQ(raised, c.noAds ? 1 : 0) << c.id;
    EXPECT_EQ(profile->premium, c.premiumDays > 0) << c.id;
    if (c.premiumDays > 0) {
      const double days = (profile->premiumTime - before).TotalDays();
      EXPECT_NEAR(days, c.premiumDays, 0.01) << c.id;
    }
  }
  // A running premium is extended from its end.
  const engine::DateTime end = profile->premiumTime;
  // The month pack's end is about 30 days away, so the week must move it to about 37. Comparing
  // end with end leaves the clock out, hence the much tighter tolerance.
  Complete(StoreProducts::Souls2940NoAdsWeek);
  EXPECT_NEAR((profile->premiumTime - end).TotalDays(), 7, 1e-6);
}

TEST_F(RealMoneyTest, TheNoAdsPurchaseClosesItsBannerForGood) {
  auto* object = engine::GameObject::Create("NoAdsBanner");
  // Kept inactive until the button is assigned, so the banner wakes with its field filled.
  object->SetActive(false);
  auto* banner = object->AddComponent<NoAdsBanner>();
  auto* buttonRect = engine::RectTransform::Create("Buy");
  banner->NoAds = buttonRect->gameObject()->AddComponent<engine::Button>();
  object->SetActive(true);
  EXPECT_TRUE(banner->NoAds->interactable());
  Complete(StoreProducts::NoAds);
  EXPECT_TRUE(profile->noAds);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(banner->NoAds->interactable());
  object->SetActive(true);  // opened again, it cannot sell twice
  EXPECT_FALSE(banner->NoAds->interactable());
}

TEST_F(RealMoneyTest, TheShopStaysShutDuringTheGuidedMenu) {
  auto* panel = engine::RectTransform::Create("Shop");
  panel->setSizeDelta({1100, 420});
  auto* object = engine::GameObject::Create("ShopHost");
  auto* shop = object->AddComponent<RealMoneyShop>();
  shop->panelS = panel->gameObject()->AddComponent<engine::AnimatedLayout>();
  engine.Frame(0.02f);
  ASSERT_FALSE(shop->IsOpen());
  // The same shop refuses at 4 and opens at 5, so the refusal comes from the guide step and not
  // from the setup.
  profile->customMenu = 4;
  shop->OpenShop();
  EXPECT_FALSE(shop->IsOpen());
  profile->customMenu = 5;
  shop->OpenShop();
  EXPECT_TRUE(shop->IsOpen());
  shop->CloseShop();
  // 0.6 seconds of frames for the panel to finish closing.
  for (int i = 0; i < 30; ++i) engine.Frame(0.02f);
  EXPECT_FALSE(shop->IsOpen());
}

TEST_F(RealMoneyTest, TheMiniBankBuysThroughTheStoreAndPaysItsSouls) {
  auto* object = engine::GameObject::Create("MiniBank");
  object->SetActive(false);
  auto* bank = object->AddComponent<MiniBank>();
  auto* banner = engine::RectTransform::Create("Banner", object->transform());
  bank->banner = banner->gameObject()->AddComponent<engine::AnimatedLayout>();
  bank->moreButton = engine::RectTransform::Create("More", banner)->gameObject()->AddComponent<engine::Button>();
  object->SetActive(true);
  ASSERT_EQ(ProgressionLinks::miniBank, bank);
  bank->OpenBanner();
  EXPECT_TRUE(bank->IsOpen());
  bank->moreButton->onClick.Invoke();
  // Ten steps of 0.05 seconds outlast the store's 0.1 second delay. Each step advances the store,
  // delivers its queued events, then runs a frame.
  for (int i = 0; i < 10; ++i) {
    store.Tick(0.05f);
    queue.Drain();
    engine.Frame(0.05f);
  }
  EXPECT_EQ(profile->souls, 630);
  // This T1 is the store's own transaction id; Complete is not used here.
  EXPECT_TRUE(store.IsConfirmed("T1"));
  for (int i = 0; i < 20; ++i) engine.Frame(0.05f);
  EXPECT_FALSE(bank->IsOpen());  // closed once granted
  engine::Object::Destroy(object);
  // Destruction takes effect during a frame, so one runs before the link is checked.
  engine.Frame(0.05f);
  EXPECT_EQ(ProgressionLinks::miniBank, nullptr);
}

}  // namespace
}  // namespace Brawler::test

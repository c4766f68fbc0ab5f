// The simulated store and the game's side of it: each scripted outcome (completed, cancelled,
// failed, pending then completed) through the event queue, the panel's buy and cancel, refused
// purchases, the ledger, and the checks before a grant (unknown products, odd payouts, a second
// completion, a grant that did not save).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FoundationTest.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/SimulatedStore.h"
#include "services/StoreService.h"

namespace Brawler {
namespace {

// The price is the same for each product, since the tests vary only the payout and the outcomes.
engine::StoreProduct MakeProduct(const std::string& id, double payout, std::vector<std::string> outcomes = {}) {
  engine::StoreProduct product;
  product.id = id;
  product.payout = payout;
  product.price = "$0.99";
  product.localizedPrice = 0.99;
  product.outcomeSequence = std::move(outcomes);
  return product;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::StoreSettings settings;
    settings.delaySeconds = 1.0f;
    settings.pendingSeconds = 2.0f;
    settings.panel = false;
    // Each purchase takes the next outcome of this list, so four purchases in a row go through all
    // of them.
    settings.products = {MakeProduct("souls_630", 630, {"completed", "cancelled", "failed", "pending"})};
    store.SetSettings(settings);
    ledger = std::make_shared<engine::MemoryAnalyticsSink>();
    store.SetLedgerSink(ledger);
  }
  /// Advances the store's clock and hands its results over, as the services module does.
  void Run(float seconds) {
    // The small tolerance absorbs the rounding that builds up when 0.1 is added repeatedly.
    // Run(0.8f) is meant to make eight ticks, and without the tolerance a sum just below 0.8 would
    // add a ninth.
    for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
      store.Tick(0.1f);
      // Results wait in the queue until it is drained, so ticking the store alone would call no
      // callback.
      queue.Drain();
    }
  }
  // The callbacks keep a reference to the log, so it must outlive the purchase they are given to.
  engine::SimulatedStore::Callbacks Record(std::vector<std::string>& log) {
    engine::SimulatedStore::Callbacks c;
    c.completed = [&log](const engine::StorePurchase& p) { log.push_back("completed " + p.product.id); };
    c.cancelled = [&log] { log.push_back("cancelled"); };
    c.failed = [&log](const std::string& m) { log.push_back("failed: " + m); };
    c.pending = [&log] { log.push_back("pending"); };
    return c;
  }
  engine::ServiceEventQueue queue;
  // Built on the queue, which is therefore declared first and destroyed last.
  engine::SimulatedStore store{queue};
  std::shared_ptr<engine::MemoryAnalyticsSink> ledger;
};

TEST_F(StoreTest, EachScriptedOutcomeArrivesThroughTheQueueAfterTheDelay) {
  const std::vector<std::vector<std::string>> expected = {
      {"completed souls_630"}, {"cancelled"}, {"failed: the purchase failed"}, {"pending", "completed souls_630"}};
  for (const auto& want : expected) {
    std::vector<std::string> log;
    store.Purchase("souls_630", Record(log));
    queue.Drain();
    EXPECT_TRUE(log.empty());  // nothing inside the call, nothing before the delay
    Run(0.8f);
    EXPECT_TRUE(log.empty());
    // With the 0.8 s before, this makes 3.8 s, enough for the longest script: 1 s of delay and
    // then 2 s pending.
    Run(3.0f);
    EXPECT_EQ(log, want);
    EXPECT_FALSE(store.IsPurchasing());
  }
  // Counts purchases of every outcome, including the cancelled and the failed one.
  EXPECT_EQ(store.purchases("souls_630"), 4);
}

TEST_F(StoreTest, ThePanelsButtonsBuyOrCancelAtOnce) {
  std::vector<std::string> log;
  store.Purchase("souls_630", Record(log));
  // The script says "completed" for this first purchase, so the logged cancellation comes from the
  // button. No time is run either, so neither button waits for the delay.
  store.Cancel();
  queue.Drain();
  EXPECT_EQ(log, std::vector<std::string>{"cancelled"});
  log.clear();
  store.SetSettings(store.settings());  // the scripted sequence starts again
  store.Purchase("souls_630", Record(log));
  store.Buy();
  queue.Drain();
  EXPECT_EQ(log, std::vector<std::string>{"completed souls_630"});
}

TEST_F(StoreTest, AnUnknownProductOrASecondOpenPurchaseIsRefusedAndConfirmationsHappenOnce) {
  std::vector<std::string> log;
  store.Purchase("gold_bars", Record(log));
  store.Purchase("souls_630", Record(log));
  store.Purchase("souls_630", Record(log));
  Run(1.5f);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "failed: no product \"gold_bars\"");
  // This is the third call's refusal. It arrives before the second call's completion, which has to
  // wait out the delay.
  EXPECT_EQ(log[1], "failed: a purchase is open already");
  EXPECT_EQ(log[2], "completed souls_630");
  // The refused request for "gold_bars" used up no number: the first purchase that really opened
  // is T1.
  EXPECT_TRUE(store.Confirm("T1"));
  EXPECT_FALSE(store.Confirm("T1"));
  EXPECT_FALSE(store.Confirm("T99"));
  std::vector<std::string> events;
  for (const auto& line : ledger->events) events.push_back(line["event"].get<std::string>());
  // The second Confirm of T1 and the one for T99 leave no line behind, so "confirmed" stands here
  // once.
  EXPECT_EQ(events, (std::vector<std::string>{"refused", "purchase", "refused", "completed", "confirmed"}));
  EXPECT_EQ(ledger->events[1]["product"], "souls_630");
  EXPECT_EQ(ledger->events[1]["price"], "$0.99");
}

class StoreServiceTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    engine::StoreSettings settings;
    settings.panel = false;
    settings.delaySeconds = 0.1f;
    // The ids come from the position, p0 to p6, and match the order of the expected results in the
    // payout test below.
    for (double payout : {630.0, 0.0, -5.0, std::nan(""), std::numeric_limits<double>::infinity(), 2e6, 999'999.0})
      settings.products.push_back(MakeProduct("p" + std::to_string(settings.products.size()), payout));
    store.SetSettings(settings);
    // The service is shared by the whole program while this store belongs to one test, so TearDown
    // must clear the pointer before the store is destroyed.
    StoreService::storeOverride = &store;
    service.Reset();
  }
  void TearDown() override {
    StoreService::storeOverride = nullptr;
    service.Reset();
  }
  engine::ServiceEventQueue queue;
  engine::SimulatedStore store{queue};
  StoreService& service = StoreService::Instance();
};

TEST_F(StoreServiceTest, OnlyAPositiveFinitePayoutUnderTheCapIsGranted) {
  // In order: 630, 0, -5, NaN, infinity, 2,000,000 and 999,999. The last two show that the cap
  // lies above 999,999 and that 2,000,000 is already too much.
  const bool expected[] = {true, false, false, false, false, false, true};
  for (size_t i = 0; i < std::size(expected); ++i) {
    const std::string id = "p" + std::to_string(i);
    int grants = 0;
    // The comma expression counts the call and then returns true, which tells the service that the
    // grant was saved.
    service.BindGrant(id, [&](const engine::StoreProduct&) { return ++grants, true; });
    const engine::StorePurchase purchase{"T" + id, *store.Product(id)};
    EXPECT_EQ(service.OnCompleted(purchase, AnalyticsController::PurchaseOrigin::IAP), expected[i]) << id;
    // A refused payout must not even reach the handler, so its count stays 0.
    EXPECT_EQ(grants, expected[i] ? 1 : 0) << id;
  }
}

TEST_F(StoreServiceTest, ASecondCompletionAnUnknownProductOrAnUnsavedGrantGrantsNothingTwice) {
  int grants = 0;
  bool saves = false;
  service.BindGrant("p0", [&](const engine::StoreProduct& product) {
    grants += static_cast<int>(product.payout);
    return saves;
  });
  engine::StorePurchase purchase{"T1", *store.Product("p0")};
  // The handler runs and adds 630, but its false keeps T1 from counting as done, so the same
  // purchase may be tried again.
  EXPECT_FALSE(service.OnCompleted(purchase, AnalyticsController::PurchaseOrigin::IAP));  // not saved: stays open
  saves = true;
  EXPECT_TRUE(service.OnCompleted(purchase, AnalyticsController::PurchaseOrigin::IAP));
  EXPECT_FALSE(service.OnCompleted(purchase, AnalyticsController::PurchaseOrigin::IAP));
  // Twice 630. A third run of the handler would have made it 1890.
  EXPECT_EQ(grants, 1260);  // the unsaved try and the one granted; the repeat is refused
  engine::StorePurchase unknown{"T2", MakeProduct("p_unknown", 10)};
  service.BindGrant("p_unknown", [&](const engine::StoreProduct&) { return ++grants, true; });
  // A handler is bound, yet the store has no such product, so the purchase is refused before the
  // handler runs and the sum stays as it was.
  EXPECT_FALSE(service.OnCompleted(unknown, AnalyticsController::PurchaseOrigin::IAP));
  EXPECT_EQ(grants, 1260);
}

TEST_F(StoreServiceTest, ABoughtProductIsGrantedThroughItsHandlerAndConfirmed) {
  int souls = 0;
  service.BindGrant("p0", [&](const engine::StoreProduct& product) {
    souls += static_cast<int>(product.payout);
    return true;
  });
  std::vector<bool> results;
  service.Buy("p0", AnalyticsController::PurchaseOrigin::MINIBANK, [&](bool granted) { results.push_back(granted); });
  service.Buy("p1", AnalyticsController::PurchaseOrigin::MINIBANK, [&](bool granted) { results.push_back(granted); });
  // Half a second in steps of 0.1, comfortably more than the store's delay of 0.1 s.
  for (int i = 0; i < 5; ++i) {
    store.Tick(0.1f);
    queue.Drain();
  }
  EXPECT_EQ(souls, 630);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));  // the second was refused while the first was open
  // The test never calls Confirm itself: the service does so once the grant has succeeded.
  EXPECT_TRUE(store.IsConfirmed("T1"));
}

}  // namespace
}  // namespace Brawler

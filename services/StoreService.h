#pragma once
// The game's side of the in-app store: one grant handler per product id, purchases started from the
// screens, and the checks a completed purchase passes before its grant runs (a product the store
// sells, a handler bound to it, a payout that is positive, finite and under a cap, a transaction not
// granted before). A purchase is confirmed to the store once its grant is saved; a grant that did
// not save leaves it open. The store itself is the services module's simulated store.
#include <functional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/services/SimulatedStore.h"
#include "services/AnalyticsController.h"

namespace Brawler {

class StoreService {
 public:
  /// Grants a bought product; true once what it granted is saved.
  using Grant = std::function<bool(const engine::StoreProduct& product)>;
  /// The end of a purchase: granted (and saved) or not.
  using Done = std::function<void(bool granted)>;
  static constexpr double kPayoutCap = 1'000'000;

  static StoreService& Instance();

  /// Binds the product's one grant handler (a later binding replaces it, with a log line).
  void BindGrant(const std::string& productId, Grant grant);
  void Unbind(const std::string& productId);
  bool HasGrant(const std::string& productId) const { return grants_.count(productId) > 0; }

  /// Starts a purchase; `done` runs once with the result (false at once without a store).
  void Buy(const std::string& productId, AnalyticsController::PurchaseOrigin origin, Done done = {});
  /// The localized price of a product, or empty when the store does not sell it.
  std::string PriceOf(const std::string& productId) const;
  const engine::StoreProduct* Product(const std::string& productId) const;

  /// A completed purchase as the store hands it over (the store's callback; tests call it too).
  bool OnCompleted(const engine::StorePurchase& purchase, AnalyticsController::PurchaseOrigin origin);
  static bool PayoutValid(double payout);

  /// The store to use (tests); null: the services module's.
  static inline engine::SimulatedStore* storeOverride = nullptr;
  void Reset();

 private:
  engine::SimulatedStore* Store() const;
  std::unordered_map<std::string, Grant> grants_;
  std::set<std::string> granted_;
};

}  // namespace Brawler

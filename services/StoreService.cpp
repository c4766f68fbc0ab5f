/*
 * Carries a purchase from a screen's request to a saved grant and its confirmation. Buy wraps the
 * caller's end callback into the store's callbacks; the completed one goes through OnCompleted,
 * which runs its checks in order and stops at the first that fails. A product's handler has to be
 * bound before its purchase completes, or the purchase is left unconfirmed. The handlers and the
 * granted transaction ids are shared state of the one instance.
 */
#include "services/StoreService.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/services/ServicesModule.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler {

StoreService& StoreService::Instance() {
  static StoreService instance;
  return instance;
}

// Forgets the granted transactions along with the handlers, so a transaction id seen before can be
// granted again.
void StoreService::Reset() {
  grants_.clear();
  granted_.clear();
}

engine::SimulatedStore* StoreService::Store() const {
  if (storeOverride) return storeOverride;
  engine::ServicesModule* services = engine::ServicesModule::Find();
  return services ? &services->store() : nullptr;
}

void StoreService::BindGrant(const std::string& productId, Grant grant) {
  if (grants_.count(productId)) engine::Log::Info("Store: the grant of " + productId + " is bound anew");
  grants_[productId] = std::move(grant);
}

void StoreService::Unbind(const std::string& productId) { grants_.erase(productId); }

const engine::StoreProduct* StoreService::Product(const std::string& productId) const {
  engine::SimulatedStore* store = Store();
  return store ? store->Product(productId) : nullptr;
}

std::string StoreService::PriceOf(const std::string& productId) const {
  const engine::StoreProduct* product = Product(productId);
  return product ? product->price : "";
}

// Both bounds are exclusive: 0 and 1,000,000 are refused, 0.5 and 999,999 pass. Infinity and NaN
// fail the first test.
bool StoreService::PayoutValid(double payout) { return std::isfinite(payout) && payout > 0 && payout < kPayoutCap; }

void StoreService::Buy(const std::string& productId, AnalyticsController::PurchaseOrigin origin, Done done) {
  engine::SimulatedStore* store = Store();
  if (!store) {
    engine::Log::Warning("Store: no store to buy " + productId + " from");
    if (done) done(false);
    return;
  }
  engine::SimulatedStore::Callbacks callbacks;
  callbacks.completed = [this, origin, done](const engine::StorePurchase& purchase) {
    const bool granted = OnCompleted(purchase, origin);
    if (done) done(granted);
  };
  callbacks.cancelled = [done, productId] {
    engine::Log::Info("Store: the purchase of " + productId + " was cancelled");
    if (done) done(false);
  };
  callbacks.failed = [done, productId](const std::string& message) {
    engine::Log::Warning("Store: the purchase of " + productId + " failed: " + message);
    if (done) done(false);
  };
  // Pending is not an end: the caller's callback is not run here, and a later completion,
  // cancellation or failure reports the result.
  callbacks.pending = [productId] { engine::Log::Info("Store: the purchase of " + productId + " is pending"); };
  store->Purchase(productId, std::move(callbacks));
}

bool StoreService::OnCompleted(const engine::StorePurchase& purchase, AnalyticsController::PurchaseOrigin origin) {
  const engine::StoreProduct& product = purchase.product;
  const std::string& id = product.id;
  if (granted_.count(purchase.transactionId)) {
    engine::Log::Warning("Store: " + purchase.transactionId + " (" + id + ") was granted already; refused");
    return false;
  }
  engine::SimulatedStore* store = Store();
  if (!store || !store->Product(id)) {
    engine::Log::Warning("Store: a purchase of the unknown product \"" + id + "\" is refused");
    return false;
  }
  if (!PayoutValid(product.payout)) {
    engine::Log::Warning("Store: the payout of " + id + " is not positive, finite and under the cap; refused");
    return false;
  }
  auto it = grants_.find(id);
  if (it == grants_.end() || !it->second) {
    engine::Log::Warning("Store: nothing grants " + id + "; the purchase stays open");
    return false;
  }
  // The handler's result decides: on false the id is not recorded, so the same transaction can be
  // handed over again and granted then.
  if (!it->second(product)) {
    engine::Log::Warning("Store: the grant of " + id + " was not saved; the purchase stays open");
    return false;
  }
  // Reached only after a saved grant. The id is recorded before the store is told, so a repeat of
  // this transaction is stopped by the first check.
  granted_.insert(purchase.transactionId);
  store->Confirm(purchase.transactionId);
  if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
    analytics->LogIAP(PurchasedProduct{id, product.localizedPrice, product.currency}, product.type, origin);
  return true;
}

}  // namespace Brawler

#pragma once
// A simulated in-app store, local to the machine, in the manner of the simulated ad network: its
// products (id, type, payout, localized price, currency) and each purchase's outcome (completed,
// cancelled, failed, or pending and then completed) come from a settings file or are set by a
// script. No payment of any kind is made. A purchase waits `delaySeconds` of real time, in which a
// "purchase" panel (when the engine has an interface) offers buy and cancel; with nobody pressing
// either the scripted outcome happens, which is all a headless run sees. Results go through the
// services' event queue; every step is appended to a JSON Lines ledger when one is set. A completed
// purchase stays open until the game confirms it (once its grant is saved).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/ServiceEventQueue.h"

namespace engine {

class AnalyticsSink;
class GameObject;

enum class PurchaseOutcome { Completed, Cancelled, Failed, Pending };
const char* ToString(PurchaseOutcome outcome);
/// "completed", "cancelled", "failed", "pending"; anything else reads as failed with a log line.
PurchaseOutcome PurchaseOutcomeFromString(const std::string& text);

struct StoreProduct {
  std::string id;
  /// "consumable" or "nonConsumable".
  std::string type = "consumable";
  double payout = 0;
  /// The price as shown ("0,99 €") and as a number, with its ISO currency code.
  std::string price;
  double localizedPrice = 0;
  std::string currency = "USD";
  /// The outcome of this product's purchases; empty: the store's.
  std::string outcome;
  /// Outcomes of the next purchases, one entry each; then `outcome`.
  std::vector<std::string> outcomeSequence;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("type", type);
    v("payout", payout);
    v("price", price);
    v("localizedPrice", localizedPrice);
    v("currency", currency);
    v("outcome", outcome);
    v("outcomeSequence", outcomeSequence);
  }
};

struct StoreSettings {
  float delaySeconds = 1.0f;
  /// How long a pending purchase waits before it completes.
  float pendingSeconds = 2.0f;
  bool panel = true;
  std::string outcome = "completed";
  std::vector<std::string> outcomeSequence;
  std::vector<StoreProduct> products;

  template <class V>
  void Fields(V& v) {
    v("delaySeconds", delaySeconds);
    v("pendingSeconds", pendingSeconds);
    v("panel", panel);
    v("outcome", outcome);
    v("outcomeSequence", outcomeSequence);
    v("products", products);
  }
};

/// A purchase as the store hands it over.
struct StorePurchase {
  std::string transactionId;
  StoreProduct product;
};

class SimulatedStore {
 public:
  struct Callbacks {
    std::function<void(const StorePurchase&)> completed;
    std::function<void()> cancelled;
    std::function<void(const std::string& message)> failed;
    std::function<void()> pending;
  };

  explicit SimulatedStore(ServiceEventQueue& queue);
  ~SimulatedStore();

  void SetSettings(StoreSettings settings);
  const StoreSettings& settings() const { return settings_; }
  /// Reads settings from a JSON file; false with the reason (the settings stay as they were).
  bool LoadSettingsFile(const std::string& path, std::string* error);
  /// Appends every step to this JSON Lines file (the services folder's "store.jsonl").
  void SetLedger(const std::string& path);
  void SetLedgerSink(std::shared_ptr<AnalyticsSink> sink) { ledger_ = std::move(sink); }

  const StoreProduct* Product(const std::string& id) const;

  /// Starts a purchase. Refused (failed, through the queue) for a product the store does not sell
  /// or while another purchase is open.
  void Purchase(const std::string& productId, Callbacks callbacks);
  bool IsPurchasing() const { return open_.has_value; }
  /// The panel's buttons: buy takes the scripted outcome at once, cancel cancels.
  void Buy();
  void Cancel();
  /// The game has saved the grant of a completed purchase; false (with a log line) for a
  /// transaction that is not completed or was confirmed already.
  bool Confirm(const std::string& transactionId);
  bool IsConfirmed(const std::string& transactionId) const;

  void Tick(float dt);
  int purchases(const std::string& productId) const;

 private:
  struct Open {
    bool has_value = false;
    bool pending = false;  // waiting for the pending outcome's completion
    float timer = 0;
    std::string transactionId;
    StoreProduct product;
    PurchaseOutcome outcome = PurchaseOutcome::Completed;
    Callbacks callbacks;
  };
  PurchaseOutcome NextOutcome(const std::string& productId);
  void Finish(PurchaseOutcome outcome);
  void Record(const char* event, const std::string& transactionId, const StoreProduct* product,
              const std::string& note = "");
  void OpenPanel(const StoreProduct& product);
  void ClosePanel();

  ServiceEventQueue& queue_;
  StoreSettings settings_;
  std::shared_ptr<AnalyticsSink> ledger_;
  Open open_;
  int nextTransaction_ = 1;
  std::map<std::string, int> purchases_;
  std::map<std::string, size_t> sequenceIndex_;
  size_t storeSequenceIndex_ = 0;
  std::map<std::string, bool> completed_;  // transaction -> confirmed
  Ref<GameObject> panel_;
};

}  // namespace engine

/*
 * Simulates a shop in which one purchase at a time is open, kept in open_. Purchase checks the
 * request, settles the outcome in advance and opens the panel; the timer in Tick or a button then
 * leads to Finish, which writes the ledger and posts the matching callback to the event queue. A
 * pending purchase goes through Finish twice, first to tell the player and later to complete. A
 * completed purchase then waits for Confirm, which accepts its transaction once.
 */
#include "platform/services/SimulatedStore.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsSink.h"
#include "platform/services/ScriptedSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"

namespace engine {

namespace {
constexpr OutcomeName<PurchaseOutcome> kPurchaseOutcomes[] = {{PurchaseOutcome::Completed, "completed"},
                                                              {PurchaseOutcome::Cancelled, "cancelled"},
                                                              {PurchaseOutcome::Failed, "failed"},
                                                              {PurchaseOutcome::Pending, "pending"}};
}  // namespace

const char* ToString(PurchaseOutcome outcome) { return NameOf(outcome, kPurchaseOutcomes); }

PurchaseOutcome PurchaseOutcomeFromString(const std::string& text) {
  return OutcomeNamed(text, kPurchaseOutcomes, PurchaseOutcome::Failed, "store: unknown purchase outcome",
                      "the purchase fails");
}

SimulatedStore::SimulatedStore(ServiceEventQueue& queue) : queue_(queue) {}

// The panel is an object of the engine, which frees it itself when it goes.
SimulatedStore::~SimulatedStore() = default;

// The script positions start over because they index the scripts being replaced. Purchase counts,
// confirmations and an open purchase carry on.
void SimulatedStore::SetSettings(StoreSettings settings) {
  settings_ = std::move(settings);
  sequenceIndex_.clear();
  storeSequenceIndex_ = 0;
}

// Reads into a fresh object first, so a failed read leaves both the settings and the script
// positions as they were.
bool SimulatedStore::LoadSettingsFile(const std::string& path, std::string* error) {
  StoreSettings settings;
  if (!ReadSettingsFile(path, settings, error)) return false;
  SetSettings(std::move(settings));
  return true;
}

// An empty path drops the ledger, after which Record does nothing.
void SimulatedStore::SetLedger(const std::string& path) {
  ledger_ = path.empty() ? nullptr : std::make_shared<JsonLinesAnalyticsSink>(path);
}

// With duplicate ids the first product wins. The pointer leads into settings_ and is good until
// the settings are replaced, which is why an open purchase keeps its own copy of the product.
const StoreProduct* SimulatedStore::Product(const std::string& id) const {
  for (const StoreProduct& product : settings_.products)
    if (product.id == id) return &product;
  return nullptr;
}

int SimulatedStore::purchases(const std::string& productId) const {
  auto it = purchases_.find(productId);
  return it == purchases_.end() ? 0 : it->second;
}

// Each call uses up one entry of the script it reads. With a product script of {"failed"}, no
// outcome of the product's own, an empty store script and the store outcome "completed", the first
// purchase fails and the next one completes. The store's script moves on only when the product
// decides nothing, and it is shared by all such products.
PurchaseOutcome SimulatedStore::NextOutcome(const std::string& productId) {
  const StoreProduct* product = Product(productId);
  // The product's script first, then its own outcome, then the store's script and outcome.
  if (product)
    if (auto next = NextScripted(product->outcomeSequence, sequenceIndex_[productId]))
      return PurchaseOutcomeFromString(*next);
  if (product && !product->outcome.empty()) return PurchaseOutcomeFromString(product->outcome);
  return PurchaseOutcomeFromString(
      NextScripted(settings_.outcomeSequence, storeSequenceIndex_).value_or(settings_.outcome));
}

void SimulatedStore::Record(const char* event, const std::string& transactionId, const StoreProduct* product,
                            const std::string& note) {
  if (!ledger_) return;
  // The ordered variant keeps the keys in the order they are set here.
  nlohmann::ordered_json line;
  // Milliseconds since the Unix epoch, from the wall clock and not from the time counted by Tick.
  line["time"] =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  line["event"] = event;
  line["transaction"] = transactionId;
  // Refused and confirmed lines pass no product and so lack these fields.
  if (product) {
    line["product"] = product->id;
    line["type"] = product->type;
    line["payout"] = product->payout;
    line["price"] = product->price;
    line["currency"] = product->currency;
  }
  if (!note.empty()) line["note"] = note;
  ledger_->Write(line);
}

void SimulatedStore::Purchase(const std::string& productId, Callbacks callbacks) {
  // A refusal reaches the caller through the failed callback, just as a failed purchase does, but
  // it takes no transaction number and isn't counted in purchases_.
  auto refuse = [this, &callbacks](const std::string& message) {
    Log::Warning("store: " + message);
    Record("refused", "", nullptr, message);
    queue_.Post([failed = std::move(callbacks.failed), message] {
      if (failed) failed(message);
    });
  };
  // A pending purchase still counts as open, so nothing else can be bought until it completes.
  if (open_.has_value) return refuse("a purchase is open already");
  const StoreProduct* product = Product(productId);
  if (!product) return refuse("no product \"" + productId + "\"");
  ++purchases_[productId];
  open_ = Open{};
  open_.has_value = true;
  open_.transactionId = "T" + std::to_string(nextTransaction_++);
  open_.product = *product;
  // Drawn now and not when a button is pressed, so a purchase the player cancels has used up its
  // script entry too.
  open_.outcome = NextOutcome(productId);
  open_.timer = settings_.delaySeconds;
  open_.callbacks = std::move(callbacks);
  Record("purchase", open_.transactionId, product);
  if (settings_.panel) OpenPanel(*product);
}

// Ends the wait early with the outcome already drawn, so pressing buy can also lead to a failed or
// pending purchase. Once pending, a purchase can't be hurried or cancelled by the buttons; it
// completes by its timer.
void SimulatedStore::Buy() {
  if (!open_.has_value || open_.pending) return;
  Finish(open_.outcome);
}

void SimulatedStore::Cancel() {
  if (!open_.has_value || open_.pending) return;
  Finish(PurchaseOutcome::Cancelled);
}

void SimulatedStore::Finish(PurchaseOutcome outcome) {
  ClosePanel();
  // Taken out of open_ before the outcome is handled, which leaves the store free for the next
  // purchase; the pending case below puts it back.
  Open open = std::move(open_);
  open_ = Open{};
  StorePurchase purchase{open.transactionId, open.product};
  switch (outcome) {
    case PurchaseOutcome::Completed:
      // False marks a purchase that is completed but not yet confirmed; Confirm turns it to true.
      completed_[open.transactionId] = false;
      Record("completed", open.transactionId, &open.product);
      queue_.Post([done = std::move(open.callbacks.completed), purchase] {
        if (done) done(purchase);
      });
      break;
    case PurchaseOutcome::Cancelled:
      Record("cancelled", open.transactionId, &open.product);
      queue_.Post([done = std::move(open.callbacks.cancelled)] {
        if (done) done();
      });
      break;
    case PurchaseOutcome::Failed:
      Record("failed", open.transactionId, &open.product);
      queue_.Post([done = std::move(open.callbacks.failed)] {
        if (done) done("the purchase failed");
      });
      break;
    case PurchaseOutcome::Pending:
      // Pending: the player is told, and the purchase completes later.
      Record("pending", open.transactionId, &open.product);
      // Only this callback is copied out; the rest stay with the purchase, whose completed
      // callback is still needed.
      queue_.Post([done = open.callbacks.pending] {
        if (done) done();
      });
      open.pending = true;
      open.has_value = true;
      open.timer = settings_.pendingSeconds;
      // Set to completed so that the second pass through Finish can't become pending again. With
      // delaySeconds 1 and pendingSeconds 10, the player hears of the pending purchase after about
      // 1 s and of its completion about 10 s later.
      open.outcome = PurchaseOutcome::Completed;
      open_ = std::move(open);
      break;
  }
}

// Returns true once per completed transaction. A repeat gives false, and so does an id that is
// unknown, cancelled, failed or still pending, so a caller can tell the first confirmation from a
// second.
bool SimulatedStore::Confirm(const std::string& transactionId) {
  auto it = completed_.find(transactionId);
  if (it == completed_.end()) {
    Log::Warning("store: no completed purchase " + transactionId + " to confirm");
    return false;
  }
  if (it->second) {
    Log::Warning("store: the purchase " + transactionId + " was confirmed already");
    return false;
  }
  it->second = true;
  Record("confirmed", transactionId, nullptr);
  return true;
}

bool SimulatedStore::IsConfirmed(const std::string& transactionId) const {
  auto it = completed_.find(transactionId);
  return it != completed_.end() && it->second;
}

void SimulatedStore::Tick(float dt) {
  // The negated test turns NaN into 0 as well as negative steps.
  if (!(dt >= 0)) dt = 0;
  if (!open_.has_value) return;
  // The timer runs while the panel is up, so a purchase nobody touches ends by itself. At most one
  // Finish happens per Tick: even with pendingSeconds 0, completion comes a Tick after the pending
  // notice.
  open_.timer -= dt;
  if (open_.timer > 0) return;
  Finish(open_.outcome);
}

namespace {
RectTransform* Place(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->setAnchors(anchor, anchor);
  rt->setPivot({0.5f, 0.5f});
  rt->setAnchoredPosition(position);
  rt->setSizeDelta(size);
  return rt;
}

void Label(RectTransform* rt, const std::string& text, float size, Color color) {
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->setText(text);
  label->setFontSize(size);
  label->setAlignment(Alignment::MiddleCenter);
  label->setColor(color);
}

void PanelButton(RectTransform* parent, const std::string& name, Vector2 position, Color color,
                 std::function<void()> action) {
  RectTransform* rt = Place(name, parent, {0.5f, 0.5f}, position, {260, 90});
  rt->gameObject()->AddComponent<UiImage>()->setColor(color);
  rt->gameObject()->AddComponent<Button>()->onClick.AddListener(std::move(action));
  RectTransform* label = RectTransform::Create("Label", rt);
  label->setAnchors({0, 0}, {1, 1});
  label->setSizeDelta({0, 0});
  // The caption follows from the object's name: "Buy" reads "buy" and any other name reads
  // "cancel", so a third kind of button needs a change here.
  Label(label, name == "Buy" ? "buy" : "cancel", 40, Color::white());
}
}  // namespace

void SimulatedStore::OpenPanel(const StoreProduct& product) {
  ClosePanel();
  // Without an interface no panel appears, and the purchase ends by its timer.
  if (!Engine::Current() || !UiModule::Find()) return;
  GameObject* root = GameObject::Create("PurchasePanel");
  auto* canvasRect = root->ReplaceTransform<RectTransform>();
  // One above the advertisement panel's 1000, so the two never tie in the sorting.
  root->AddComponent<Canvas>()->setSortingOrder(1001);
  root->AddComponent<GraphicRaycaster>();
  Object::DontDestroyOnLoad(root);
  // The backdrop takes every touch, so nothing under the panel is pressed.
  RectTransform* backdrop = RectTransform::Create("Backdrop", canvasRect);
  backdrop->setAnchors({0, 0}, {1, 1});
  backdrop->setSizeDelta({0, 0});
  backdrop->gameObject()->AddComponent<UiImage>()->setColor({0.05f, 0.05f, 0.1f, 0.9f});
  Label(Place("Title", backdrop, {0.5f, 0.5f}, {0, 150}, {900, 110}), "purchase", 88, Color::white());
  Label(Place("Product", backdrop, {0.5f, 0.5f}, {0, 50}, {900, 60}), product.id, 36, {0.7f, 0.7f, 0.8f, 1});
  Label(Place("Price", backdrop, {0.5f, 0.5f}, {0, -20}, {900, 60}), product.price + "  (simulated: nothing is paid)",
        32, {1, 0.85f, 0.3f, 1});
  // The buttons are 260 wide and centred at -160 and 160, which leaves a gap of 60 between them.
  PanelButton(backdrop, "Buy", {-160, -130}, {0.24f, 0.75f, 0.35f, 1}, [this] { Buy(); });
  PanelButton(backdrop, "Cancel", {160, -130}, {0.85f, 0.2f, 0.2f, 1}, [this] { Cancel(); });
  panel_ = root;
}

// Does no harm when no panel is open, so Finish and OpenPanel call it without checking.
void SimulatedStore::ClosePanel() {
  if (panel_ && Engine::Current()) Object::Destroy(panel_.get());
  panel_ = nullptr;
}

}  // namespace engine

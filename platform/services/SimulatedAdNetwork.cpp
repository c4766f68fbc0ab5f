/*
 * Plays the part of an ad network with timers and scripted outcomes. Initialize, Load and
 * LoadBanner start countdowns, Tick runs them down, and results are posted to the event queue, so
 * no callback runs inside the call that asked for it. A slot goes from empty to loading to ready,
 * or back to empty without a fill, and a show empties it again. One ad at a time can be on screen;
 * its state is shared by Show, Tick and the panel, and both ways of ending it, the timer and the
 * close button, pass through EndShow.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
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
// Read in both directions, by ToString and by AdShowOutcomeFromString, so a new outcome needs its
// entry here.
constexpr OutcomeName<AdShowOutcome> kShowOutcomes[] = {{AdShowOutcome::Completed, "completed"},
                                                        {AdShowOutcome::ClosedEarly, "closedEarly"},
                                                        {AdShowOutcome::FailedDisplay, "failedDisplay"}};
}  // namespace

const char* ToString(AdShowOutcome outcome) { return NameOf(outcome, kShowOutcomes); }

AdShowOutcome AdShowOutcomeFromString(const std::string& text) {
  return OutcomeNamed(text, kShowOutcomes, AdShowOutcome::Completed, "ad network: unknown show outcome",
                      "the ad completes");
}

SimulatedAdNetwork::SimulatedAdNetwork(ServiceEventQueue& queue) : queue_(queue) {}

// The panel is an object of the engine, which frees it itself when it goes.
SimulatedAdNetwork::~SimulatedAdNetwork() = default;

bool SimulatedAdNetwork::LoadSettingsFile(const std::string& path, std::string* error) {
  return ReadSettingsFile(path, settings_, error);
}

// Picks one entry whole; nothing is merged with the defaults at this point. The reference points
// into settings_ and is good until the settings are replaced.
const AdSlotSettings& SimulatedAdNetwork::SettingsOf(const std::string& name) const {
  auto it = settings_.slots.find(name);
  return it != settings_.slots.end() ? it->second : settings_.defaults;
}

// After a failed attempt neither flag is set, so calling this again starts a new attempt.
void SimulatedAdNetwork::Initialize(InitDone done) {
  if (initialized_) {
    queue_.Post([done] {
      if (done) done(true, "");
    });
    return;
  }
  // Stored before the check below: a second call during the wait replaces the waiting callback but
  // leaves the timer running.
  initDone_ = std::move(done);
  if (initializing_) return;
  initializing_ = true;
  initTimer_ = std::max(0.0f, settings_.initSeconds);
}

// Doesn't ask whether the network is initialised: a slot may fill before that, but IsReady stays
// false and Show refuses until it is. Requests that start no new load are counted and logged too.
void SimulatedAdNetwork::Load(const std::string& name, LoadDone done) {
  Slot& slot = slots_[name];
  ++slot.loads;
  if (loadLog_.size() >= kLoadLogLength) loadLog_.erase(loadLog_.begin());
  loadLog_.push_back({name, clock_});
  if (slot.state == State::Loading) {
    slot.done = std::move(done);
    return;
  }
  if (slot.state == State::Ready) {
    queue_.Post([done, name] {
      if (done) done(name, true, "");
    });
    return;
  }
  const AdSlotSettings& s = SettingsOf(name);
  slot.state = State::Loading;
  slot.timer = std::max(0.0f, s.loadSeconds);
  // The fill is decided when the load starts, so changing the settings during the wait affects
  // later loads only. With fillSequence {false, true} and fill true, the first load stays empty,
  // the second fills by script and the third falls back to fill.
  slot.willFill = NextScripted(s.fillSequence, slot.fillIndex).value_or(s.fill);
  slot.done = std::move(done);
}

bool SimulatedAdNetwork::IsReady(const std::string& name) const {
  auto it = slots_.find(name);
  return initialized_ && it != slots_.end() && it->second.state == State::Ready;
}

void SimulatedAdNetwork::Show(const std::string& name, const std::string& placement, ShowCallbacks callbacks) {
  Slot& slot = slots_[name];
  ++slot.shows;
  // Holds the callbacks by reference, which is enough because it runs before Show returns; the
  // posted event takes its own copy of the one it needs.
  auto fail = [this, &callbacks](std::string message) {
    queue_.Post([failed = callbacks.failed, message] {
      if (failed) failed(message);
    });
  };
  // These refusals come before the slot is touched, so an ad that is loaded stays loaded.
  if (!initialized_) return fail("the ad network is not initialised");
  if (IsShowing()) return fail("another ad is on screen");
  if (slot.state != State::Ready) return fail("no ad is loaded for " + name);

  // The placement's own settings, if it has some, decide this show; else the slot's.
  const AdSlotSettings& s = settings_.slots.count(placement) ? SettingsOf(placement) : SettingsOf(name);
  const std::string outcomeText = NextScripted(s.showSequence, slot.showIndex).value_or(s.outcome);
  const AdShowOutcome outcome = AdShowOutcomeFromString(outcomeText);
  // Emptied before the failed display is handled, so that outcome uses up the ad as well and a new
  // Load is needed.
  slot.state = State::Empty;
  if (outcome == AdShowOutcome::FailedDisplay) return fail("the ad could not be displayed");

  showing_ = name;
  showOutcome_ = outcome;
  showLength_ = std::max(0.0f, s.showSeconds);
  showElapsed_ = 0;
  // showLeft_ decides when the ad ends, while the panel counts from the full length. With
  // showSeconds 5 and closeAfterSeconds 1 the ad ends after 1 s with the countdown near 4; a
  // closeAfterSeconds of 8 is cut to 5.
  showLeft_ =
      outcome == AdShowOutcome::ClosedEarly ? std::min(showLength_, std::max(0.0f, s.closeAfterSeconds)) : showLength_;
  showEnded_ = std::move(callbacks.ended);
  queue_.Post([started = callbacks.started] {
    if (started) started();
  });
  if (settings_.panel) OpenPanel(placement);
}

void SimulatedAdNetwork::Close() {
  if (!IsShowing()) return;
  EndShow(AdShowOutcome::ClosedEarly);
}

// The show's state is cleared before the event is posted, so the ended callback finds the network
// free for another Show.
void SimulatedAdNetwork::EndShow(AdShowOutcome outcome) {
  auto ended = std::move(showEnded_);
  showEnded_ = nullptr;
  showing_.clear();
  showLeft_ = 0;
  ClosePanel();
  queue_.Post([ended, outcome] {
    if (ended) ended(outcome);
  });
}

void SimulatedAdNetwork::Tick(float dt) {
  // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
  // with negative steps.
  if (!(dt >= 0)) dt = 0;
  clock_ += dt;
  if (initializing_) {
    initTimer_ -= dt;
    if (initTimer_ <= 0) {
      initializing_ = false;
      // Compares the count from before this attempt: with initFailures 2, attempts 0 and 1 fail
      // and the third succeeds.
      const bool ok = initAttempts_++ >= settings_.initFailures;
      initialized_ = ok;
      queue_.Post([done = std::move(initDone_), ok] {
        if (done) done(ok, ok ? "" : "the ad network did not start");
      });
      initDone_ = nullptr;
    }
  }
  for (auto& [name, slot] : slots_) {
    if (slot.state != State::Loading) continue;
    // A load time of 0 still waits for the next Tick, and loads that end in the same Tick post in
    // the order of their names.
    slot.timer -= dt;
    if (slot.timer > 0) continue;
    slot.state = slot.willFill ? State::Ready : State::Empty;
    queue_.Post([done = std::move(slot.done), name, filled = slot.willFill] {
      if (done) done(name, filled, filled ? "" : "no fill");
    });
    slot.done = nullptr;
  }
  TickBanners(dt);
  if (IsShowing()) {
    showLeft_ -= dt;
    showElapsed_ += dt;
    if (showLeft_ <= 0) {
      EndShow(showOutcome_);
      return;
    }
    UpdatePanel();
  }
}

// A repeated request starts the load time over and drops a click still to come from the earlier
// load.
void SimulatedAdNetwork::LoadBanner(const std::string& id, BannerCallbacks callbacks) {
  Banner& banner = banners_[id];
  ++banner.requests;
  banner.callbacks = std::move(callbacks);
  banner.loadLeft = std::max(0.0f, settings_.banner.loadSeconds);
  banner.clickLeft = -1;
}

int SimulatedAdNetwork::bannerRequests(const std::string& id) const {
  auto it = banners_.find(id);
  return it == banners_.end() ? 0 : it->second.requests;
}

// A negative countdown means idle, so 0 is still a running one. The click's countdown starts in
// the Tick after the load ends: with loadSeconds 1 and clickAfterSeconds 2 the click comes about 3
// s after the request, once per load.
void SimulatedAdNetwork::TickBanners(float dt) {
  for (auto& [id, banner] : banners_) {
    if (banner.loadLeft >= 0) {
      banner.loadLeft -= dt;
      if (banner.loadLeft > 0) continue;
      banner.loadLeft = -1;
      const bool filled = settings_.banner.fill;
      if (filled && settings_.banner.clickAfterSeconds >= 0) banner.clickLeft = settings_.banner.clickAfterSeconds;
      // The callbacks are copied, not moved, because the click needs them later.
      queue_.Post([callbacks = banner.callbacks, id = id, filled] {
        if (filled && callbacks.loaded) callbacks.loaded(id);
        if (!filled && callbacks.failed) callbacks.failed(id, "no fill");
      });
    } else if (banner.clickLeft >= 0) {
      banner.clickLeft -= dt;
      if (banner.clickLeft > 0) continue;
      banner.clickLeft = -1;
      queue_.Post([clicked = banner.callbacks.clicked, id = id] {
        if (clicked) clicked(id);
      });
    }
  }
}

// Looks up with find, so asking about an unknown slot doesn't create it.
int SimulatedAdNetwork::loadRequests(const std::string& name) const {
  auto it = slots_.find(name);
  return it == slots_.end() ? 0 : it->second.loads;
}

int SimulatedAdNetwork::showRequests(const std::string& name) const {
  auto it = slots_.find(name);
  return it == slots_.end() ? 0 : it->second.shows;
}

namespace {
RectTransform* Stretch(const std::string& name, Transform* parent) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->setAnchors({0, 0}, {1, 1});
  rt->setSizeDelta({0, 0});
  return rt;
}

RectTransform* Place(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
  RectTransform* rt = RectTransform::Create(name, parent);
  rt->setAnchors(anchor, anchor);
  rt->setPivot({0.5f, 0.5f});
  rt->setAnchoredPosition(position);
  rt->setSizeDelta(size);
  return rt;
}

Text* Label(RectTransform* rt, const std::string& text, float size, Color color) {
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->setText(text);
  label->setFontSize(size);
  label->setAlignment(Alignment::MiddleCenter);
  label->setColor(color);
  return label;
}
}  // namespace

void SimulatedAdNetwork::OpenPanel(const std::string& placement) {
  ClosePanel();
  // Without an interface the show runs on its timer alone; panel_ and countdown_ stay null, which
  // UpdatePanel and ClosePanel allow for.
  if (!Engine::Current() || !UiModule::Find()) return;
  GameObject* root = GameObject::Create("AdvertisementPanel");
  auto* canvasRect = root->ReplaceTransform<RectTransform>();
  root->AddComponent<Canvas>()->setSortingOrder(1000);
  root->AddComponent<GraphicRaycaster>();
  Object::DontDestroyOnLoad(root);

  // The backdrop takes every touch, so nothing under the ad is pressed.
  RectTransform* backdrop = Stretch("Backdrop", canvasRect);
  backdrop->gameObject()->AddComponent<UiImage>()->setColor({0.05f, 0.05f, 0.1f, 0.96f});
  Label(Place("Title", backdrop, {0.5f, 0.5f}, {0, 120}, {900, 120}), "advertisement", 96, Color::white());
  Label(Place("Placement", backdrop, {0.5f, 0.5f}, {0, 20}, {900, 60}), placement, 36, {0.7f, 0.7f, 0.8f, 1});
  countdown_ = Label(Place("Countdown", backdrop, {0.5f, 0.5f}, {0, -80}, {900, 80}), "", 56, {1, 0.85f, 0.3f, 1});

  // The position is that of the button's centre: at 180 by 90 its edges lie 20 and 35 units inside
  // the corner.
  RectTransform* close = Place("Close", backdrop, {1, 1}, {-110, -80}, {180, 90});
  close->gameObject()->AddComponent<UiImage>()->setColor({0.85f, 0.2f, 0.2f, 1});
  auto* button = close->gameObject()->AddComponent<Button>();
  button->onClick.AddListener([this] { Close(); });
  Label(Stretch("Label", close), "close", 40, Color::white());
  panel_ = root;
  // Fills the empty countdown at once instead of at the next Tick; Show has set the length and
  // elapsed time by now.
  UpdatePanel();
}

void SimulatedAdNetwork::UpdatePanel() {
  if (!countdown_) return;
  // Rounded up, so 4.2 s left reads as 5 and 0 appears only when the full length is used up.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0f, showLength_ - showElapsed_)));
  countdown_->setText("ends in " + std::to_string(seconds) + " s");
}

void SimulatedAdNetwork::ClosePanel() {
  if (panel_ && Engine::Current()) Object::Destroy(panel_.get());
  panel_ = nullptr;
  countdown_ = nullptr;
}

}  // namespace engine

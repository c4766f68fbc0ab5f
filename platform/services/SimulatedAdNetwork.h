#pragma once
// A simulated ad network, local to the machine: it initialises, loads ads into named slots and
// shows them, with outcomes (load latency, fill, completed, closed early, failed display) taken
// from a settings file or set by a script. Timers run on real (unscaled) time, advanced by Tick
// once per frame; every result is posted to the services' event queue. While an ad is up a
// full-screen "advertisement" panel with a countdown and a close button covers the interface (when
// the engine has an interface module); with nobody pressing close the ad completes when its
// countdown ends, which is all a headless run sees.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/services/ServiceEventQueue.h"

namespace engine {

class GameObject;
class Text;

enum class AdShowOutcome { Completed, ClosedEarly, FailedDisplay };
const char* ToString(AdShowOutcome outcome);
/// "completed", "closedEarly", "failedDisplay"; anything else reads as completed with a log line.
AdShowOutcome AdShowOutcomeFromString(const std::string& text);

struct AdSlotSettings {
  float loadSeconds = 1.0f;
  bool fill = true;
  /// Length of a shown ad (its countdown).
  float showSeconds = 5.0f;
  /// "completed", "closedEarly" or "failedDisplay".
  std::string outcome = "completed";
  /// When an ad closed early is closed.
  float closeAfterSeconds = 1.0f;
  /// Fill of the next loads, one entry per load; then `fill`.
  std::vector<bool> fillSequence;
  /// Outcomes of the next shows, one entry per show; then `outcome`.
  std::vector<std::string> showSequence;

  template <class V>
  void Fields(V& v) {
    v("loadSeconds", loadSeconds);
    v("fill", fill);
    v("showSeconds", showSeconds);
    v("outcome", outcome);
    v("closeAfterSeconds", closeAfterSeconds);
    v("fillSequence", fillSequence);
    v("showSequence", showSequence);
  }
};

/// Banners: a load of the given length that fills or not, then, when `clickAfterSeconds` is not
/// negative, a click by the player that long after the banner loaded. A banner is never drawn.
struct BannerSettings {
  float loadSeconds = 1.0f;
  bool fill = true;
  float clickAfterSeconds = -1.0f;

  template <class V>
  void Fields(V& v) {
    v("loadSeconds", loadSeconds);
    v("fill", fill);
    v("clickAfterSeconds", clickAfterSeconds);
  }
};

struct AdNetworkSettings {
  float initSeconds = 0.5f;
  /// The first this many initialisations fail.
  int initFailures = 0;
  /// Whether a shown ad puts up its panel (when there is an interface).
  bool panel = true;
  AdSlotSettings defaults;
  /// Settings of single slots (ad units or placements), over the defaults; a show also looks up
  /// the placement it names.
  std::map<std::string, AdSlotSettings> slots;
  BannerSettings banner;

  template <class V>
  void Fields(V& v) {
    v("banner", banner);
    v("initSeconds", initSeconds);
    v("initFailures", initFailures);
    v("panel", panel);
    v("default", defaults);
    v("slots", slots);
  }
};

class SimulatedAdNetwork {
 public:
  using InitDone = std::function<void(bool ok, const std::string& message)>;
  using LoadDone = std::function<void(const std::string& slot, bool filled, const std::string& message)>;
  struct ShowCallbacks {
    std::function<void()> started;
    std::function<void(const std::string& message)> failed;
    std::function<void(AdShowOutcome outcome)> ended;
  };

  explicit SimulatedAdNetwork(ServiceEventQueue& queue);
  ~SimulatedAdNetwork();

  void SetSettings(AdNetworkSettings settings) { settings_ = std::move(settings); }
  AdNetworkSettings& settings() { return settings_; }
  /// Reads settings from a JSON file; false with the reason (the settings stay as they were).
  bool LoadSettingsFile(const std::string& path, std::string* error);

  void Initialize(InitDone done);
  bool IsInitialized() const { return initialized_; }
  int initAttempts() const { return initAttempts_; }

  /// Loads an ad into the slot. A slot that is loading keeps its one pending load (the new
  /// callback replaces the old); a loaded slot answers loaded again.
  void Load(const std::string& slot, LoadDone done);
  bool IsReady(const std::string& slot) const;
  /// Shows the slot's ad. Refused (failed) when the network is not initialised, the slot holds no
  /// ad or another ad is up.
  void Show(const std::string& slot, const std::string& placement, ShowCallbacks callbacks);
  bool IsShowing() const { return !showing_.empty(); }
  const std::string& showingSlot() const { return showing_; }
  float showRemaining() const { return showLeft_; }
  /// The close button: ends the ad on screen early.
  void Close();

  struct BannerCallbacks {
    std::function<void(const std::string& id)> loaded;
    std::function<void(const std::string& id, const std::string& message)> failed;
    std::function<void(const std::string& id)> clicked;
  };
  /// Requests a banner of the ad unit `id`; a request for an id already loading replaces its callbacks.
  void LoadBanner(const std::string& id, BannerCallbacks callbacks);
  int bannerRequests(const std::string& id) const;

  void Tick(float dt);

  int loadRequests(const std::string& slot) const;
  int showRequests(const std::string& slot) const;
  /// The last load requests (up to 256): the slot and the network's clock (seconds of Tick) then.
  struct Request {
    std::string slot;
    float time = 0;
  };
  const std::vector<Request>& loadLog() const { return loadLog_; }
  float clock() const { return clock_; }

 private:
  enum class State { Empty, Loading, Ready };
  struct Slot {
    State state = State::Empty;
    float timer = 0;
    bool willFill = true;
    LoadDone done;
    int loads = 0, shows = 0;
    size_t fillIndex = 0, showIndex = 0;
  };

  struct Banner {
    float loadLeft = -1;   // counting down while it loads
    float clickLeft = -1;  // counting down to the click once loaded
    int requests = 0;
    BannerCallbacks callbacks;
  };
  void TickBanners(float dt);

  const AdSlotSettings& SettingsOf(const std::string& name) const;
  void EndShow(AdShowOutcome outcome);
  void OpenPanel(const std::string& placement);
  void ClosePanel();
  void UpdatePanel();

  ServiceEventQueue& queue_;
  AdNetworkSettings settings_;
  bool initialized_ = false;
  bool initializing_ = false;
  float initTimer_ = 0;
  int initAttempts_ = 0;
  InitDone initDone_;
  std::map<std::string, Slot> slots_;
  std::map<std::string, Banner> banners_;
  std::string showing_;
  float showLeft_ = 0, showLength_ = 0, showElapsed_ = 0;
  AdShowOutcome showOutcome_ = AdShowOutcome::Completed;
  std::function<void(AdShowOutcome)> showEnded_;
  static constexpr size_t kLoadLogLength = 256;
  std::vector<Request> loadLog_;
  float clock_ = 0;
  Ref<GameObject> panel_;
  Ref<Text> countdown_;
};

}  // namespace engine

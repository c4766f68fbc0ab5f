/*
 * Adapts the simulated network's callbacks to listener interfaces. Each callback owns a weak
 * pointer and locks it only when it fires, so a pending request never keeps a listener alive, and
 * a locked one cannot be destroyed halfway through its call.
 */
#include "platform/services/PlacementAdNetwork.h"

namespace engine {

namespace {
constexpr int kInitFailed = 1;
constexpr int kNoFill = 2;
constexpr int kShowFailed = 3;
}  // namespace

void PlacementAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                    std::weak_ptr<IAdInitializationListener> listener) {
  gameId_ = gameId;
  testMode_ = testMode;
  network_.Initialize([listener](bool ok, const std::string& message) {
    auto l = listener.lock();
    if (!l) return;
    if (ok)
      l->OnInitializationComplete();
    else
      l->OnInitializationFailed(kInitFailed, message);
  });
}

void PlacementAdNetwork::Load(const std::string& placementId, std::weak_ptr<IAdLoadListener> listener) {
  network_.Load(placementId, [listener](const std::string& id, bool filled, const std::string& message) {
    auto l = listener.lock();
    if (!l) return;
    if (filled)
      l->OnAdLoaded(id);
    else
      l->OnAdFailedToLoad(id, kNoFill, message);
  });
}

void PlacementAdNetwork::Show(const std::string& placementId, std::weak_ptr<IAdShowListener> listener) {
  SimulatedAdNetwork::ShowCallbacks callbacks;
  // The id is captured by value because the caller's string may be gone when the callback runs.
  callbacks.started = [listener, placementId] {
    if (auto l = listener.lock()) l->OnAdShowStart(placementId);
  };
  callbacks.failed = [listener, placementId](const std::string& message) {
    if (auto l = listener.lock()) l->OnAdShowFailure(placementId, kShowFailed, message);
  };
  // Any outcome other than Completed is reported as SKIPPED.
  callbacks.ended = [listener, placementId](AdShowOutcome outcome) {
    if (auto l = listener.lock())
      l->OnAdShowComplete(placementId, outcome == AdShowOutcome::Completed ? ShowCompletionState::COMPLETED
                                                                           : ShowCompletionState::SKIPPED);
  };
  // There is no separate ad unit here, so the placement id serves as both the unit and the
  // placement.
  network_.Show(placementId, placementId, std::move(callbacks));
}

}  // namespace engine

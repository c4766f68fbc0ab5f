#pragma once
// The surface of an ad network driven one placement at a time, over the simulated network:
// initialise with a game id and an initialisation listener, load a placement with a load
// listener, show one with a show listener. Listeners are held weakly: one that is gone hears
// nothing. Events arrive through the services' queue.
#include <memory>
#include <string>

#include "platform/services/SimulatedAdNetwork.h"

namespace engine {

enum class ShowCompletionState { SKIPPED = 0, COMPLETED = 1, UNKNOWN = 2 };

class IAdInitializationListener {
 public:
  virtual ~IAdInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(int error, const std::string& message) = 0;
};

class IAdLoadListener {
 public:
  virtual ~IAdLoadListener() = default;
  virtual void OnAdLoaded(const std::string& placementId) = 0;
  virtual void OnAdFailedToLoad(const std::string& placementId, int error, const std::string& message) = 0;
};

class IAdShowListener {
 public:
  virtual ~IAdShowListener() = default;
  virtual void OnAdShowFailure(const std::string& placementId, int error, const std::string& message) = 0;
  virtual void OnAdShowStart(const std::string& placementId) = 0;
  virtual void OnAdShowClick(const std::string& placementId) = 0;
  virtual void OnAdShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class PlacementAdNetwork {
 public:
  explicit PlacementAdNetwork(SimulatedAdNetwork& network) : network_(network) {}

  void Initialize(const std::string& gameId, bool testMode, std::weak_ptr<IAdInitializationListener> listener);
  bool isInitialized() const { return network_.IsInitialized(); }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  void Load(const std::string& placementId, std::weak_ptr<IAdLoadListener> listener);
  void Show(const std::string& placementId, std::weak_ptr<IAdShowListener> listener);

 private:
  SimulatedAdNetwork& network_;
  std::string gameId_;
  bool testMode_ = false;
};

}  // namespace engine

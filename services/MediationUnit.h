#pragma once
// The part both ad units of the mediation service share: the unit's id, the name it goes by in
// analytics, the load delay and the retries of failed loads with a growing wait.
#include <memory>
#include <string>

#include "platform/core/Routine.h"

namespace engine {
class MediationSdk;
}

namespace Brawler {

class MediationAdService;

class MediationUnit {
 public:
  MediationUnit(std::weak_ptr<MediationAdService> owner, std::string adUnitId, std::string placementId);
  virtual ~MediationUnit() = default;

  std::weak_ptr<MediationAdService> owner;
  std::string _adUnitId;
  /// "reward" or "inter": names the unit in the reward-received event.
  std::string placementId;
  /// Failed loads since the last successful one.
  int retryAttempt = 0;
  /// Seconds before every load request.
  float wait = 1.0f;

  virtual bool IsReady() const = 0;
  virtual void ShowAd(const std::string& placement) = 0;

  /// The platform's mediation SDK, or null when the engine has no services module.
  static engine::MediationSdk* Sdk();

 protected:
  /// Asks the SDK for an ad after the unit's wait (on the global controller, across scenes).
  void RequestLoad();
  /// A load failed: one more attempt after a growing wait, up to the retry limit.
  void Retry();
  void Loaded() { retryAttempt = 0; }
  virtual void LoadNow() = 0;

 private:
  static engine::Routine LoadAfter(std::weak_ptr<MediationAdService> owner, bool rewarded, float seconds, bool retry);
  virtual bool rewardedUnit() const = 0;
};

}  // namespace Brawler

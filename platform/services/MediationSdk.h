#pragma once
// The surface of an ad-mediation SDK over the simulated network: an SDK key, initialisation,
// privacy flags, and per kind of unit (rewarded, interstitial) load, ready and show by ad-unit id
// with a placement name, and the SDK's events. Events arrive through the services' queue.
#include <string>

#include "platform/core/Event.h"
#include "platform/services/SimulatedAdNetwork.h"

namespace engine {

class MediationSdk {
 public:
  struct UnitEvents {
    Event<const std::string&> loaded;           // ad-unit id
    Event<const std::string&, int> loadFailed;  // ad-unit id, error code
    Event<const std::string&> displayed;
    Event<const std::string&> clicked;
    Event<const std::string&> hidden;
    Event<const std::string&, int> displayFailed;
    Event<const std::string&> revenuePaid;     // rewarded units only
    Event<const std::string&> rewardReceived;  // rewarded units only
  };

  explicit MediationSdk(SimulatedAdNetwork& network) : network_(network) {}

  void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
  const std::string& sdkKey() const { return sdkKey_; }
  void InitializeSdk();
  bool IsInitialized() const { return network_.IsInitialized(); }

  void SetHasUserConsent(bool value) {
    consent_ = value;
    consentSet_ = true;
  }
  void SetDoNotSell(bool value) { doNotSell_ = value; }
  void SetIsAgeRestrictedUser(bool value) { ageRestricted_ = value; }
  void SetMuted(bool value) { muted_ = value; }
  bool hasUserConsent() const { return consent_; }
  bool consentSet() const { return consentSet_; }
  bool doNotSell() const { return doNotSell_; }
  bool ageRestrictedUser() const { return ageRestricted_; }
  bool muted() const { return muted_; }

  void LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, rewarded); }
  bool IsRewardedAdReady(const std::string& adUnitId) const { return network_.IsReady(adUnitId); }
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, placement, rewarded, true);
  }
  void LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, interstitial); }
  bool IsInterstitialReady(const std::string& adUnitId) const { return network_.IsReady(adUnitId); }
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, placement, interstitial, false);
  }

  UnitEvents rewarded;
  UnitEvents interstitial;

 private:
  void Load(const std::string& adUnitId, UnitEvents& events);
  void Show(const std::string& adUnitId, const std::string& placement, UnitEvents& events, bool pays);

  SimulatedAdNetwork& network_;
  std::string sdkKey_;
  static constexpr int kInitAttempts = 5;
  bool initRequested_ = false;
  int initFailures_ = 0;
  bool consent_ = false, consentSet_ = false, doNotSell_ = false, ageRestricted_ = false, muted_ = false;
};

}  // namespace engine

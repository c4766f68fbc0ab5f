#pragma once
// The ad service used whenever remote configuration does not say "AD_Source" 1: it drives the
// second ad network one placement at a time and keeps one readiness entry per placement text.
// With "AD_Source" 0 it never starts the network and refuses every ad.
#include <map>
#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "platform/services/PlacementAdNetwork.h"
#include "services/AdServiceBase.h"

namespace Brawler {

class FallbackAdService : public AdServiceBase,
                          public engine::IAdInitializationListener,
                          public engine::IAdLoadListener,
                          public engine::IAdShowListener {
 public:
  std::map<std::string, bool> _adReady;

  void Init() override;
  bool IsPlacementReady(const std::string& placement) override;
  bool isAdReady(const std::string& placement) const;
  void LoadAd(const std::string& placement) override;
  void ShowAd(const std::string& placement) override;
  bool IsTestAds() const { return false; }

  void OnInitializationComplete() override;
  void OnInitializationFailed(int error, const std::string& message) override;
  void OnAdLoaded(const std::string& placementId) override;
  void OnAdFailedToLoad(const std::string& placementId, int error, const std::string& message) override;
  void OnAdShowFailure(const std::string& placementId, int error, const std::string& message) override;
  void OnAdShowStart(const std::string& placementId) override;
  void OnAdShowClick(const std::string& placementId) override;
  void OnAdShowComplete(const std::string& placementId, engine::ShowCompletionState state) override;

  int initFailures() const { return initFailures_; }
  int loadFailures(const std::string& placement) const;

 protected:
  bool AdsSwitchedOff() const override;
  bool CallbackBeforeInputOnSkip() const override { return true; }

 private:
  std::shared_ptr<FallbackAdService> Self();
  void StartNetwork();
  static engine::Routine After(std::weak_ptr<FallbackAdService> self, float seconds, std::string placement);

  int initFailures_ = 0;
  std::map<std::string, int> loadFailures_;
};

}  // namespace Brawler

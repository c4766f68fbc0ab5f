#pragma once

#include <memory>
#include <string>

#include "foundation/DataObject.h"
#include "platform/core/Routine.h"
#include "services/IADSService.h"

namespace Brawler {

class BannerAds;

/// The advertisement front end: it holds the ad service chosen once remote configuration has
/// answered and forwards every request to it. Until then it holds a service with no ads, so a
/// caller never meets an empty one.
class AdsModel : public DataObject<AdsModel> {
 public:
  static constexpr const char* DataObjectName = "AdsModel";

  /// The front end; made when there is none.
  static AdsModel* Instance();

  AdsModel();
  ~AdsModel() override;

  std::shared_ptr<IADSService> adsService;
  /// True once a service has been chosen and started.
  bool Initialized = false;

  /// Once: waits on the global controller (which lives across scenes) for remote configuration,
  /// then chooses the service by "AD_Source" (1: mediation, anything else: the fallback) and
  /// starts it.
  void Initialize();
  bool initializing() const { return initializing_; }

  bool IsAdvertismentReady(const std::string& placement);
  void ShowVideoForReward(AdCallback callback, RewardedPlacement placement);
  void ShowVideoForReward(AdCallback callback);
  void ShowWinVideo(AdCallback callback, InterstitialPlacement placement);
  void ShowFleeVideo(AdCallback callback, InterstitialPlacement placement, bool story);
  void ShowStoryRv(AdCallback callback, WinVideoPlacement placement);
  void ShowWinRvVideo(AdCallback callback, WinVideoPlacement placement, bool story);
  /// Banner requests: nothing unless "Settings/BannerAds.json" enables the banners, which the front
  /// end's start-up then makes (`banners`); off by default.
  void ShowBannerAndHideOthers(BannerPlace place, bool hideAll);
  std::unique_ptr<BannerAds> banners;

  /// The service for an "AD_Source" value.
  static std::shared_ptr<IADSService> MakeService(int adSource);

 private:
  engine::Routine InitializeRoutine();
  bool initializing_ = false;
};

}  // namespace Brawler

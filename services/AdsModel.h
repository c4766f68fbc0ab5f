#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/DataObject.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "services/IADSService.h"

namespace Brawler {

/// The advertisement front end: it holds the ad service chosen once remote configuration has
/// answered and forwards every request to it. Start-up makes it and initializes it.
class AdsModel : public DataObject<AdsModel> {
 public:
  static constexpr const char* DataObjectName = "AdsModel";

  /// The front end; made when there is none.
  static AdsModel* Instance();

  /// Makes the ad service for a remote "AD_Source" value (1: mediation, else the fallback). The ad
  /// services set it when they are there; until then no service is chosen and no ad is ready.
  using ServiceMaker = std::function<std::shared_ptr<IADSService>(int adSource)>;
  static inline ServiceMaker serviceMaker;
  /// Filled in by start-up: the lasting component the ad start-up runs on (the global controller).
  static inline std::function<engine::Component*()> routineHost;

  std::shared_ptr<IADSService> adsService;
  bool Initialized = false;

  /// Once: waits on the global controller (which lives across scenes) for remote configuration,
  /// then chooses and starts the ad service.
  void Initialize();
  bool IsAdvertismentReady(const std::string& placement);
  void ShowBannerAndHideOthers(BannerPlace /*place*/, bool /*hideAll*/) {}

  bool initializing() const { return initializing_; }

 private:
  engine::Routine InitializeRoutine();
  bool initializing_ = false;
};

}  // namespace Brawler

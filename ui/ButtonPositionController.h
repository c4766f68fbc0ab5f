#pragma once
// Where the store's souls button and roulette marker sit for a locked card's buying type.
#include "foundation/HeroStoreData.h"
#include "ui/StoreSettings.h"

namespace Brawler {

class IButtonPositionController {
 public:
  virtual ~IButtonPositionController() = default;
  virtual void ChangePosition(HeroBuyingType type) = 0;
};

class ButtonPositionController : public IButtonPositionController {
 public:
  void Construct(StoreSettings* storeSettings) { settings = storeSettings; }
  /// Souls: the souls button to (0, -400); SoulsAndRoulette: that and the roulette marker to
  /// (0, -220); Roulette: the marker to (0, -325); other types move nothing.
  void ChangePosition(HeroBuyingType type) override;

 private:
  StoreSettings* settings = nullptr;
};

}  // namespace Brawler

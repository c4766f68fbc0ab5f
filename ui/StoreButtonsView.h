#pragma once
// The store's prices for the centred card: coins, souls, or the videos watched of the video price
// with its bar; and the buttons' unlocked look after a purchase.
#include "foundation/HeroStoreData.h"
#include "progression/BuyHeroBase.h"
#include "progression/HeroUnlocker.h"
#include "ui/ButtonSwitcher.h"
#include "ui/StoreSettings.h"

namespace Brawler {

class StoreButtonsView : public IButtonViewSetuper, public IButtonViewOnUnlock {
 public:
  void Construct(StoreSettings* storeSettings, ISwitcher* switcher);
  void SetupButtonView(const HeroCard& card) override;
  void SetupButtonViewOnUnlock(HeroBuyingType buyingType) override;

 private:
  StoreSettings* settings = nullptr;
  ISwitcher* switcher = nullptr;
};

}  // namespace Brawler

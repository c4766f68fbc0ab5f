#pragma once
// Which of the store's buttons and markers show for the centred card: the start button (or the story
// session's choose button) for an owned hero, else the purchase buttons or the marker of its buying
// type; every other one of the ten is hidden.
#include "foundation/ApplicationInstaller.h"
#include "foundation/HeroStoreData.h"
#include "ui/StoreSettings.h"

namespace Brawler {

class ISwitcher {
 public:
  virtual ~ISwitcher() = default;
  virtual void SwitchButtonsInStore(HeroBuyingType heroBuyingType, bool isUnlocked) = 0;
};

class ButtonSwitcher : public ISwitcher {
 public:
  void Construct(StoreSettings* storeSettings, IActivator* activator);
  void SwitchButtonsInStore(HeroBuyingType heroBuyingType, bool isUnlocked) override;

 private:
  StoreSettings* settings = nullptr;
  IActivator* activator = nullptr;
};

}  // namespace Brawler

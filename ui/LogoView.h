#pragma once
// The store's name plate: the centred hero's name on the normal or the epic plate, and the game's
// own plate again when the store closes.
#include "foundation/HeroStoreData.h"
#include "ui/Menu.h"
#include "ui/StoreSettings.h"

namespace Brawler {

class ILogoHandler {
 public:
  virtual ~ILogoHandler() = default;
  virtual void SetName(const HeroCard& heroCard) = 0;
};

class LogoView : public ILogoHandler, public ILogoBackHandler {
 public:
  void Construct(LogoSettings* logoSettings) { settings = logoSettings; }
  void SetName(const HeroCard& heroCard) override;
  void SetLogo() override;

 private:
  LogoSettings* settings = nullptr;
};

}  // namespace Brawler

#pragma once
// The menu scene's installer of the hero store: the store component of the scene, its controls and
// name plate as the scene gives them, the services that switch, place, price and wire the buttons,
// the name plate and the hero model, the hero unlocker, the event hub, the session starter and the
// three purchase routes.
#include "platform/di/MonoInstaller.h"
#include "ui/StoreSettings.h"

namespace Brawler {

class HeroStoreInstaller : public engine::MonoInstaller {
 public:
  StoreSettings storeSettings;
  LogoSettings logoSettings;

  template <class V>
  void Fields(V& v) {
    storeSettings.Fields(v, "storeSettings.");
    logoSettings.Fields(v, "logoSettings.");
  }

  void InstallBindings(engine::DiContainer& container) override;
};

}  // namespace Brawler

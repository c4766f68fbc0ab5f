#pragma once
// The menu scene's installer of the small interface services: text showing and effect playing.
#include "platform/di/MonoInstaller.h"

namespace Brawler {

class UIInstaller : public engine::MonoInstaller {
 public:
  void InstallBindings(engine::DiContainer& container) override;
};

}  // namespace Brawler

#pragma once

#include "platform/di/MonoInstaller.h"

namespace Brawler {

/// Binds the saver of the main save with its folder path and cipher.
class SaveSystemInstaller : public engine::MonoInstaller {
 public:
  void InstallBindings(engine::DiContainer& container) override;
};

}  // namespace Brawler

#pragma once

#include <memory>

#include "foundation/Settings.h"
#include "platform/di/ScriptableObjectInstaller.h"

namespace Brawler {

/// The installer asset that binds the settings object, made at once.
class SettingsInstaller : public engine::ScriptableObjectInstaller {
 public:
  static constexpr const char* AssetName = "SettingsInstaller";

  std::shared_ptr<Settings> settings = Settings::LoadAsset();

  void InstallBindings(engine::DiContainer& container) override;
};

}  // namespace Brawler

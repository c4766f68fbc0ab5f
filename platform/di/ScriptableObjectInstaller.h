#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/di/Installer.h"

namespace engine {

// An installer that is a data asset: a plain object holding values (filled in from the asset's
// data) that it binds. Assets are made by name from a registry the game fills at start.
class ScriptableObjectInstaller : public Installer {
 public:
  using Maker = std::function<std::unique_ptr<ScriptableObjectInstaller>()>;

  // Registers (or replaces) the maker of the installer asset called name.
  static void Register(const std::string& name, Maker make);
  template <class T>
  static void Register(const std::string& name) {
    Register(name, [] { return std::make_unique<T>(); });
  }
  static bool IsRegistered(const std::string& name);
  // A new installer asset; throws DiError naming the asset when no such name is registered.
  static std::unique_ptr<ScriptableObjectInstaller> Create(const std::string& name);
  // Forgets every registration (tests).
  static void ClearRegistry();
};

}  // namespace engine

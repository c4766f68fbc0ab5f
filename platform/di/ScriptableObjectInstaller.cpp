/*
 * Maps installer asset names to maker functions in one function-local static map. Create() looks a
 * name up and calls its maker, so the maker runs again on each call.
 */
#include "platform/di/ScriptableObjectInstaller.h"

#include <map>

#include "platform/di/DiError.h"

namespace engine {

namespace {

std::map<std::string, ScriptableObjectInstaller::Maker>& Registry() {
  static std::map<std::string, ScriptableObjectInstaller::Maker> makers;
  return makers;
}

}  // namespace

void ScriptableObjectInstaller::Register(const std::string& name, Maker make) { Registry()[name] = std::move(make); }

bool ScriptableObjectInstaller::IsRegistered(const std::string& name) { return Registry().count(name) != 0; }

std::unique_ptr<ScriptableObjectInstaller> ScriptableObjectInstaller::Create(const std::string& name) {
  const auto found = Registry().find(name);
  // Calling an empty std::function would throw std::bad_function_call, so a name registered
  // without a maker is reported like an unknown one.
  if (found == Registry().end() || !found->second)
    throw DiError("no installer asset is registered as \"" + name + "\"");
  std::unique_ptr<ScriptableObjectInstaller> installer = found->second();
  if (!installer) throw DiError("the installer asset \"" + name + "\" could not be made");
  return installer;
}

void ScriptableObjectInstaller::ClearRegistry() { Registry().clear(); }

}  // namespace engine

#pragma once
// Registering a component type for data and for injection in one call:
//
//   engine::RegisterComponent<HealthDamageManager>("HealthDamageManager");
//
// The type becomes available to templates and scenes (ComponentRegistry) and, when it has a
// Construct or Inject method, a scene context injects its instances in that scene when it runs.
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/ComponentRegistry.h"
#include "platform/di/DiContainer.h"

namespace engine {

class Injectables {
 public:
  using Injector = std::function<void(Component&, DiContainer&)>;

  template <class T>
  static void Register() {
    Table()[typeid(T)] = [](Component& c, DiContainer& container) { container.Inject(static_cast<T&>(c)); };
  }
  /// The injector of a component's exact type, or null when its type has none.
  static const Injector* Find(const Component& c) {
    auto it = Table().find(typeid(c));
    return it == Table().end() ? nullptr : &it->second;
  }

 private:
  static std::unordered_map<std::type_index, Injector>& Table();
};

namespace detail {
template <class T>
concept HasInjectMethod = requires {
  &T::Construct;
}
|| requires { &T::Inject; };
}  // namespace detail

template <class T>
void RegisterComponent(const std::string& name) {
  ComponentRegistry::Register<T>(name);
  if constexpr (detail::HasInjectMethod<T>) Injectables::Register<T>();
}

}  // namespace engine

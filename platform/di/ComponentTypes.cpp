/*
 * Holds the one table of injectors by component type, made on first use.
 */
#include "platform/di/ComponentTypes.h"

namespace engine {

std::unordered_map<std::type_index, Injectables::Injector>& Injectables::Table() {
  static std::unordered_map<std::type_index, Injector> table;
  return table;
}

}  // namespace engine

#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace engine {

// The readable C++ name of a type, e.g. "engine::DiContainer", for messages.
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
  return TypeName(typeid(T));
}

}  // namespace engine

/*
 * Turns the names held by type_info and type_index into readable ones with the C++ ABI demangler.
 */
#include "platform/di/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

std::string Demangled(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the holder releases it with free.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace

std::string TypeName(const std::type_info& type) { return Demangled(type.name()); }

std::string TypeName(std::type_index type) { return Demangled(type.name()); }

}  // namespace engine

#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A binding or an injection that cannot be done: nothing bound, more than one match,
// a dependency cycle, an unknown installer asset.
class DiError : public std::runtime_error {
 public:
  explicit DiError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine

#pragma once

namespace engine {

// Bound under this interface, an object is initialized once when its context has run
// (after every binding is installed and every scene object is injected).
class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Initialize() = 0;
};

}  // namespace engine

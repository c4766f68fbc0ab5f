#pragma once

namespace engine {

class DiContainer;

// Puts bindings into a context's container when the context runs.
class Installer {
 public:
  virtual ~Installer() = default;
  virtual void InstallBindings(DiContainer& container) = 0;
};

}  // namespace engine

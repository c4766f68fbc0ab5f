#pragma once

namespace engine {

// Bound under this interface, an object is disposed when its context ends, in the reverse
// order of the context's start.
class IDisposable {
 public:
  virtual ~IDisposable() = default;
  virtual void Dispose() = 0;
};

}  // namespace engine

#pragma once
// A fighter that trampolines can bounce.

namespace engine {
class Rigidbody2D;
}

namespace Brawler::Interfaces {

class Itrampoline {
 public:
  virtual ~Itrampoline() = default;
  virtual bool CanTramp() const = 0;
  virtual void SetTrampoline() = 0;
  virtual bool Alive() const = 0;
  virtual engine::Rigidbody2D* ChestRB() const = 0;
};

}  // namespace Brawler::Interfaces

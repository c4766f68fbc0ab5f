#pragma once
// What the touch controls ask of the first lesson's controls hint: while it keeps the fire stick
// locked, a touch on the right half reaches neither the aim stick nor the jump button.
namespace Brawler {

class ITutorFireGate {
 public:
  virtual ~ITutorFireGate() = default;
  virtual bool FireLocked() const = 0;
};

}  // namespace Brawler

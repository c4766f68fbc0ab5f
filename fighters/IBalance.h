#pragma once
// A fighter's balance: height keeping, the upright force pair and getting up.

namespace Brawler::Interfaces {

class IBalance {
 public:
  virtual ~IBalance() = default;
  virtual void GetHeight() = 0;
  virtual void KeepUpRight() = 0;
  virtual void MidAirBalance() = 0;
  virtual void MidAirRotationControl() = 0;
  virtual void CharacterGetUp() = 0;
  virtual void CharacterStop() = 0;
};

}  // namespace Brawler::Interfaces

#pragma once
// A body turned at a steady rate while `isTorsion` is set; once found unset, it stops for good.
#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::Level {

class TorsionPlatform : public engine::Component {
 public:
  enum class TorsionDirection : int { positive = 0, negative = 1 };
  bool isTorsion = true;
  TorsionDirection torsionDirectionType = TorsionDirection::negative;
  float torsionSpeed = 30;
  engine::Ref<engine::Rigidbody2D> rb;

  template <class V>
  void Fields(V& v) {
    v("isTorsion", isTorsion);
    v("torsionDirectionType", torsionDirectionType);
    v("torsionSpeed", torsionSpeed);
  }
  void Awake() override;
  void Start() override;
  /// The angle one physics step from now.
  float QTorsion() const;

 private:
  engine::Routine Torsion();
};

}  // namespace Brawler::Level

template <>
struct Brawler::EnumNames<Brawler::Level::TorsionPlatform::TorsionDirection> {
  static constexpr std::array<const char*, 2> names = {"positive", "negative"};
};

#pragma once
// Turns an impact effect's particles to the contact normal it was placed at, each time it is enabled.
#include <vector>

#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler {

class RotateTextureSheet : public engine::Component {
 public:
  enum class rotType : int { type1 = 0, type2 = 1 };
  std::vector<engine::Ref<engine::ParticleSystem>> systemWithSheet;
  engine::Vector2 normal{0, 1};
  rotType type = rotType::type1;

  template <class V>
  void Fields(V& v) {
    v("systemWithSheet", systemWithSheet);
    v("rotType", type);  // "type" names the component in data
  }
  void OnEnable() override;
  /// The start rotation in degrees for a contact normal.
  static float Angle(engine::Vector2 normal, rotType type);
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::RotateTextureSheet::rotType> {
  static constexpr std::array<const char*, 2> names = {"type1", "type2"};
};

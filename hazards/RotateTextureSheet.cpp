/*
 * On enable, writes the angle of `normal` to the particle systems in radians, so `normal` must be
 * set before that.
 */
#include "hazards/RotateTextureSheet.h"

namespace Brawler {

float RotateTextureSheet::Angle(engine::Vector2 n, rotType type) {
  float a = engine::Vector2::Angle(n, {0, 1});
  if (type == rotType::type2) a = -a;
  // Vector2::Angle has no sign, so the right-hand side is mirrored: (1, 0) gives 270 for type1 and
  // 450 for type2, (-1, 0) gives 90 and -90.
  if (n.x > 0) a = 360 - a;
  return a;
}

void RotateTextureSheet::OnEnable() {
  const float radians = Angle(normal, type) * 0.017453292f;
  for (engine::Ref<engine::ParticleSystem>& system : systemWithSheet)
    if (system) system->main().startRotation = radians;
}

}  // namespace Brawler

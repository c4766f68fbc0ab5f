#pragma once
// A hole left where a shot met a surface: each time it is switched on it shows one of its sprites
// in its start colour, turned at random, and after `delay` seconds fades out over `fadeTime`.
#include <random>
#include <string>
#include <vector>

#include "foundation/RandomSeed.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::Weapons {

class BulletHole : public engine::Component {
 public:
  std::vector<std::string> spr;  // sprite images under the assets folder
  float delay = 2;
  float fadeTime = 1;
  engine::Color startColor;
  engine::Ref<engine::SpriteRenderer> rend;

  template <class V>
  void Fields(V& v) {
    v("spr", spr);
    v("delay", delay);
    v("fadeTime", fadeTime);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Fade();
  std::minstd_rand rng_{RandomSeed()};
};

}  // namespace Brawler::Weapons

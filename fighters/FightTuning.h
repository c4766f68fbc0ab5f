#pragma once
// The tuning values the fighters read from the global tuning asset, under the asset's own names.
#include <cstdint>

#include "platform/core/ComponentRegistry.h"

namespace Brawler {

struct FightTuning {
  struct Specials {
    float damage = 5;
    float rate = 1;
    float timeEnabled = 3;
    float healthToEnable = 30;
  };
  struct Layers {
    uint32_t bodyLayerMask = (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11);
    int bodyLayer = 8, enemyBodyLayer = 9, secondBodyLayer = 10, secondEnemyBodyLayer = 11;
    uint32_t walkableLayer = (1u << 0) | (1u << 12);
  };
  float trampolineCooldown = 0.5f;
  engine::PrefabRef healEffect{"HealNumber"};
  engine::PrefabRef damageEffect{"DamageNumber"};
  float punchDamage = 10;
  float punchDeathForce = 40;
  engine::PrefabRef punchEffect;
  float punchForce = 15;
  float dropChance = 20;
  float knuckleRadius = 0.12f;
  float meleeCooldown = 0.3f;
  float charStopTimer = 0.5f;
  Specials specials;
  Layers layerMask;
};

}  // namespace Brawler

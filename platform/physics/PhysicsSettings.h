#pragma once
// The physics settings a project keeps in data: gravity, solver iterations, the layer names and
// which layer pairs never collide.
//
//   { "gravity": [0, -9.81], "velocityIterations": 8, "positionIterations": 3,
//     "queriesHitTriggers": true,
//     "layerNames": { "8": "body", "9": "enemyBody" },
//     "ignoredLayerPairs": [[8, 8], [9, 12]] }
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/MathJson.h"

namespace engine {

struct PhysicsSettings {
  Vector2 gravity{0.0f, -9.81f};
  int velocityIterations = 8;  // 1..100
  int positionIterations = 3;  // 1..100
  bool queriesHitTriggers = true;
  std::map<int, std::string> layerNames;            // layer (0..31) -> name
  std::vector<std::vector<int>> ignoredLayerPairs;  // each [layerA, layerB]

  template <class V>
  void Fields(V& v) {
    v("gravity", gravity);
    v("velocityIterations", velocityIterations);
    v("positionIterations", positionIterations);
    v("queriesHitTriggers", queriesHitTriggers);
    v("layerNames", layerNames);
    v("ignoredLayerPairs", ignoredLayerPairs);
  }

  /// Reads settings from JSON text. Text that does not parse or does not fit leaves `out` untouched,
  /// returns false and says why in `error`. Values out of range are fixed when they are applied.
  static bool FromJsonText(const std::string& text, PhysicsSettings& out, std::string* error = nullptr);
};

}  // namespace engine

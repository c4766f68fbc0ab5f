#pragma once
// The beam of a line gun: drawn at once from the muzzle along the bullet's +x axis to the first thing
// it meets (or its reach), split into segments, shown thin, then thick with its edge collider on
// (bodies it touches are pushed along it and hurt by the bullet's collision effects), then fading,
// then switched off back to its pool.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Gradient.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::Weapons {

class LineDrawer : public engine::Component {
 public:
  engine::Gradient thinGrad;
  float thinWidth = 0.02f;
  float thinTime = 0.05f;
  /// The materials of the thick look (one drawing pass each) and of the thin one.
  std::vector<std::shared_ptr<engine::Material>> thickMat;
  std::shared_ptr<engine::Material> thinLineMat;
  float fadeTime = 0.2f;
  float rayLenght = 12;
  float maxSegmentLenght = 1;
  uint32_t layersToHit = 0xFFFFFFFFu;

  engine::Ref<engine::LineRenderer> line;
  engine::Ref<engine::EdgeCollider2D> col;
  float lineForce = 0;
  float startWidth = 1;
  engine::Gradient startColor;
  uint32_t newLayers = 0xFFFFFFFFu;
  /// The beam's length of the last draw.
  float length = 0;

  template <class V>
  void Fields(V& v) {
    v("thinGrad", thinGrad);
    v("thinWidth", thinWidth);
    v("thinTime", thinTime);
    v("thickMat", thickMat);
    v("thinLineMat", thinLineMat);
    v("fadeTime", fadeTime);
    v("rayLenght", rayLenght);
    v("maxSegmentLenght", maxSegmentLenght);
    v("layersToHit", layersToHit);
  }

  void Awake() override;
  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  /// Fires the beam; `layer` is the bullet's layer number.
  void DrawLine(int layer);
  /// The number of segments of a beam of that length: max(1, length / maxSegment rounded half to even).
  static int Segments(float length, float maxSegment);
  /// The line's points for a beam of that length in that many segments, along +x.
  static std::vector<engine::Vector2> Points(float length, int segments);

 private:
  engine::Routine Beam();
};

}  // namespace Brawler::Weapons

#pragma once
// Keeps the floor in the match camera's picture: a member of the camera's target group that stands
// on the ground below the lowest framed fighter (found by a ray down against the walkable layers),
// so that a jump widens the view upward instead of lifting the floor out of it. With no ground
// within `reach` below (a fighter over a pit) it weighs nothing.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/TargetGroup.h"

namespace Brawler::Matches {

class CameraFloorAnchor : public engine::Component {
 public:
  engine::Ref<engine::TargetGroup> group;
  /// How far below the lowest fighter the ground is looked for.
  float reach = 6.0f;
  /// The anchor's weight in the group (as heavy as a fighter) and its radius.
  float weight = 1.0f;
  float radius = 0.2f;
  /// Layers the ray stops on; 0: the walkable layers of the tuning asset.
  int groundMask = 0;

  template <class V>
  void Fields(V& v) {
    v("group", group);
    v("reach", reach);
    v("weight", weight);
    v("radius", radius);
    v("groundMask", groundMask);
  }

  /// Before the cameras frame the group (their LateUpdate).
  void Update() override;
  /// Whether the anchor stands on the floor this frame.
  bool grounded() const { return grounded_; }

 private:
  bool grounded_ = false;
};

}  // namespace Brawler::Matches

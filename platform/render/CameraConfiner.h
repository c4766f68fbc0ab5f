#pragma once
// A virtual-camera extension that keeps the view inside the level's bounds: a polygon in world
// space (or a rectangle). With `confineScreenEdges` the whole view stays inside (a view wider
// than a rectangle is centred on it); otherwise only the camera's centre. The correction can
// be damped.
#include <vector>

#include "platform/render/CameraExtension.h"

namespace engine {

class CameraConfiner : public CameraExtension {
 public:
  /// World-space corners of the bounds (three or more; a four-corner axis-aligned box is
  /// treated as a rectangle).
  void SetBoundingShape(std::vector<Vector2> points) { points_ = std::move(points); }
  void SetBounds(Rect r) { points_ = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}}; }
  const std::vector<Vector2>& boundingShape() const { return points_; }
  bool confineScreenEdges() const { return confineScreenEdges_; }
  void setConfineScreenEdges(bool b) { confineScreenEdges_ = b; }
  float damping() const { return damping_; }
  void setDamping(float d) { damping_ = d < 0.0f ? 0.0f : d; }

  bool IsValid() const { return points_.size() >= 3; }
  /// Whether the last update moved that camera.
  bool CameraWasDisplaced(const VirtualCamera& camera);

  void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                 float deltaTime) override;
  unsigned StagesRun() const override { return StageBit(CameraStage::Body); }

  /// The move that brings a point inside the bounds (zero when it is inside).
  Vector2 ConfinePoint(Vector2 p) const;

  template <class V>
  void Fields(V& v) {
    v("boundingShape", points_);
    v("confineScreenEdges", confineScreenEdges_);
    v("damping", damping_);
  }

 private:
  struct Extra {
    Vector2 previousDisplacement;
    float displacement = 0.0f;
  };
  bool IsRectangle(Rect& out) const;
  Vector2 ConfineView(Vector2 center, Vector2 half) const;

  std::vector<Vector2> points_;
  bool confineScreenEdges_ = true;
  float damping_ = 0.0f;
};

}  // namespace engine

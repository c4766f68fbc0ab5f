#pragma once
// A trail behind a moving object: a point is left each time the object has moved
// `minVertexDistance`, and points older than `time` seconds (game time) fade away. Width and
// colour run from the object (0) to the oldest point (1).
#include <deque>
#include <vector>

#include "platform/render/StrokeRenderer.h"

namespace engine {

class TrailRenderer : public StrokeRenderer {
 public:
  float time() const { return time_; }
  void setTime(float t) { time_ = t; }
  float minVertexDistance() const { return minVertexDistance_; }
  void setMinVertexDistance(float d) { minVertexDistance_ = d; }
  /// While false no new points are left (the old ones still fade).
  bool emitting() const { return emitting_; }
  void setEmitting(bool e) { emitting_ = e; }
  /// Destroy the object once the trail has faded away while not moving.
  bool autodestruct() const { return autodestruct_; }
  void setAutodestruct(bool a) { autodestruct_ = a; }

  /// Forgets every point.
  void Clear() { points_.clear(); }
  /// Points left behind (not counting the object's own position).
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector2 GetPosition(int index) const;

  int ExecutionOrder() const override { return 1000; }  // after the movers
  void OnEnable() override;
  void LateUpdate() override;
  void Draw(Renderer& r) override;

  template <class V>
  void Fields(V& v) {
    StrokeRenderer::Fields(v);
    v("time", time_);
    v("minVertexDistance", minVertexDistance_);
    v("emitting", emitting_);
    v("autodestruct", autodestruct_);
  }

 private:
  struct Point {
    Vector2 position;
    double born = 0.0;
  };
  void DropOld(double now);

  float time_ = 5.0f;
  float minVertexDistance_ = 0.1f;
  bool emitting_ = true;
  bool autodestruct_ = false;
  std::deque<Point> points_;
  std::vector<Vector2> scratch_;
  std::vector<float> at_;
};

}  // namespace engine

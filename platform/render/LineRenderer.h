#pragma once
// A polyline through a list of points, in world space or in the object's local space, with a
// width and a colour gradient along its length.
#include <vector>

#include "platform/render/StrokeRenderer.h"

namespace engine {

class LineRenderer : public StrokeRenderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Grows (with points at the origin) or shrinks the list.
  void setPositionCount(int count);
  /// Out-of-range indices are ignored (logged).
  void SetPosition(int index, Vector2 position);
  Vector2 GetPosition(int index) const;
  void SetPositions(std::vector<Vector2> positions) { positions_ = std::move(positions); }
  const std::vector<Vector2>& positions() const { return positions_; }
  bool useWorldSpace() const { return useWorldSpace_; }
  void setUseWorldSpace(bool w) { useWorldSpace_ = w; }
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }

  void Draw(Renderer& r) override;

  template <class V>
  void Fields(V& v) {
    StrokeRenderer::Fields(v);
    v("positions", positions_);
    v("useWorldSpace", useWorldSpace_);
    v("loop", loop_);
  }

 private:
  std::vector<Vector2> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  std::vector<Vector2> world_;  // scratch
  std::vector<float> at_;
};

}  // namespace engine

/*
 * Keeps a list of points and draws it as a stroke, working out world positions and the share of
 * the length at each point. Draw rebuilds both scratch lists on each call, so the setters have
 * nothing to invalidate.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

void LineRenderer::setPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector2 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Warning("LineRenderer: no point " + std::to_string(index) + " on '" + gameObject()->name() + "'");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector2 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::Draw(Renderer& r) {
  if (positions_.size() < 2) return;
  world_.clear();
  Matrix2D m = transform()->localToWorldMatrix();
  for (Vector2 p : positions_) world_.push_back(useWorldSpace_ ? p : m.MultiplyPoint(p));
  // Width and colour follow the length travelled along the line.
  at_.assign(world_.size(), 0.0f);
  float total = 0.0f;
  for (size_t i = 1; i < world_.size(); ++i) {
    total += Vector2::Distance(world_[i - 1], world_[i]);
    at_[i] = total;
  }
  // Points 0, 3 and 4 units along become 0, 0.75 and 1. If all points coincide, total is 0 and
  // even spacing by index avoids the division.
  for (size_t i = 0; i < at_.size(); ++i) {
    at_[i] = total > 0 ? at_[i] / total : static_cast<float>(i) / static_cast<float>(at_.size() - 1);
  }
  DrawStroke(r, world_, at_, loop_);
}

}  // namespace engine

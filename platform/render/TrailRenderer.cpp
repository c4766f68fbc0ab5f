/*
 * LateUpdate drops expired points from the front of a queue and adds the object's position at the
 * back; Draw walks the queue from newest to oldest and passes it on as a stroke whose fractions
 * are ages.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
constexpr size_t kMaxPoints = 4096;  // a bound for trails that move every frame for a long time
}  // namespace

Vector2 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return points_[static_cast<size_t>(index)].position;
}

// Otherwise an object enabled again elsewhere would draw a line from its old place.
void TrailRenderer::OnEnable() { points_.clear(); }

// Points are queued in order of birth, so the first one young enough ends the search.
void TrailRenderer::DropOld(double now) {
  while (!points_.empty() && now - points_.front().born > time_) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
  double now = Time::time();
  DropOld(now);
  Vector2 p = transform()->position();
  if (emitting_ && (points_.empty() || Vector2::Distance(points_.back().position, p) >= minVertexDistance_)) {
    points_.push_back({p, now});
    if (points_.size() > kMaxPoints) points_.pop_front();
  }
  // Only a trail that has stopped emitting destroys its object; one standing still while emitting
  // does not.
  if (autodestruct_ && points_.size() <= 1 && !emitting_) Object::Destroy(gameObject());
}

void TrailRenderer::Draw(Renderer& r) {
  if (points_.empty() || time_ <= 0) return;
  double now = Time::time();
  scratch_.clear();
  at_.clear();
  // From the object back to the oldest point.
  Vector2 head = transform()->position();
  if (emitting_) {
    scratch_.push_back(head);
    at_.push_back(0.0f);
  }
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    // A point just left at the object's position would make a segment of no length, so it is
    // skipped.
    if (!scratch_.empty() && Vector2::Distance(scratch_.back(), it->position) < 1e-5f) continue;
    scratch_.push_back(it->position);
    // With time_ = 5, a point 2 seconds old sits at 0.4. The early return above rules out division
    // by zero.
    at_.push_back(Mathf::Clamp01(static_cast<float>((now - it->born) / time_)));
  }
  DrawStroke(r, scratch_, at_, false);
}

}  // namespace engine

#include "platform/render/TargetGroup.h"

#include <algorithm>

namespace engine {

void TargetGroup::Awake() {
  for (size_t i = 0; i < dataTargets_.size(); ++i) {
    if (!dataTargets_[i]) continue;
    AddMember(dataTargets_[i].get(), i < dataWeights_.size() ? dataWeights_[i] : 1.0f,
              i < dataRadii_.size() ? dataRadii_[i] : 0.0f);
  }
  dataTargets_.clear();
}

int TargetGroup::FindMember(const Transform* target) const {
  if (!target) return -1;
  for (size_t i = 0; i < members_.size(); ++i) {
    if (members_[i].target.get() == target) return static_cast<int>(i);
  }
  return -1;
}

void TargetGroup::AddMember(Transform* target, float weight, float radius) {
  if (!target) return;
  int index = FindMember(target);
  if (index >= 0) {
    members_[static_cast<size_t>(index)].weight = weight;
    members_[static_cast<size_t>(index)].radius = radius;
    return;
  }
  members_.push_back({target, weight, radius});
}

void TargetGroup::RemoveMember(const Transform* target) {
  std::erase_if(members_, [&](const Member& m) { return m.target.get() == target; });
}

float TargetGroup::MaxWeight() const {
  float w = 0.0f;
  for (const Member& m : members_) {
    if (m.target) w = std::max(w, m.weight);
  }
  return w;
}

bool TargetGroup::IsEmpty() const { return MaxWeight() <= 1e-5f; }

Vector2 TargetGroup::Position() const {
  Vector2 sum{};
  float total = 0.0f;
  for (const Member& m : members_) {
    if (!m.target || m.weight <= 0.0f) continue;
    sum += m.target->position() * m.weight;
    total += m.weight;
  }
  return total > 1e-5f ? sum / total : transform()->position();
}

Rect TargetGroup::BoundingBox() const {
  Vector2 center = Position();
  float maxWeight = MaxWeight();
  if (maxWeight <= 1e-5f) return Rect(center.x, center.y, 0, 0);
  bool any = false;
  Vector2 lo{}, hi{};
  for (const Member& m : members_) {
    if (!m.target || m.weight <= 1e-5f) continue;
    float w = std::min(1.0f, m.weight / maxWeight);
    Vector2 p = Vector2::LerpUnclamped(center, m.target->position(), w);
    float r = std::max(0.0f, m.radius) * w;
    Vector2 a = p - Vector2(r, r), b = p + Vector2(r, r);
    lo = any ? Vector2::Min(lo, a) : a;
    hi = any ? Vector2::Max(hi, b) : b;
    any = true;
  }
  return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

}  // namespace engine

/*
 * Keeps a list of weighted targets and reduces it to a centre or a box. The data lists become
 * members in Awake, and the queries then read each target's current position, so results follow
 * moving targets without any update step. Members whose target is gone stay in the list but are
 * passed over by the queries.
 */
#include "platform/render/TargetGroup.h"

#include <algorithm>

namespace engine {

void TargetGroup::Awake() {
  for (size_t i = 0; i < dataTargets_.size(); ++i) {
    if (!dataTargets_[i]) continue;
    // Going through AddMember merges duplicates: a target listed twice becomes one member with the
    // later weight and radius.
    AddMember(dataTargets_[i].get(), i < dataWeights_.size() ? dataWeights_[i] : 1.0f,
              i < dataRadii_.size() ? dataRadii_[i] : 0.0f);
  }
  // With the target list emptied, another Awake adds nothing and cannot overwrite weights changed
  // since.
  dataTargets_.clear();
}

int TargetGroup::FindMember(const Transform* target) const {
  // Without this a null argument would match a member whose target is gone.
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
  // Here null does match: it removes the members whose target is gone.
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

// Example along x: a member at 0 with weight 1 and radius 1, another at 10 with weight 0.5 and
// radius 2. The centre is 5 / 1.5 = 3.33. The first keeps its place and spans -1 to 1; the second
// has w = 0.5, so it moves to 6.67 with radius 1 and spans 5.67 to 7.67. The box runs from -1 to
// 7.67.
Rect TargetGroup::BoundingBox() const {
  // One walk over the members for the centre (Position), the heaviest weight (MaxWeight) and the
  // places the box is made of: each member's place is asked once, and the sums and comparisons
  // are made in the members' order, as the three walks made them.
  places_.clear();
  Vector2 sum{};
  float total = 0.0f, maxWeight = 0.0f;
  for (const Member& m : members_) {
    const Transform* target = m.target.get();
    if (!target) continue;
    maxWeight = std::max(maxWeight, m.weight);
    if (m.weight <= 0.0f) continue;
    const Vector2 p = target->position();
    sum += p * m.weight;
    total += m.weight;
    places_.push_back({p, m.weight, m.radius});
  }
  const Vector2 center = total > 1e-5f ? sum / total : transform()->position();
  // Past this point the heaviest member is certain to be in places_ and above the loop's
  // threshold, so lo and hi are always set.
  if (maxWeight <= 1e-5f) return Rect(center.x, center.y, 0, 0);
  bool any = false;
  Vector2 lo{}, hi{};
  for (const Place& m : places_) {
    if (m.weight <= 1e-5f) continue;
    float w = std::min(1.0f, m.weight / maxWeight);
    Vector2 p = Vector2::LerpUnclamped(center, m.position, w);
    float r = std::max(0.0f, m.radius) * w;
    Vector2 a = p - Vector2(r, r), b = p + Vector2(r, r);
    // The first place seeds the box; starting from the zero vectors would stretch it to the
    // origin.
    lo = any ? Vector2::Min(lo, a) : a;
    hi = any ? Vector2::Max(hi, b) : b;
    any = true;
  }
  return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

}  // namespace engine

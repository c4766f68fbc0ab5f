#pragma once
// A weighted group of targets for a camera to frame. Each member has a weight (0 leaves it out,
// values between ease it in: its place is pulled toward the group's centre and its radius
// shrinks in proportion to its weight against the heaviest member) and a radius around its
// position that must stay in view.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class TargetGroup : public Component {
 public:
  struct Member {
    Ref<Transform> target;
    float weight = 1.0f;
    float radius = 0.0f;
  };

  std::vector<Member>& members() { return members_; }
  const std::vector<Member>& members() const { return members_; }
  /// The index of a member, or -1.
  int FindMember(const Transform* target) const;
  /// Adds a member (or updates it when it is one already).
  void AddMember(Transform* target, float weight, float radius);
  void RemoveMember(const Transform* target);
  /// No member with a live target and a weight above zero.
  bool IsEmpty() const;
  /// The weighted average of the members' positions (the group's own position when empty).
  Vector2 Position() const;
  /// The box around the members' weighted places and radii (a point at Position() when empty).
  Rect BoundingBox() const;

  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("targets", dataTargets_);
    v("weights", dataWeights_);
    v("radii", dataRadii_);
  }

 private:
  float MaxWeight() const;
  std::vector<Member> members_;
  /// BoundingBox's members with a weight above zero, as their places were asked.
  struct Place {
    Vector2 position;
    float weight, radius;
  };
  mutable std::vector<Place> places_;
  // Members as data lists them (three parallel lists), made into members when the group wakes.
  std::vector<Ref<Transform>> dataTargets_;
  std::vector<float> dataWeights_;
  std::vector<float> dataRadii_;
};

}  // namespace engine

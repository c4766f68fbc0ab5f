/*
 * Simulates a chain of joints as damped springs in world space and turns the transforms to follow
 * them. Start records the rest pose in the frame of the root's parent; each LateUpdate derives
 * targets from it, steps the joints in Simulate and writes rotations in Pose. The simulated
 * positions and velocities are kept apart from the transforms, so Pose can put the transforms back
 * to rest every frame without losing the motion.
 */
#include "platform/render/SpringBone.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

namespace {

// The longest simulated step.
constexpr float kMaxStep = 1.0f / 120.0f;
// Past 64/120 s (about 0.53 s) in one frame the count stops growing and the steps get longer than
// kMaxStep instead.
constexpr int kMaxSubsteps = 64;
// A joint this far from its place (in chain lengths) has been carried off: the chain starts over.
constexpr float kLostAfter = 10.0f;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void SpringBone::setStiffnessForce(float force) {
  if (!Finite(force)) {
    Log::Warning("SpringBone on " + gameObject()->name() + ": stiffness force is not a number; kept " +
                 std::to_string(stiffnessForce_));
    return;
  }
  stiffnessForce_ = force;
}

void SpringBone::setDragForce(float drag) {
  if (!Finite(drag)) {
    Log::Warning("SpringBone on " + gameObject()->name() + ": drag is not a number; kept " +
                 std::to_string(dragForce_));
    return;
  }
  // A drag of zero or more, with the absolute stiffness, keeps the divisor in Simulate at 1 or
  // above.
  dragForce_ = std::max(0.0f, drag);
}

Vector2 SpringBone::JointPosition(int index) const {
  if (index < 0 || index >= jointCount()) return {};
  return joints_[static_cast<size_t>(index)].position;
}

void SpringBone::Start() {
  // Designer values come straight into the fields: the same checks as the setters.
  const float stiffness = stiffnessForce_, drag = dragForce_;
  // The defaults go in first because a refused setter keeps the current value: a stiffness that is
  // not a number ends up as 60, not as itself.
  stiffnessForce_ = 60.0f;
  dragForce_ = 4.0f;
  setStiffnessForce(stiffness);
  setDragForce(drag);
  if (!Finite(gravity_)) {
    Log::Warning("SpringBone on " + gameObject()->name() + ": gravity is not a number; none is used");
    gravity_ = {};
  }
  CollectJoints();
  started_ = true;
  ResetChain();
}

void SpringBone::OnEnable() {
  // Enabled again, the chain begins at rest instead of swinging on from old positions. Before
  // Start no joints have been collected.
  if (started_) ResetChain();
}

void SpringBone::CollectJoints() {
  joints_.clear();
  std::vector<Transform*> chain;
  if (bones.empty()) {
    for (Transform* t = transform(); t->childCount() > 0;) {
      t = t->GetChild(0);
      chain.push_back(t);
    }
  } else {
    Transform* before = transform();
    for (const Ref<Transform>& bone : bones) {
      // Pose turns each joint to aim the next one, which works only if the next one is its direct
      // child. The joints accepted before a bad entry stay in use.
      if (!bone || bone->parent() != before) {
        Log::Warning("SpringBone on " + gameObject()->name() + ": bone " + std::to_string(chain.size()) +
                     " is not a child of the joint before it; the chain ends there");
        break;
      }
      chain.push_back(bone.get());
      before = bone.get();
    }
  }
  rootRestLocalRotation_ = transform()->localRotation();
  // Rest places are kept in the parent's frame, so that moving, turning or scaling the parent
  // carries the targets and joint lengths along.
  rootRestInFrame_ = FromWorld(transform()->position());
  for (Transform* t : chain) {
    Joint joint;
    joint.transform = t;
    joint.restLocalPosition = t->localPosition();
    joint.restLocalRotation = t->localRotation();
    joint.restInFrame = FromWorld(t->position());
    joints_.push_back(joint);
  }
}

bool SpringBone::ChainIntact() const {
  for (const Joint& joint : joints_)
    if (!joint.transform) return false;
  return true;
}

Vector2 SpringBone::ToWorld(Vector2 inFrame) const {
  const Transform* frame = transform()->parent();
  return frame ? frame->TransformPoint(inFrame) : inFrame;
}

Vector2 SpringBone::FromWorld(Vector2 world) const {
  const Transform* frame = transform()->parent();
  return frame ? frame->InverseTransformPoint(world) : world;
}

Vector2 SpringBone::Target(const Joint& joint) const {
  // The rest pose moves along with the root joint, wherever its parent carries it.
  const Vector2 root = FromWorld(transform()->position());
  // With the root at rest at (1, 2) and a joint at (1.5, 1), the offset is (0.5, -1); a negative
  // stiffness makes it (-0.5, -1).
  Vector2 offset = joint.restInFrame - rootRestInFrame_;
  if (stiffnessForce_ < 0) offset.x = -offset.x;
  return ToWorld(root + offset);
}

void SpringBone::RestorePose() {
  // The root gets only its rotation back; its position belongs to whatever moves the figure.
  transform()->setLocalRotation(rootRestLocalRotation_);
  for (Joint& joint : joints_) {
    joint.transform->setLocalPosition(joint.restLocalPosition);
    joint.transform->setLocalRotation(joint.restLocalRotation);
  }
}

void SpringBone::PlaceAtRest() {
  for (Joint& joint : joints_) {
    joint.position = Target(joint);
    joint.velocity = {};
  }
}

void SpringBone::ResetChain() {
  if (!started_ || !ChainIntact()) return;
  PlaceAtRest();
  Pose();
}

void SpringBone::LateUpdate() {
  if (joints_.empty()) return;
  if (!ChainIntact()) {
    Log::Warning("SpringBone on " + gameObject()->name() + ": a joint of the chain is gone; the chain stops");
    // Emptying the list makes later frames return at once, so the warning appears a single time
    // and no missing transform is used.
    joints_.clear();
    return;
  }
  const float dt = Time::deltaTime();
  // Written as a negation so that a NaN step is turned away along with zero; Simulate divides by
  // the step.
  if (!(dt > 0)) return;
  Simulate(dt);
  Pose();
}

void SpringBone::Simulate(float dt) {
  const size_t n = joints_.size();
  std::vector<Vector2> targets(n), before(n);
  std::vector<float> lengths(n);
  float chainLength = 0;
  Vector2 previousRest = ToWorld(rootRestInFrame_);
  for (size_t i = 0; i < n; ++i) {
    targets[i] = Target(joints_[i]);
    const Vector2 rest = ToWorld(joints_[i].restInFrame);
    // Lengths are measured in world space each frame, from the rest places alone, so the swing
    // never alters them.
    lengths[i] = Vector2::Distance(rest, previousRest);
    chainLength += lengths[i];
    previousRest = rest;
  }
  for (size_t i = 0; i < n; ++i) {
    // The added 1 keeps the limit above zero for a very short chain. A chain 2 units long restarts
    // when a joint is more than 30 units from its target.
    if (Vector2::Distance(joints_[i].position, targets[i]) > kLostAfter * (chainLength + 1.0f)) {
      PlaceAtRest();
      return;
    }
  }

  // The sign has already done its work in Target; the pull itself must stay positive.
  const float k = std::abs(stiffnessForce_);
  // A frame of 0.02 s gives ceil(2.4) = 3 steps of about 0.0067 s.
  const int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep)), 1, kMaxSubsteps);
  const float h = dt / static_cast<float>(steps);
  // Implicit in the spring and the drag, so that no stiffness or step can make it blow up.
  const float divisor = 1.0f + dragForce_ * h + k * h * h;
  const Vector2 root = transform()->position();

  for (int s = 0; s < steps; ++s) {
    for (size_t i = 0; i < n; ++i) {
      Joint& joint = joints_[i];
      before[i] = joint.position;
      // This solves v' = v + h * (k * (target - x - h * v') + gravity - drag * v') for the new
      // velocity v', which puts the drag and k * h * h terms in the divisor. With k = 60, drag 4
      // and h = 1/120 the divisor is about 1.0375.
      joint.velocity = (joint.velocity + ((targets[i] - joint.position) * k + gravity_) * h) / divisor;
      joint.position = joint.position + joint.velocity * h;
    }
    // Each joint keeps its distance to the one before it, root first.
    Vector2 previous = root;
    for (size_t i = 0; i < n; ++i) {
      Joint& joint = joints_[i];
      Vector2 along = joint.position - previous;
      const float length = along.magnitude();
      // A joint lying on the one before it gives no direction, so it goes toward its target, or
      // straight down if that gives none either.
      if (length > 1e-6f) {
        along = along / length;
      } else {
        along = (targets[i] - previous).normalized();
        if (along.sqrMagnitude() == 0) along = {0, -1};
      }
      // `previous` is already corrected, which is why the pass must run from the root outward.
      joint.position = previous + along * lengths[i];
      // The velocity is taken from the distance really moved, so speed that the length rule
      // cancelled does not build up over the steps.
      joint.velocity = (joint.position - before[i]) / h;
      previous = joint.position;
    }
  }
  for (const Joint& joint : joints_) {
    if (!Finite(joint.position) || !Finite(joint.velocity)) {
      Log::Warning("SpringBone on " + gameObject()->name() + ": the chain's motion ran away; it starts over");
      PlaceAtRest();
      return;
    }
  }
}

void SpringBone::Pose() {
  // From the rest pose, each transform turns (in its parent's frame) so that the next joint lies
  // where it swung to.
  RestorePose();
  Transform* turning = transform();
  float restRotation = rootRestLocalRotation_;
  for (Joint& joint : joints_) {
    const Transform* frame = turning->parent();
    auto local = [frame](Vector2 world) { return frame ? frame->InverseTransformPoint(world) : world; };
    const Vector2 origin = local(turning->position());
    // Read after the earlier joints have turned, so it already includes their swing and the angle
    // is only what this joint must add. If the next joint rests straight below and has swung level
    // to the side, that is a quarter turn on top of the rest rotation.
    const Vector2 atRest = local(joint.transform->position()) - origin;
    const Vector2 swung = local(joint.position) - origin;
    if (atRest.sqrMagnitude() > 1e-12f && swung.sqrMagnitude() > 1e-12f)
      turning->setLocalRotation(restRotation + Vector2::SignedAngle(atRest, swung));
    // The last joint has none after it to aim at and keeps its rest rotation.
    turning = joint.transform.get();
    restRotation = joint.restLocalRotation;
  }
}

}  // namespace engine

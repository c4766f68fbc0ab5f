/*
 * Builds a second Box2D world from a PhysicsWorld and steps it alone. The constructor copies
 * settings and rules first, then bodies with their fixtures, then joints, which need both body
 * copies to exist. Each copied fixture points to a FixtureRule held by the replica, and the
 * CollisionRules object, acting as both contact filter and listener, reads those during Step.
 * Nothing in the copy points back to the source world, so the two run on independently.
 */
#include "platform/physics/WorldReplica.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

namespace {

/// What the world's collision rules need of one copied fixture, taken when it was copied: the copy
/// outlives the colliders it was made from.
struct FixtureRule {
  int layer = 0;
  uint32_t passThrough = 0;  // layers its body lets through
  uint32_t id = 0;           // its collider's instance id (ignored pairs)
};

/// The world's collision rules, copied: the layer matrix, the ignored pairs and the layers a body
/// lets through. The callbacks that tell the game about contacts have no place in the copy.
struct CollisionRules : b2ContactFilter, b2ContactListener {
  // Null for a fixture that was copied without a collider record, as its user data is then left at
  // zero. The const_cast is there only because GetUserData is not a const method.
  static const FixtureRule* Of(const b2Fixture* f) {
    return reinterpret_cast<const FixtureRule*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }
  // Replaces Box2D's default filter, so the category, mask and group bits copied with each fixture
  // play no part in the decision. A fixture without a rule collides with everything.
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const FixtureRule* a = Of(fa);
    const FixtureRule* b = Of(fb);
    if (!a || !b) return true;
    if ((collides[static_cast<size_t>(a->layer)] & (1u << b->layer)) == 0) return false;
    if (ignored.empty()) return true;
    // The smaller id goes in the upper half, so the order of the fixtures does not matter: ids 7
    // and 3 give (3 << 32) | 7 either way. The set is copied from the world, so this layout must
    // stay the same as the one the world builds its keys with.
    const uint64_t key = a->id < b->id ? (uint64_t{a->id} << 32) | b->id : (uint64_t{b->id} << 32) | a->id;
    return ignored.count(key) == 0;
  }
  // One side letting the other's layer through is enough to drop the response for both. Box2D
  // enables a contact again at each update, so this has to be decided anew every time and cannot
  // be done once.
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    const FixtureRule* a = Of(contact->GetFixtureA());
    const FixtureRule* b = Of(contact->GetFixtureB());
    if (a && b && ((a->passThrough & (1u << b->layer)) || (b->passThrough & (1u << a->layer))))
      contact->SetEnabled(false);
  }
  // Row a, bit b: whether layer a collides with layer b. Only the row of the first fixture's layer
  // is read, so the matrix must be symmetric.
  std::array<uint32_t, 32> collides{};
  std::unordered_set<uint64_t> ignored;
  std::deque<FixtureRule> fixtures;  // stays put as it grows: the copied fixtures point into it
};

// Goes through a definition so that the copy starts with the pose, velocities and sleep state the
// body has now. The source body is only read.
b2Body* CopyBody(b2World& into, CollisionRules& rules, b2Body& b) {
  b2BodyDef def;
  def.type = b.GetType();
  def.position = b.GetPosition();
  def.angle = b.GetAngle();
  def.linearVelocity = b.GetLinearVelocity();
  def.angularVelocity = b.GetAngularVelocity();
  def.linearDamping = b.GetLinearDamping();
  def.angularDamping = b.GetAngularDamping();
  def.allowSleep = b.IsSleepingAllowed();
  def.awake = b.IsAwake();
  def.fixedRotation = b.IsFixedRotation();
  def.bullet = b.IsBullet();
  def.enabled = b.IsEnabled();
  def.gravityScale = b.GetGravityScale();
  b2Body* copy = into.CreateBody(&def);
  for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
    b2FixtureDef fd;
    fd.shape = f->GetShape();  // Box2D copies the shape
    fd.density = f->GetDensity();
    fd.friction = f->GetFriction();
    fd.restitution = f->GetRestitution();
    fd.restitutionThreshold = f->GetRestitutionThreshold();
    fd.isSensor = f->IsSensor();
    fd.filter = f->GetFilterData();
    if (const physics::ColliderRecord* record = physics::ColliderOf(f)) {
      // The rule's address goes into the fixture's user data, so the rule must live in the deque
      // before CreateFixture and must stay there as long as the world does.
      FixtureRule& rule = rules.fixtures.emplace_back();
      rule.layer = record->layer;
      rule.id = record->component ? static_cast<uint32_t>(record->component->GetInstanceID()) : 0u;
      // Only a collider on a Rigidbody2D has an owner; a static collider keeps passThrough at 0
      // and lets nothing through by itself.
      if (record->owner && record->owner->component)
        rule.passThrough = static_cast<uint32_t>(record->owner->component->passThroughLayers());
      fd.userData.pointer = reinterpret_cast<uintptr_t>(&rule);
    }
    copy->CreateFixture(&fd);
  }
  // CreateFixture recomputes the mass from the densities, which would lose a mass set directly on
  // the source body. Setting it after the last fixture makes the source's values stand. Other body
  // types have no mass to carry over.
  if (b.GetType() == b2_dynamicBody) {
    b2MassData mass;
    b.GetMassData(&mass);
    copy->SetMassData(&mass);
  }
  return copy;
}

/// The joint between the copies of its bodies, or null for a kind not copied.
b2Joint* CopyJoint(b2World& into, b2Joint& j, b2Body* a, b2Body* b) {
  // The type tag decides the cast, so each case must name the class that belongs to it.
  // Definitions are filled from local anchors and stored reference values, not through Initialize,
  // which would take the present pose as the joint's rest pose. A new kind needs a case here,
  // otherwise it is counted as left out.
  switch (j.GetType()) {
    case e_revoluteJoint: {
      auto& r = static_cast<b2RevoluteJoint&>(j);
      b2RevoluteJointDef def;
      def.localAnchorA = r.GetLocalAnchorA();
      def.localAnchorB = r.GetLocalAnchorB();
      def.referenceAngle = r.GetReferenceAngle();
      def.enableLimit = r.IsLimitEnabled();
      def.lowerAngle = r.GetLowerLimit();
      def.upperAngle = r.GetUpperLimit();
      def.enableMotor = r.IsMotorEnabled();
      def.motorSpeed = r.GetMotorSpeed();
      def.maxMotorTorque = r.GetMaxMotorTorque();
      def.bodyA = a;
      def.bodyB = b;
      def.collideConnected = j.GetCollideConnected();
      return into.CreateJoint(&def);
    }
    case e_distanceJoint: {
      auto& d = static_cast<b2DistanceJoint&>(j);
      b2DistanceJointDef def;
      def.localAnchorA = d.GetLocalAnchorA();
      def.localAnchorB = d.GetLocalAnchorB();
      // The length and its limits are copied separately: a spring may range far from its rest
      // length, while a rod has all three equal.
      def.length = d.GetLength();
      def.minLength = d.GetMinLength();
      def.maxLength = d.GetMaxLength();
      def.stiffness = d.GetStiffness();
      def.damping = d.GetDamping();
      def.bodyA = a;
      def.bodyB = b;
      def.collideConnected = j.GetCollideConnected();
      return into.CreateJoint(&def);
    }
    case e_wheelJoint: {
      auto& w = static_cast<b2WheelJoint&>(j);
      b2WheelJointDef def;
      def.localAnchorA = w.GetLocalAnchorA();
      def.localAnchorB = w.GetLocalAnchorB();
      def.localAxisA = w.GetLocalAxisA();
      def.enableLimit = w.IsLimitEnabled();
      def.lowerTranslation = w.GetLowerLimit();
      def.upperTranslation = w.GetUpperLimit();
      def.enableMotor = w.IsMotorEnabled();
      def.motorSpeed = w.GetMotorSpeed();
      def.maxMotorTorque = w.GetMaxMotorTorque();
      def.stiffness = w.GetStiffness();
      def.damping = w.GetDamping();
      def.bodyA = a;
      def.bodyB = b;
      def.collideConnected = j.GetCollideConnected();
      return into.CreateJoint(&def);
    }
    default:
      return nullptr;
  }
}

}  // namespace

struct WorldReplica::Native {
  explicit Native(const b2World& source) : world(source.GetGravity()) {
    world.SetAllowSleeping(source.GetAllowSleeping());
    world.SetWarmStarting(source.GetWarmStarting());
    world.SetContinuousPhysics(source.GetContinuousPhysics());
    world.SetSubStepping(source.GetSubStepping());
    // Box2D keeps only the pointer and does not own the object, so rules must outlive every step
    // of the world.
    world.SetContactFilter(&rules);
    world.SetContactListener(&rules);
  }
  CollisionRules rules;  // before the world, which goes first
  b2World world;
  std::vector<const b2Body*> bullets;  // the copies that may ask for the continuous step
  int velocityIterations = 8;
  int positionIterations = 3;
};

// Flush comes before anything is read from the source. The rules are copied by value, so later
// changes to the game's layers or ignored pairs do not reach the replica.
WorldReplica::WorldReplica(PhysicsWorld& from) {
  from.Flush();
  b2World& source = from.native();
  native_ = std::make_unique<Native>(source);
  native_->velocityIterations = from.velocityIterations();
  native_->positionIterations = from.positionIterations();
  native_->rules.collides = from.collides_;
  native_->rules.ignored = from.ignoredPairs_;
  // Maps each source body to its copy, so that a joint can be rebuilt between the right two. All
  // bodies are entered before the first joint is looked up, so the lookups below find an entry for
  // each joint's bodies.
  std::unordered_map<const b2Body*, b2Body*> copies;
  copies.reserve(static_cast<size_t>(source.GetBodyCount()));
  for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
    b2Body* copy = CopyBody(native_->world, native_->rules, *b);
    copies[b] = copy;
    if (copy->IsBullet()) native_->bullets.push_back(copy);
  }
  for (b2Joint* j = source.GetJointList(); j; j = j->GetNext())
    if (!CopyJoint(native_->world, *j, copies[j->GetBodyA()], copies[j->GetBodyB()])) ++jointsLeftOut_;
}

// Defined here because unique_ptr can only delete Native where the type is complete.
WorldReplica::~WorldReplica() = default;

void WorldReplica::Step(float dt) {
  // The same rule as the world's own step: the continuous step only while a bullet needs it.
  const std::vector<const b2Body*>& bullets = native_->bullets;
  // Overrides the setting copied from the source on every step. With no bullets any_of gives false
  // and the continuous step stays off.
  native_->world.SetContinuousPhysics(
      std::any_of(bullets.begin(), bullets.end(), [](const b2Body* b) { return physics::NeedsSweep(*b); }));
  native_->world.Step(dt, native_->velocityIterations, native_->positionIterations);
}

size_t WorldReplica::bodyCount() const { return static_cast<size_t>(native_->world.GetBodyCount()); }
size_t WorldReplica::jointCount() const { return static_cast<size_t>(native_->world.GetJointCount()); }

}  // namespace engine

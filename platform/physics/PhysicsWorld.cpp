#include "platform/physics/PhysicsWorld.h"

// The world itself: Box2D's callbacks, settings and layers, ignored pairs, and the step.

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/LayerNames.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"
#include "platform/physics/SideTriggers.h"
#include "platform/physics/StaticRayTree.h"

namespace engine {

using physics::ColliderOf;
using physics::Depth;
using physics::Describe;
using physics::Erase;
using physics::IsUsable;
using physics::kMaxRayLength;
using physics::ToB2;
using physics::ToVector;

// Box2D's callbacks: contacts go to the contact table, the filter is the layer matrix and the
// ignored pairs, and joints Box2D removes with a body are forgotten.
struct PhysicsWorld::Callbacks : b2ContactListener, b2ContactFilter, b2DestructionListener {
  explicit Callbacks(PhysicsWorld& w) : world(w) {}
  void BeginContact(b2Contact* contact) override { world.contacts_.Begin(contact); }
  void EndContact(b2Contact* contact) override { world.contacts_.End(contact); }
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    const ColliderRecord* a = ColliderOf(contact->GetFixtureA());
    const ColliderRecord* b = ColliderOf(contact->GetFixtureB());
    if (a && b && (PassesThrough(*a, *b) || PassesThrough(*b, *a))) contact->SetEnabled(false);
  }
  /// Whether `self`'s body lets `other`'s layer through (see Rigidbody2D::passThroughLayers).
  static bool PassesThrough(const ColliderRecord& self, const ColliderRecord& other) {
    return self.owner && (self.owner->component->passThroughLayers() & (1 << other.layer)) != 0;
  }
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const ColliderRecord* a = ColliderOf(fa);
    const ColliderRecord* b = ColliderOf(fb);
    return !a || !b || world.Meet(*a, *b);
  }
  void SayGoodbye(b2Joint* joint) override {
    // Joints are destroyed before their bodies; this only guards against a missed case.
    for (JointRecord* j : world.joints_)
      if (j->joint == joint) {
        j->joint = nullptr;
        j->ownBody = j->connectedBody = nullptr;
      }
    for (BodyRecord* r : world.bodies_)
      if (r->constraintJoint == joint) r->constraintJoint = nullptr;
  }
  void SayGoodbye(b2Fixture*) override {}
  PhysicsWorld& world;
};

// ----------------------------------------------------------------------------------------------
// Life of the world.

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), callbacks_(std::make_unique<Callbacks>(*this)) {
  world_->SetContactListener(callbacks_.get());
  world_->SetContactFilter(callbacks_.get());
  world_->SetDestructionListener(callbacks_.get());
  b2BodyDef anchorDef;
  anchor_ = world_->CreateBody(&anchorDef);
  collides_.fill(0xFFFFFFFFu);
  for (int i = 0; i < LayerMask::kLayerCount; ++i) layerNames_[static_cast<size_t>(i)] = DefaultLayerName(i);
  LayerNames::Reset();  // data names the layers of this world
  ApplySettings(settings);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (the engine frees objects after its modules) must not reach
  // into it.
  for (BodyRecord* r : bodies_) r->component->WorldGone(physics::WorldKey{});
  for (ColliderRecord* c : colliders_) c->component->WorldGone(physics::WorldKey{});
  for (JointRecord* j : joints_) j->component->WorldGone(physics::WorldKey{});
  for (BuoyancyEffector2D* e : effectors_) e->WorldGone(physics::WorldKey{});
  contacts_.Clear();
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<PhysicsWorld>() : nullptr;
}

std::string PhysicsWorld::DefaultLayerName(int layer) {
  if (layer == 0) return "Default";
  if (layer == 2) return "Ignore Raycast";
  return {};
}

// ----------------------------------------------------------------------------------------------
// Settings and layers.

void PhysicsWorld::ApplySettings(const PhysicsSettings& s) {
  setGravity(s.gravity);
  setIterations(s.velocityIterations, s.positionIterations);
  queriesHitTriggers_ = s.queriesHitTriggers;
  for (const auto& [layer, name] : s.layerNames) {
    if (layer < 0 || layer >= LayerMask::kLayerCount) {
      Log::Warning("Physics settings: layer " + std::to_string(layer) + " (\"" + name + "\") is not 0..31; left out");
      continue;
    }
    layerNames_[static_cast<size_t>(layer)] = name;
    LayerNames::Set(layer, name);
  }
  collides_.fill(0xFFFFFFFFu);
  for (const auto& pair : s.ignoredLayerPairs) {
    if (pair.size() != 2 || pair[0] < 0 || pair[0] >= LayerMask::kLayerCount || pair[1] < 0 ||
        pair[1] >= LayerMask::kLayerCount) {
      Log::Warning("Physics settings: an ignored layer pair must be two layers 0..31; one was left out");
      continue;
    }
    collides_[static_cast<size_t>(pair[0])] &= ~(1u << pair[1]);
    collides_[static_cast<size_t>(pair[1])] &= ~(1u << pair[0]);
  }
  for (ColliderRecord* c : colliders_) Refilter(*c);
}

bool PhysicsWorld::LoadSettings(const std::string& assetPath) {
  std::optional<std::string> text = Assets::ReadText(assetPath);
  if (!text) {
    Log::Error("Physics settings: cannot read \"" + assetPath + "\"; the current settings stay");
    return false;
  }
  PhysicsSettings settings;
  std::string error;
  if (!PhysicsSettings::FromJsonText(*text, settings, &error)) {
    Log::Error("Physics settings \"" + assetPath + "\": " + error + "; the current settings stay");
    return false;
  }
  ApplySettings(settings);
  return true;
}

Vector2 PhysicsWorld::gravity() const { return ToVector(world_->GetGravity()); }

void PhysicsWorld::setGravity(Vector2 value) {
  if (!IsUsable(value)) {
    Log::Warning("Physics: gravity must be finite; it stays as it was");
    return;
  }
  world_->SetGravity(ToB2(value));
}

void PhysicsWorld::setIterations(int velocity, int position) {
  auto check = [](int v, const char* what) {
    if (v >= 1 && v <= 100) return v;
    int fixed = std::clamp(v, 1, 100);
    Log::Warning(std::string("Physics: ") + what + " iterations " + std::to_string(v) + " out of 1..100; " +
                 std::to_string(fixed) + " used");
    return fixed;
  };
  velocityIterations_ = check(velocity, "velocity");
  positionIterations_ = check(position, "position");
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
  if (name.empty()) return -1;
  for (size_t i = 0; i < layerNames_.size(); ++i)
    if (layerNames_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string PhysicsWorld::LayerToName(int layer) const {
  if (layer < 0 || layer >= LayerMask::kLayerCount) return {};
  return layerNames_[static_cast<size_t>(layer)];
}

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= LayerMask::kLayerCount) {
    Log::Warning("Physics: layer " + std::to_string(layer) + " is not 0..31");
    return;
  }
  LayerNames::Set(layer, name);
  layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount) {
    Log::Warning("Physics: IgnoreLayerCollision needs layers 0..31");
    return;
  }
  auto set = [&](int a, int b) {
    uint32_t& row = collides_[static_cast<size_t>(a)];
    row = ignore ? (row & ~(1u << b)) : (row | (1u << b));
  };
  set(layer1, layer2);
  set(layer2, layer1);
  for (ColliderRecord* c : colliders_)
    if (c->layer == layer1 || c->layer == layer2) Refilter(*c);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount) return false;
  return (collides_[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  const uint64_t key = ContactTable::PairKey(a, b);
  if (ignore)
    ignoredPairs_.insert(key);
  else
    ignoredPairs_.erase(key);
  // The shapes are filtered again only where that changes something: a pair kept apart that has no
  // contact now is turned away by the filter when it comes, and a pair let meet again is found by
  // itself once a side that is not in the world enters it. Filtering a collider again touches its
  // shapes in the broad phase, which changes the order the step finds its next contacts in.
  auto find = [this](const Collider2D* c) -> ColliderRecord* {
    auto it = colliderRecords_.find(c);
    return it != colliderRecords_.end() && (!it->second.fixtures.empty() || it->second.side) ? &it->second : nullptr;
  };
  ColliderRecord* ra = find(a);
  ColliderRecord* rb = find(b);
  if (!ra || !rb || (ignore && !InContact(*ra, *rb))) return;
  Refilter(*ra);
  Refilter(*rb);
}

bool PhysicsWorld::InContact(const ColliderRecord& a, const ColliderRecord& b) const {
  if (!a.body) return false;
  // A side trigger's contacts are its touches (it has no Box2D contacts that don't touch).
  if (side_)
    for (const physics::SideTriggers::Touch& t : side_->touches())
      if ((t.trigger == &a && t.other == &b) || (t.trigger == &b && t.other == &a)) return true;
  for (const b2ContactEdge* e = a.body->GetContactList(); e; e = e->next) {
    const ColliderRecord* x = ColliderOf(e->contact->GetFixtureA());
    const ColliderRecord* y = ColliderOf(e->contact->GetFixtureB());
    if ((x == &a && y == &b) || (x == &b && y == &a)) return true;
  }
  return false;
}

bool PhysicsWorld::Meet(const ColliderRecord& a, const ColliderRecord& b) const {
  if ((collides_[static_cast<size_t>(a.layer)] & (1u << b.layer)) == 0) return false;
  return ignoredPairs_.empty() || ignoredPairs_.count(ContactTable::PairKey(a.component, b.component)) == 0;
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || a == b) return false;
  return ignoredPairs_.count(ContactTable::PairKey(a, b)) != 0;
}

void PhysicsWorld::ForgetIgnores(const Collider2D& c) {
  if (ignoredPairs_.empty()) return;
  const uint32_t id = static_cast<uint32_t>(c.GetInstanceID());
  for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();) {
    if (static_cast<uint32_t>(*it >> 32) == id || static_cast<uint32_t>(*it) == id)
      it = ignoredPairs_.erase(it);
    else
      ++it;
  }
}

void PhysicsWorld::Refilter(ColliderRecord& c) {
  for (b2Fixture* f : c.fixtures) f->Refilter();
  c.touchedAfterStep = steps_;
  // A side trigger's contacts are filtered at every step (UpdateSideContacts); only its layer is counted.
  if (c.side) side_->Relayer(c);
}

// ----------------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::OnFrameStart() { unloading_ = false; }

void PhysicsWorld::OnSceneUnloading(Scene&) { unloading_ = true; }

void PhysicsWorld::OnPhysicsStep(float dt) {
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  unloading_ = false;
  lastStep_ = dt;
  SyncFromTransforms();
  Flush();
  for (JointRecord* j : joints_)
    if (j->joint) j->component->PrepareStep(physics::WorldKey{});
  ApplyEffectors();
  ApplyMoves(dt);
  UpdateSideContacts();  // where Box2D's step begins by updating its sensors' contacts
  ChooseContinuousStep();
  stepping_ = true;
  world_->Step(dt, velocityIterations_, positionIterations_);
  ++steps_;
  stepping_ = false;
  pairSearchFirst_ = false;
  FinishMoves();
  WriteBack();
  BreakJoints(dt);
  if (Engine* engine = Engine::Current()) contacts_.Dispatch(*engine);
}

void PhysicsWorld::ChooseContinuousStep() {
  const bool needed = std::any_of(continuousBodies_.begin(), continuousBodies_.end(),
                                  [](const BodyRecord* r) { return physics::NeedsSweep(*r->body); });
  world_->SetContinuousPhysics(needed);
}

void PhysicsWorld::ApplyMoves(float dt) {
  if (moving_.empty()) return;
  // A static body's move is a teleport, which moves its shapes in the broad phase: those are made in
  // the order of the bodies, as the step finds new pairs in the order shapes moved. The others' moves
  // only set their own velocities, so the queue's order serves.
  const bool anyStatic = std::any_of(moving_.begin(), moving_.end(),
                                     [](const BodyRecord* r) { return r->body->GetType() == b2_staticBody; });
  if (!anyStatic) {
    for (BodyRecord* r : moving_) StartMove(*r, dt);
    return;
  }
  for (BodyRecord* r : bodies_)
    if (r->moveQueued || r->rotateQueued) StartMove(*r, dt);
}

void PhysicsWorld::StartMove(BodyRecord& r, float dt) {
  b2Body* b = r.body;
  if (b->GetType() == b2_staticBody) {
    Teleport(r, r.moveQueued ? r.moveTarget : ToVector(b->GetPosition()),
             r.rotateQueued ? r.rotateTarget : b->GetAngle() * Mathf::Rad2Deg);
    r.moveQueued = r.rotateQueued = false;
    return;
  }
  r.savedVelocity = ToVector(b->GetLinearVelocity());
  r.savedAngularVelocity = b->GetAngularVelocity();
  if (r.moveQueued) b->SetLinearVelocity((1.0f / dt) * (ToB2(r.moveTarget) - b->GetPosition()));
  if (r.rotateQueued) b->SetAngularVelocity((r.rotateTarget * Mathf::Deg2Rad - b->GetAngle()) / dt);
  b->SetAwake(true);
}

void PhysicsWorld::FinishMoves() {
  for (BodyRecord* r : moving_) {
    if (r->moveQueued) r->body->SetLinearVelocity(ToB2(r->savedVelocity));
    if (r->rotateQueued) r->body->SetAngularVelocity(r->savedAngularVelocity);
    r->moveQueued = r->rotateQueued = false;
  }
  moving_.clear();
}

void PhysicsWorld::WriteBack() {
  written_.clear();
  for (BodyRecord* r : bodies_) {  // parents before children
    const b2Body* b = r->body;
    if (!b->IsEnabled()) continue;
    Transform* t = r->component->transform();
    const bool moved = b->GetType() != b2_staticBody && b->IsAwake();
    // A resting body is written only when a body above it moved it along: it keeps its own pose.
    if (!moved && t->version() == r->syncVersion) continue;
    const Vector2 p = ToVector(b->GetPosition());
    const float degrees = b->GetAngle() * Mathf::Rad2Deg;
    t->SetPositionAndRotation(p, degrees);
    written_.push_back(r);
  }
  // Versions are taken after all writes, so that a parent's write does not read as a hand move.
  for (BodyRecord* r : written_) r->syncVersion = r->component->transform()->version();
}

void PhysicsWorld::DeliverExits(std::vector<ContactTable::ExitNote>& exits) {
  if (exits.empty()) return;
  if (Engine* engine = Engine::Current()) ContactTable::DeliverExits(*engine, exits);
}

}  // namespace engine

// Box2D times each step's phases for its profile, asking the system clock at every phase of every
// step, and nothing here reads that profile. The library calls its timer through the dynamic
// linker, so these definitions, linked into every program that steps a world, take the place of
// its own: the profile reads zero and a step asks the clock nothing.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

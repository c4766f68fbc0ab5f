#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/BuoyancyEffector2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuilder.h"

namespace engine {

using physics::IsUsable;
using physics::ToB2;
using physics::ToVector;

namespace {

constexpr float kMaxRayLength = 1.0e6f;

Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

int Depth(const Transform* t) {
  int depth = 0;
  for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
  return depth;
}

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

std::string Describe(const Component& c) {
  return c.TypeName() + " on '" + (c.gameObject() ? c.gameObject()->name() : std::string("?")) + "'";
}

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// Box2D's callbacks: contacts go to the contact table, the filter is the layer matrix and the
// ignored pairs, and joints Box2D removes with a body are forgotten.
struct PhysicsWorld::Callbacks : b2ContactListener, b2ContactFilter, b2DestructionListener {
  explicit Callbacks(PhysicsWorld& w) : world(w) {}
  void BeginContact(b2Contact* contact) override { world.contacts_.Begin(contact); }
  void EndContact(b2Contact* contact) override { world.contacts_.End(contact); }
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    if ((world.collides_[static_cast<size_t>(a->layer_)] & (1u << b->layer_)) == 0) return false;
    return world.ignoredPairs_.empty() || world.ignoredPairs_.count(ContactTable::PairKey(a, b)) == 0;
  }
  void SayGoodbye(b2Joint* joint) override {
    // Joints are destroyed before their bodies; this only guards against a missed case.
    for (Joint2D* j : world.joints_)
      if (j->joint_ == joint) {
        j->joint_ = nullptr;
        j->ownBody_ = j->connectedNative_ = nullptr;
      }
    for (Rigidbody2D* rb : world.bodies_)
      if (rb->constraintJoint_ == joint) rb->constraintJoint_ = nullptr;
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
  ApplySettings(settings);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that outlive the world (they should not) must not reach into it.
  for (Rigidbody2D* rb : bodies_) {
    rb->body_ = nullptr;
    rb->constraintJoint_ = nullptr;
    rb->attached_.clear();
    rb->world_ = nullptr;
  }
  for (Collider2D* c : colliders_) {
    c->fixtures_.clear();
    c->body_ = c->staticBody_ = nullptr;
    c->rigidbody_ = nullptr;
    c->registered_ = false;
    c->world_ = nullptr;
  }
  for (Joint2D* j : joints_) {
    j->joint_ = nullptr;
    j->registered_ = false;
    j->world_ = nullptr;
  }
  for (BuoyancyEffector2D* e : effectors_) e->world_ = nullptr;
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
  for (Collider2D* c : colliders_) Refilter(*c);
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
  for (Collider2D* c : colliders_)
    if (c->layer_ == layer1 || c->layer_ == layer2) Refilter(*c);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 >= LayerMask::kLayerCount || layer2 < 0 || layer2 >= LayerMask::kLayerCount) return false;
  return (collides_[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

void PhysicsWorld::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
  if (!a || !b || a == b) return;
  const uint64_t key = ContactTable::PairKey(a, b);
  if (ignore) ignoredPairs_.insert(key);
  else ignoredPairs_.erase(key);
  Refilter(*a);
  Refilter(*b);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b || a == b) return false;
  return ignoredPairs_.count(ContactTable::PairKey(a, b)) != 0;
}

void PhysicsWorld::ForgetIgnores(const Collider2D& c) {
  if (ignoredPairs_.empty()) return;
  const uint32_t id = static_cast<uint32_t>(c.GetInstanceID());
  for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();) {
    if (static_cast<uint32_t>(*it >> 32) == id || static_cast<uint32_t>(*it) == id) it = ignoredPairs_.erase(it);
    else ++it;
  }
}

void PhysicsWorld::Refilter(Collider2D& c) {
  for (b2Fixture* f : c.fixtures_) f->Refilter();
}

// ----------------------------------------------------------------------------------------------
// Bodies.

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
  if (rb.body_) return;
  rb.world_ = this;
  rb.CheckFields();
  Transform* t = rb.transform();
  Vector2 p = t->position();
  float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) {
    Log::Warning(Describe(rb) + ": the object's position or rotation is not finite; the body starts at the origin");
    p = {};
    degrees = 0.0f;
  }
  b2BodyDef def;
  def.type = ToB2(rb.bodyType_);
  def.position = ToB2(p);
  def.angle = degrees * Mathf::Deg2Rad;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * Mathf::Deg2Rad;
  def.linearDamping = rb.drag_;
  def.angularDamping = rb.angularDrag_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation();
  def.enabled = rb.simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.body_ = world_->CreateBody(&def);
  rb.syncVersion_ = t->version();
  rb.syncParent_ = t->parent();
  rb.builtScale_ = t->lossyScale();
  rb.depth_ = Depth(t);
  bodies_.push_back(&rb);
  bodiesUnsorted_ = true;
  // Colliders below the body now belong to it.
  for (Collider2D* c : colliders_)
    if (c->transform()->IsChildOf(t)) MarkDirty(*c);
  MarkMassDirty(rb);
  // Joints that waited for this body.
  for (Joint2D* j : joints_)
    if (!j->joint_ && (j->gameObject() == rb.gameObject() || j->connectedBody_.get() == &rb)) RequestJointRebuild(*j);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
  if (!rb.body_) return;
  std::vector<ContactTable::ExitNote> exits;
  const std::vector<Collider2D*> attached = rb.attached_;
  for (Collider2D* c : attached) {
    TakeContacts(*c, exits);
    DestroyFixtures(*c);
    if (c->registered_) MarkDirty(*c);  // it finds its new home before the next step
  }
  for (Joint2D* j : joints_)
    if (j->ownBody_ == &rb || j->connectedNative_ == &rb) DestroyNativeJoint(*j);
  if (rb.constraintJoint_) {
    world_->DestroyJoint(rb.constraintJoint_);
    rb.constraintJoint_ = nullptr;
  }
  rb.velocity_ = ToVector(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * Mathf::Rad2Deg;
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  rb.attached_.clear();
  rb.moveQueued_ = rb.rotateQueued_ = false;
  Erase(bodies_, &rb);
  Erase(massDirty_, &rb);
  DeliverExits(exits);
}

void PhysicsWorld::MarkMassDirty(Rigidbody2D& rb) {
  if (std::find(massDirty_.begin(), massDirty_.end(), &rb) == massDirty_.end()) massDirty_.push_back(&rb);
}

void PhysicsWorld::UpdateMass(Rigidbody2D& rb) {
  b2Body* b = rb.body_;
  if (!b) return;
  const bool fixedRotation = rb.freezeRotation();
  if (b->IsFixedRotation() != fixedRotation) b->SetFixedRotation(fixedRotation);
  if (b->GetType() == b2_dynamicBody) {
    b->ResetMassData();
    b2MassData fromShapes;
    b->GetMassData(&fromShapes);
    const bool hasMass = b->GetFixtureList() != nullptr && std::any_of(rb.attached_.begin(), rb.attached_.end(), [](const Collider2D* c) {
                           return !c->isTrigger_ && c->density_ > 0.0f && !c->fixtures_.empty();
                         });
    const float shapeMass = hasMass ? fromShapes.mass : 0.0f;
    const float mass = rb.useAutoMass_ ? (shapeMass > 0.0f ? shapeMass : 1.0f) : rb.mass_;
    // Inertia about the shapes' centroid, scaled to the mass; a body without shapes gets a small one.
    float centroidInertia = hasMass ? (fromShapes.I - fromShapes.mass * b2Dot(fromShapes.center, fromShapes.center)) *
                                          (mass / fromShapes.mass)
                                    : 0.0f;
    centroidInertia = std::max(centroidInertia, mass * 1.0e-3f);
    const b2Vec2 center = rb.customCenter_ ? ToB2(*rb.customCenter_) : (hasMass ? fromShapes.center : b2Vec2_zero);
    b2MassData data;
    data.mass = mass;
    data.center = center;
    data.I = centroidInertia + mass * b2Dot(center, center);
    // Box2D takes the inertia about the origin and asserts that the part about the centre is positive.
    while (data.I - mass * b2Dot(center, center) <= 0.0f) data.I += centroidInertia;
    b->SetMassData(&data);
  }
  RebuildConstraint(rb);
}

void PhysicsWorld::RebuildConstraint(Rigidbody2D& rb) {
  if (rb.constraintJoint_) {
    world_->DestroyJoint(rb.constraintJoint_);
    rb.constraintJoint_ = nullptr;
  }
  if (!rb.body_ || rb.body_->GetType() != b2_dynamicBody) return;
  const bool fx = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionX);
  const bool fy = HasFlag(rb.constraints_, RigidbodyConstraints2D::FreezePositionY);
  if (!fx && !fy) return;
  const b2Vec2 center = rb.body_->GetWorldCenter();
  if (fx && fy) {
    b2RevoluteJointDef def;  // pinned at its centre, free to turn unless its rotation is frozen too
    def.Initialize(anchor_, rb.body_, center);
    rb.constraintJoint_ = world_->CreateJoint(&def);
  } else {
    b2WheelJointDef def;  // on a line through its centre, free to turn
    def.Initialize(anchor_, rb.body_, center, fx ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f));
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    rb.constraintJoint_ = world_->CreateJoint(&def);
  }
}

void PhysicsWorld::SetBodyType(Rigidbody2D& rb) {
  if (!rb.body_) return;
  rb.body_->SetType(ToB2(rb.bodyType_));
  UpdateMass(rb);
}

void PhysicsWorld::SetSimulated(Rigidbody2D& rb) {
  if (!rb.body_ || rb.body_->IsEnabled() == rb.simulated_) return;
  if (rb.simulated_) {
    rb.body_->SetEnabled(true);
    return;
  }
  std::vector<ContactTable::ExitNote> exits;
  for (Collider2D* c : rb.attached_) TakeContacts(*c, exits);
  rb.body_->SetEnabled(false);
  DeliverExits(exits);
}

void PhysicsWorld::Teleport(Rigidbody2D& rb, Vector2 position, float degrees) {
  Transform* t = rb.transform();
  t->setPosition(position);
  t->setRotation(degrees);
  if (!rb.body_) return;
  rb.body_->SetTransform(ToB2(position), degrees * Mathf::Deg2Rad);
  rb.body_->SetAwake(true);
  rb.syncVersion_ = t->version();
  rb.syncParent_ = t->parent();
  if (rb.constraintJoint_) RebuildConstraint(rb);
}

void PhysicsWorld::SyncBodyFromTransform(Rigidbody2D& rb) {
  Transform* t = rb.transform();
  rb.syncVersion_ = t->version();
  rb.syncParent_ = t->parent();
  const int depth = Depth(t);
  if (depth != rb.depth_) {
    rb.depth_ = depth;
    bodiesUnsorted_ = true;
  }
  const Vector2 p = t->position();
  const float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) {
    if (!rb.warnedBadPose_) Log::Warning(Describe(rb) + ": the object was moved to a position that is not finite; the body stays");
    rb.warnedBadPose_ = true;
    return;
  }
  const Vector2 scale = t->lossyScale();
  if (scale != rb.builtScale_) {
    rb.builtScale_ = scale;
    for (Collider2D* c : rb.attached_) MarkDirty(*c);
    RebuildJointsOf(rb);
  }
  b2Body* b = rb.body_;
  const float radians = degrees * Mathf::Deg2Rad;
  if (b2DistanceSquared(b->GetPosition(), ToB2(p)) > 1e-12f || std::abs(b->GetAngle() - radians) > 1e-6f) {
    b->SetTransform(ToB2(p), radians);
    b->SetAwake(true);
    if (rb.constraintJoint_) RebuildConstraint(rb);
  }
}

void PhysicsWorld::SyncFromTransforms() {
  for (Rigidbody2D* rb : bodies_) {
    const Transform* t = rb->transform();
    if (t->version() != rb->syncVersion_ || t->parent() != rb->syncParent_) SyncBodyFromTransform(*rb);
  }
  for (Collider2D* c : colliders_) {
    if (c->dirty_) continue;
    const int layer = c->gameObject()->layer();
    if (layer != c->layer_) {
      c->layer_ = layer;
      Refilter(*c);
    }
    const Transform* t = c->transform();
    if (c->rigidbody_) {
      const Transform* bodyTransform = c->rigidbody_->transform();
      if (t != bodyTransform && t->version() - bodyTransform->version() != c->syncVersion_) MarkDirty(*c);
    } else if (t->version() != c->syncVersion_ || t->parent() != c->syncParent_) {
      MoveStatic(*c);
    }
  }
}

void PhysicsWorld::MoveStatic(Collider2D& c) {
  Transform* t = c.transform();
  c.syncVersion_ = t->version();
  if (!c.staticBody_ || t->parent() != c.syncParent_ || t->lossyScale() != c.builtScale_ || FindOwner(c)) {
    MarkDirty(c);
    return;
  }
  const Vector2 p = t->position();
  const float degrees = t->rotation();
  if (!IsUsable(p) || !std::isfinite(degrees)) return;
  c.staticBody_->SetTransform(ToB2(p), degrees * Mathf::Deg2Rad);
}

void PhysicsWorld::SortBodies() {
  std::stable_sort(bodies_.begin(), bodies_.end(),
                   [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->depth_ < b->depth_; });
  bodiesUnsorted_ = false;
}

void PhysicsWorld::SyncTransforms() {
  if (stepping_) return;
  SyncFromTransforms();
  Flush();
}

// ----------------------------------------------------------------------------------------------
// Colliders.

void PhysicsWorld::AddCollider(Collider2D& c) {
  if (c.registered_) return;
  c.world_ = this;
  c.registered_ = true;
  colliders_.push_back(&c);
  MarkDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
  if (!c.registered_) return;
  std::vector<ContactTable::ExitNote> exits;
  TakeContacts(c, exits);
  DestroyFixtures(c);
  c.registered_ = false;
  c.dirty_ = false;
  Erase(colliders_, &c);
  Erase(dirty_, &c);
  DeliverExits(exits);
}

void PhysicsWorld::MarkDirty(Collider2D& c) {
  if (c.dirty_ || !c.registered_) return;
  c.dirty_ = true;
  dirty_.push_back(&c);
}

void PhysicsWorld::ColliderChanged(Collider2D& c) { MarkDirty(c); }

void PhysicsWorld::ColliderReset(Collider2D& c) {
  if (!c.registered_) return;
  std::vector<ContactTable::ExitNote> exits;
  TakeContacts(c, exits);
  DestroyFixtures(c);
  MarkDirty(c);
  DeliverExits(exits);
}

void PhysicsWorld::TakeContacts(Collider2D& c, std::vector<ContactTable::ExitNote>& exits) {
  const GameObject* go = c.gameObject();
  const bool notifyOwnSide = go->activeInHierarchy() && !go->IsDestroyRequested();
  const size_t before = exits.size();
  contacts_.RemoveCollider(&c, notifyOwnSide, exits);
  if (!ExitsAllowed()) exits.resize(before);
}

Rigidbody2D* PhysicsWorld::FindOwner(const Collider2D& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent()) {
    for (const auto& comp : t->gameObject()->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb->body_ && rb->isActiveAndEnabled() && !rb->IsDestroyRequested()) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::DestroyFixtures(Collider2D& c) {
  if (c.body_)
    for (b2Fixture* f : c.fixtures_) c.body_->DestroyFixture(f);
  c.fixtures_.clear();
  if (c.staticBody_) world_->DestroyBody(c.staticBody_);
  c.staticBody_ = nullptr;
  if (c.rigidbody_) {
    Erase(c.rigidbody_->attached_, &c);
    MarkMassDirty(*c.rigidbody_);
  }
  c.rigidbody_ = nullptr;
  c.body_ = nullptr;
}

void PhysicsWorld::AttachCollider(Collider2D& c) {
  DestroyFixtures(c);
  Transform* t = c.transform();
  c.syncParent_ = t->parent();
  c.builtScale_ = t->lossyScale();
  c.layer_ = c.gameObject()->layer();
  Rigidbody2D* owner = FindOwner(c);
  if (owner) {
    c.syncVersion_ = owner->transform() == t ? 0 : t->version() - owner->transform()->version();
  } else {
    c.syncVersion_ = t->version();
  }
  const Transform* frameTransform = owner ? owner->transform() : t;
  const Vector2 origin = frameTransform->position();
  const float degrees = frameTransform->rotation();
  if (!IsUsable(origin) || !std::isfinite(degrees)) {
    if (!c.warnedShapes_) Log::Warning(Describe(c) + ": its object's position is not finite; it has no shapes");
    c.warnedShapes_ = true;
    return;
  }
  b2Body* body = nullptr;
  if (owner) {
    body = owner->body_;
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(origin);
    def.angle = degrees * Mathf::Deg2Rad;
    body = c.staticBody_ = world_->CreateBody(&def);
  }
  physics::ShapeBuilder shapes(Matrix2D::TRS(origin, degrees, Vector2::one()).Inverse() * t->localToWorldMatrix());
  c.BuildShapes(shapes);
  if (shapes.skipped > 0 && !c.warnedShapes_) {
    Log::Warning(Describe(c) + ": " + std::to_string(shapes.skipped) +
                 " piece(s) too small or degenerate to simulate were left out");
    c.warnedShapes_ = true;
  }
  auto nonNegative = [](float v, float fallback) { return std::isfinite(v) && v >= 0.0f ? v : fallback; };
  b2FixtureDef def;
  def.density = c.isTrigger_ ? 0.0f : nonNegative(c.density_, 1.0f);
  def.friction = nonNegative(c.material_.friction, 0.4f);
  def.restitution = nonNegative(c.material_.bounciness, 0.0f);
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  auto add = [&](const b2Shape& shape) {
    def.shape = &shape;
    c.fixtures_.push_back(body->CreateFixture(&def));
  };
  for (const auto& s : shapes.polygons) add(s);
  for (const auto& s : shapes.circles) add(s);
  for (const auto& s : shapes.edges) add(s);
  c.body_ = body;
  c.rigidbody_ = owner;
  if (owner) {
    owner->attached_.push_back(&c);
    MarkMassDirty(*owner);
  }
}

void PhysicsWorld::Flush() {
  if (stepping_) return;
  if (bodiesUnsorted_) SortBodies();
  // While callbacks run, colliders that already have shapes keep them until the step, so that a
  // rebuild does not end contacts in the middle of their delivery.
  const bool keepBuilt = contacts_.dispatching();
  while (!dirty_.empty()) {
    std::vector<Collider2D*> batch;
    batch.swap(dirty_);
    for (Collider2D* c : batch) {
      if (!c->registered_ || !c->dirty_) continue;
      if (keepBuilt && !c->fixtures_.empty()) {
        dirty_.push_back(c);
        continue;
      }
      c->dirty_ = false;
      AttachCollider(*c);
    }
    if (keepBuilt) break;
  }
  if (!massDirty_.empty()) {
    std::vector<Rigidbody2D*> batch;
    batch.swap(massDirty_);
    for (Rigidbody2D* rb : batch) UpdateMass(*rb);
  }
  if (!pendingJoints_.empty()) {
    std::vector<Joint2D*> batch;
    batch.swap(pendingJoints_);
    for (Joint2D* j : batch) {
      j->pending_ = false;
      TryCreateJoint(*j);
    }
  }
}

// ----------------------------------------------------------------------------------------------
// Joints.

void PhysicsWorld::AddJoint(Joint2D& j) {
  if (j.registered_) return;
  j.world_ = this;
  j.registered_ = true;
  joints_.push_back(&j);
  RequestJointRebuild(j);
}

void PhysicsWorld::RemoveJoint(Joint2D& j) {
  if (!j.registered_) return;
  DestroyNativeJoint(j);
  j.registered_ = false;
  j.pending_ = false;
  Erase(joints_, &j);
  Erase(pendingJoints_, &j);
}

void PhysicsWorld::DestroyNativeJoint(Joint2D& j) {
  if (j.joint_) world_->DestroyJoint(j.joint_);
  j.joint_ = nullptr;
  j.ownBody_ = j.connectedNative_ = nullptr;
}

void PhysicsWorld::RequestJointRebuild(Joint2D& j) {
  DestroyNativeJoint(j);
  if (!j.registered_ || j.pending_) return;
  j.pending_ = true;
  pendingJoints_.push_back(&j);
}

void PhysicsWorld::RebuildJointsOf(Rigidbody2D& rb) {
  for (Joint2D* j : joints_)
    if (j->ownBody_ == &rb || j->connectedNative_ == &rb) RequestJointRebuild(*j);
}

void PhysicsWorld::TryCreateJoint(Joint2D& j) {
  if (!j.registered_ || j.joint_) return;
  Rigidbody2D* own = nullptr;
  for (Rigidbody2D* rb : j.GetComponents<Rigidbody2D>())
    if (rb->body_) own = rb;
  if (!own) return;  // waits for its body
  Rigidbody2D* connected = j.connectedBody_.get();
  if (j.connectedSet_ && !connected) return;   // its connected body has gone: inactive
  if (connected && !connected->body_) return;  // waits for the connected body
  if (connected == own) {
    if (!j.warnedSelf_) Log::Warning(Describe(j) + ": connected to its own body; the joint does nothing");
    j.warnedSelf_ = true;
    return;
  }
  Joint2D::Frame frame;
  frame.world = world_.get();
  frame.bodyA = own->body_;
  frame.bodyB = connected ? connected->body_ : anchor_;
  frame.ownTransform = own->transform();
  frame.connectedTransform = connected ? connected->transform() : nullptr;
  b2Joint* native = j.CreateNative(frame);
  if (!native) return;
  native->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
  j.joint_ = native;
  j.ownBody_ = own;
  j.connectedNative_ = connected;
}

void PhysicsWorld::BreakJoints(float dt) {
  std::vector<Joint2D*> broken;
  const float inverse = 1.0f / dt;
  for (Joint2D* j : joints_) {
    if (!j->joint_ || (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_))) continue;
    const float force = j->joint_->GetReactionForce(inverse).Length();
    const float torque = std::abs(j->joint_->GetReactionTorque(inverse));
    if (force > j->breakForce_ || torque > j->breakTorque_) broken.push_back(j);
  }
  for (Joint2D* j : broken) j->setEnabled(false);
}

// ----------------------------------------------------------------------------------------------
// Effectors.

void PhysicsWorld::AddEffector(BuoyancyEffector2D& e) {
  e.world_ = this;
  if (std::find(effectors_.begin(), effectors_.end(), &e) == effectors_.end()) effectors_.push_back(&e);
}

void PhysicsWorld::RemoveEffector(BuoyancyEffector2D& e) { Erase(effectors_, &e); }

void PhysicsWorld::ApplyEffectors() {
  if (effectors_.empty()) return;
  const b2Vec2 g = world_->GetGravity();
  const float gravityLength = g.Length();
  const b2Vec2 up = gravityLength > 1e-6f ? -(1.0f / gravityLength) * g : b2Vec2(0.0f, 1.0f);
  auto apply = [&](Collider2D* fluid, Collider2D* other) {
    if (!fluid->usedByEffector_ || other->isTrigger_) return;
    BuoyancyEffector2D* effector = nullptr;
    for (BuoyancyEffector2D* e : effectors_)
      if (e->gameObject() == fluid->gameObject() && e->Usable()) effector = e;
    Rigidbody2D* rb = other->rigidbody_;
    if (!effector || !rb || !rb->body_ || rb->body_->GetType() != b2_dynamicBody) return;
    b2Body* body = rb->body_;
    const float surface = effector->transform()->TransformPoint({0.0f, effector->surfaceLevel_}).y;
    float totalArea = 0.0f, wetArea = 0.0f;
    for (b2Fixture* f : other->fixtures_) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
      b2MassData unit;
      f->GetShape()->ComputeMass(&unit, 1.0f);  // mass at density 1 = area
      const float height = box.upperBound.y - box.lowerBound.y;
      totalArea += unit.mass;
      if (height <= 0.0f) continue;
      const float depth = std::clamp(surface - box.lowerBound.y, 0.0f, height);
      if (depth <= 0.0f) continue;
      const float area = unit.mass * depth / height;
      wetArea += area;
      const b2Vec2 at(0.5f * (box.lowerBound.x + box.upperBound.x), box.lowerBound.y + 0.5f * depth);
      body->ApplyForce((effector->density_ * area * gravityLength) * up, at, true);
    }
    if (wetArea <= 0.0f || totalArea <= 0.0f) return;
    const float fraction = wetArea / totalArea;
    body->ApplyForceToCenter(-(effector->linearDrag_ * fraction * body->GetMass()) * body->GetLinearVelocity(), true);
    body->ApplyTorque(-effector->angularDrag_ * fraction * body->GetInertia() * body->GetAngularVelocity(), true);
  };
  contacts_.ForEachTouchingTrigger([&](Collider2D* a, Collider2D* b) {
    apply(a, b);
    apply(b, a);
  });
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
  for (Joint2D* j : joints_)
    if (j->joint_) j->BeforeStep();
  ApplyEffectors();
  ApplyMoves(dt);
  stepping_ = true;
  world_->Step(dt, velocityIterations_, positionIterations_);
  stepping_ = false;
  FinishMoves();
  WriteBack();
  BreakJoints(dt);
  if (Engine* engine = Engine::Current()) contacts_.Dispatch(*engine);
}

void PhysicsWorld::ApplyMoves(float dt) {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->moveQueued_ && !rb->rotateQueued_) continue;
    b2Body* b = rb->body_;
    if (b->GetType() == b2_staticBody) {
      Teleport(*rb, rb->moveQueued_ ? rb->moveTarget_ : rb->position(),
               rb->rotateQueued_ ? rb->rotateTarget_ : rb->rotation());
      rb->moveQueued_ = rb->rotateQueued_ = false;
      continue;
    }
    rb->savedVelocity_ = ToVector(b->GetLinearVelocity());
    rb->savedAngularVelocity_ = b->GetAngularVelocity();
    if (rb->moveQueued_) b->SetLinearVelocity((1.0f / dt) * (ToB2(rb->moveTarget_) - b->GetPosition()));
    if (rb->rotateQueued_) b->SetAngularVelocity((rb->rotateTarget_ * Mathf::Deg2Rad - b->GetAngle()) / dt);
    b->SetAwake(true);
  }
}

void PhysicsWorld::FinishMoves() {
  for (Rigidbody2D* rb : bodies_) {
    if (rb->moveQueued_) rb->body_->SetLinearVelocity(ToB2(rb->savedVelocity_));
    if (rb->rotateQueued_) rb->body_->SetAngularVelocity(rb->savedAngularVelocity_);
    rb->moveQueued_ = rb->rotateQueued_ = false;
  }
}

void PhysicsWorld::WriteBack() {
  written_.clear();
  for (Rigidbody2D* rb : bodies_) {  // parents before children
    const b2Body* b = rb->body_;
    if (!b->IsEnabled()) continue;
    Transform* t = rb->transform();
    const bool moved = b->GetType() != b2_staticBody && b->IsAwake();
    // A resting body is written only when a body above it moved it along: it keeps its own pose.
    if (!moved && t->version() == rb->syncVersion_) continue;
    const Vector2 p = ToVector(b->GetPosition());
    const float degrees = b->GetAngle() * Mathf::Rad2Deg;
    if (!t->parent()) {
      t->setLocalPosition(p);
      t->setLocalRotation(degrees);
    } else {
      t->setPosition(p);
      t->setRotation(degrees);
    }
    written_.push_back(rb);
  }
  // Versions are taken after all writes, so that a parent's write does not read as a hand move.
  for (Rigidbody2D* rb : written_) rb->syncVersion_ = rb->transform()->version();
}

void PhysicsWorld::DeliverExits(std::vector<ContactTable::ExitNote>& exits) {
  if (exits.empty()) return;
  if (Engine* engine = Engine::Current()) ContactTable::DeliverExits(*engine, exits);
}

// ----------------------------------------------------------------------------------------------
// Queries.

bool PhysicsWorld::Accepts(const Collider2D* c, const b2Fixture* f, int layerMask) const {
  if (!c || !c->registered_) return false;
  if (f->IsSensor() && !queriesHitTriggers_) return false;
  return LayerMask::Contains(layerMask, c->gameObject()->layer());
}

std::vector<RaycastHit2D> PhysicsWorld::CastRay(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                bool all) {
  std::vector<RaycastHit2D> hits;
  Flush();
  if (!IsUsable(origin) || !IsUsable(direction) || std::isnan(distance) || !(distance > 0.0f)) return hits;
  const float length = direction.magnitude();
  if (length < 1e-6f) return hits;
  const float reach = std::min(distance, kMaxRayLength);
  const Vector2 end = origin + direction / length * reach;

  struct Collector : b2RayCastCallback {
    const PhysicsWorld* world;
    int mask;
    bool all;
    float reach;
    std::vector<RaycastHit2D>* hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      if (!world->Accepts(c, f, mask)) return -1.0f;  // not there for this ray
      RaycastHit2D hit;
      hit.collider = c;
      hit.rigidbody = c->rigidbody_;
      hit.transform = c->transform();
      hit.point = ToVector(point);
      hit.normal = ToVector(normal);
      hit.fraction = fraction;
      hit.distance = fraction * reach;
      if (!all) {
        hits->assign(1, hit);
        return fraction;  // only something nearer may replace it
      }
      auto same = std::find_if(hits->begin(), hits->end(), [c](const RaycastHit2D& h) { return h.collider == c; });
      if (same == hits->end()) hits->push_back(hit);
      else if (fraction < same->fraction) *same = hit;
      return 1.0f;
    }
  } collector;
  collector.world = this;
  collector.mask = layerMask;
  collector.all = all;
  collector.reach = reach;
  collector.hits = &hits;
  world_->RayCast(&collector, ToB2(origin), ToB2(end));
  std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
  return hits;
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits = CastRay(origin, direction, distance, layerMask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  return CastRay(origin, direction, distance, layerMask, true);
}

void PhysicsWorld::QueryOverlap(const b2Shape* shape, const b2Transform* transform, Vector2 point, int layerMask,
                                OverlapSink sink, void* context) {
  Flush();
  b2AABB box;
  const b2Vec2 p = ToB2(point);
  if (shape) {
    shape->ComputeAABB(&box, *transform, 0);
  } else {
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  }
  struct Collector : b2QueryCallback {
    const PhysicsWorld* world;
    const b2Shape* shape;
    const b2Transform* transform;
    b2Vec2 point;
    int mask;
    OverlapSink sink;
    void* context;
    Collider2D* last = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (c == last || !world->Accepts(c, f, mask)) return true;
      const bool overlaps = shape ? b2TestOverlap(shape, 0, f->GetShape(), 0, *transform, f->GetBody()->GetTransform())
                                  : f->TestPoint(point);
      if (!overlaps) return true;
      last = c;
      return sink(context, c);
    }
  } collector;
  collector.world = this;
  collector.shape = shape;
  collector.transform = transform;
  collector.point = p;
  collector.mask = layerMask;
  collector.sink = sink;
  collector.context = context;
  world_->QueryAABB(&collector, box);
}

namespace {

struct ListSink {
  std::vector<Collider2D*>* out;
  size_t limit;
  static bool Add(void* self, Collider2D* c) {
    auto* s = static_cast<ListSink*>(self);
    if (std::find(s->out->begin(), s->out->end(), c) == s->out->end()) s->out->push_back(c);
    return s->out->size() < s->limit;
  }
};

struct ArraySink {
  Collider2D** results;
  size_t capacity;
  size_t count = 0;
  static bool Add(void* self, Collider2D* c) {
    auto* s = static_cast<ArraySink*>(self);
    for (size_t i = 0; i < s->count; ++i)
      if (s->results[i] == c) return true;
    s->results[s->count++] = c;
    return s->count < s->capacity;
  }
};

bool UsableCircle(Vector2 point, float radius) { return IsUsable(point) && IsUsable(radius) && radius >= 0.0f; }

}  // namespace

void PhysicsWorld::OverlapCircle(Vector2 point, float radius, int layerMask, size_t limit,
                                 std::vector<Collider2D*>& out) {
  out.clear();
  if (limit == 0 || !UsableCircle(point, radius)) return;
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 1e-4f);
  b2Transform at(ToB2(point), b2Rot(0.0f));
  ListSink sink{&out, limit};
  QueryOverlap(&circle, &at, point, layerMask, &ListSink::Add, &sink);
}

int PhysicsWorld::OverlapCircleNonAlloc(Vector2 point, float radius, int layerMask, Collider2D** results,
                                        size_t capacity) {
  if (capacity == 0 || !results || !UsableCircle(point, radius)) return 0;
  b2CircleShape circle;
  circle.m_radius = std::max(radius, 1e-4f);
  b2Transform at(ToB2(point), b2Rot(0.0f));
  ArraySink sink{results, capacity};
  QueryOverlap(&circle, &at, point, layerMask, &ArraySink::Add, &sink);
  return static_cast<int>(sink.count);
}

void PhysicsWorld::OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask, size_t limit,
                              std::vector<Collider2D*>& out) {
  out.clear();
  if (limit == 0 || !IsUsable(point) || !IsUsable(size) || !std::isfinite(angle)) return;
  const float hx = std::max(std::abs(size.x) * 0.5f, 1e-4f), hy = std::max(std::abs(size.y) * 0.5f, 1e-4f);
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  b2Transform at(ToB2(point), b2Rot(angle * Mathf::Deg2Rad));
  ListSink sink{&out, limit};
  QueryOverlap(&box, &at, point, layerMask, &ListSink::Add, &sink);
}

void PhysicsWorld::OverlapPoint(Vector2 point, int layerMask, size_t limit, std::vector<Collider2D*>& out) {
  out.clear();
  if (limit == 0 || !IsUsable(point)) return;
  ListSink sink{&out, limit};
  QueryOverlap(nullptr, nullptr, point, layerMask, &ListSink::Add, &sink);
}

// ----------------------------------------------------------------------------------------------
// Debug drawing.

PhysicsDebugShapes PhysicsWorld::DebugShapes() {
  Flush();
  PhysicsDebugShapes out;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    if (!b->IsEnabled()) continue;
    const b2Transform& xf = b->GetTransform();
    Color bodyColor = b->GetType() == b2_staticBody      ? PhysicsDebugShapes::kStatic
                      : b->GetType() == b2_kinematicBody ? PhysicsDebugShapes::kKinematic
                      : b->IsAwake()                     ? PhysicsDebugShapes::kDynamic
                                                         : PhysicsDebugShapes::kSleeping;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const Color color = f->IsSensor() ? PhysicsDebugShapes::kTrigger : bodyColor;
      const b2Shape* shape = f->GetShape();
      switch (shape->GetType()) {
        case b2Shape::e_circle: {
          const auto* circle = static_cast<const b2CircleShape*>(shape);
          const b2Vec2 center = b2Mul(xf, circle->m_p);
          out.circles.push_back({ToVector(center), circle->m_radius, color});
          // A spoke shows the body's turn.
          out.lines.push_back({ToVector(center), ToVector(center + circle->m_radius * xf.q.GetXAxis()), color});
          break;
        }
        case b2Shape::e_polygon: {
          const auto* polygon = static_cast<const b2PolygonShape*>(shape);
          PhysicsDebugShapes::Polygon outline;
          outline.color = color;
          for (int i = 0; i < polygon->m_count; ++i) outline.points.push_back(ToVector(b2Mul(xf, polygon->m_vertices[i])));
          out.polygons.push_back(std::move(outline));
          break;
        }
        case b2Shape::e_edge: {
          const auto* edge = static_cast<const b2EdgeShape*>(shape);
          out.lines.push_back({ToVector(b2Mul(xf, edge->m_vertex1)), ToVector(b2Mul(xf, edge->m_vertex2)), color});
          break;
        }
        default: break;
      }
    }
  }
  for (b2Joint* j = world_->GetJointList(); j; j = j->GetNext()) {
    const b2Vec2 a = j->GetAnchorA(), b = j->GetAnchorB();
    const Color color = PhysicsDebugShapes::kJoint;
    if (j->GetBodyA() != anchor_) out.lines.push_back({ToVector(j->GetBodyA()->GetPosition()), ToVector(a), color});
    out.lines.push_back({ToVector(a), ToVector(b), color});
    if (j->GetBodyB() != anchor_) out.lines.push_back({ToVector(b), ToVector(j->GetBodyB()->GetPosition()), color});
  }
  contacts_.ForEachContactPoint([&](Vector2 point, Vector2 normal) {
    out.circles.push_back({point, 0.05f, PhysicsDebugShapes::kContact});
    out.lines.push_back({point, point + normal * 0.3f, PhysicsDebugShapes::kContact});
  });
  return out;
}

}  // namespace engine

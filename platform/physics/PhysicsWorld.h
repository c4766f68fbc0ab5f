#pragma once
// The physics world of an engine: a Box2D world stepped by the engine's fixed step, and the home of
// every Rigidbody2D, Collider2D, Joint2D and BuoyancyEffector2D. Add one per engine:
//
//   engine.AddModule<engine::PhysicsWorld>(settings);
//
// Each physics step, in order: transforms moved by hand (or by a moving parent) move their bodies;
// shapes and joints waiting to be built are built; effectors push; queued MovePosition/MoveRotation
// become one step's velocity; Box2D steps with the settings' iterations; bodies are written back to
// their transforms (parents first, so children follow); overstrained joints break; and the contact
// callbacks collected during the step are delivered. Callbacks may therefore create, destroy, move
// and switch anything. Contacts a body lets through (Rigidbody2D::passThroughLayers) are reported
// but left out of the solve.
//
// Going away while touching: when a collider is disabled or destroyed, its object is switched off or
// destroyed, its Rigidbody2D is disabled or destroyed, or its body stops being simulated, every
// collider it touched gets its OnCollisionExit2D / OnTriggerExit2D at that moment (with the
// departing collider as the other side, still alive during the call). The departing side hears its
// own exits too, but only while its object stays active (a collider switched off on a live object);
// an object that is being switched off or destroyed hears nothing. While a scene unloads no exits
// are sent at all.
//
// The world is written in parts by concern: PhysicsWorld.cpp (Box2D's callbacks, settings, layers and
// ignored pairs, the step), PhysicsWorldBodies.cpp (bodies, mass, following transforms),
// PhysicsWorldColliders.cpp (fixtures), PhysicsWorldJoints.cpp (joints and effectors),
// PhysicsWorldQueries.cpp (rays and overlaps), PhysicsWorldSideTriggers.cpp (the triggers kept beside Box2D's
// world, SideTriggers.h) and PhysicsWorldDebugShapes.cpp. What the world keeps
// for each component (its native body, fixtures or joint and the bookkeeping of the step) is a record
// of the world's own (WorldRecords.h): components read their record and ask the world for changes.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/ContactTable.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsDebugShapes.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/WorldRecords.h"

class b2Body;
class b2Fixture;
class b2Joint;
class b2Shape;
class b2World;
struct b2AABB;
struct b2RayCastInput;
struct b2Transform;

namespace engine {

class BuoyancyEffector2D;
class Collider2D;
class Joint2D;
class Rigidbody2D;

namespace physics {
class SideTriggers;
class StaticRayTree;
}  // namespace physics

class PhysicsWorld : public EngineModule {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The running engine's world, or null.
  static PhysicsWorld* Find();
  /// The layer names every world starts with: "Default" (0) and "Ignore Raycast" (2).
  static std::string DefaultLayerName(int layer);

  // --- Settings ---
  /// Applies settings; values out of range are fixed with a log line.
  void ApplySettings(const PhysicsSettings& settings);
  /// Reads settings from a JSON asset (Assets::ReadText); on failure logs why, keeps the current ones
  /// and returns false.
  bool LoadSettings(const std::string& assetPath);
  Vector2 gravity() const;
  void setGravity(Vector2 value);
  int velocityIterations() const { return velocityIterations_; }
  int positionIterations() const { return positionIterations_; }
  void setIterations(int velocity, int position);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void setQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }

  // --- Layers ---
  int NameToLayer(std::string_view name) const;
  std::string LayerToName(int layer) const;
  void SetLayerName(int layer, std::string name);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore);
  bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;

  // --- Queries (Physics2D forwards here) ---
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);
  std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask);
  /// Colliders overlapping a circle, box (angle in degrees) or point, in the order found, at most
  /// `limit`; each collider once.
  void OverlapCircle(Vector2 point, float radius, int layerMask, size_t limit, std::vector<Collider2D*>& out);
  void OverlapBox(Vector2 point, Vector2 size, float angle, int layerMask, size_t limit, std::vector<Collider2D*>& out);
  void OverlapPoint(Vector2 point, int layerMask, size_t limit, std::vector<Collider2D*>& out);
  int OverlapCircleNonAlloc(Vector2 point, float radius, int layerMask, Collider2D** results, size_t capacity);

  /// Moves bodies to transforms that were moved by hand.
  void SyncTransforms();
  /// Builds what waits to be built (new colliders, changed shapes, joints). Queries and the step do
  /// it themselves.
  void Flush();

  /// The world as shapes for a debug drawing (see PhysicsDebugShapes.h).
  PhysicsDebugShapes DebugShapes();

  /// The Box2D world (for tests and benchmarks that look inside).
  b2World& native() { return *world_; }
  size_t contactPairCount() const { return contacts_.pairCount(); }
  /// Length of the last physics step (for forces from impulses).
  float lastStepLength() const { return lastStep_; }
  /// Physics steps taken since the world was made.
  uint64_t stepCount() const { return steps_; }

  // --- EngineModule ---
  void OnFrameStart() override;
  void OnPhysicsStep(float dt) override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  friend class Joint2D;
  friend class BuoyancyEffector2D;
  friend class WorldReplica;
  struct Callbacks;

  // Bodies. The world keeps a record per body (WorldRecords.h); the body holds a pointer to it.
  using BodyRecord = physics::BodyRecord;
  using ColliderRecord = physics::ColliderRecord;
  using JointRecord = physics::JointRecord;
  BodyRecord* AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  /// The record of a body in the world, or null.
  BodyRecord* RecordOf(const Rigidbody2D* rb);
  void UpdateMass(BodyRecord& r);
  void RebuildConstraint(BodyRecord& r);
  void SetBodyType(BodyRecord& r);
  /// Builds the body's colliders again (Rigidbody2D::keepTriggersAside changed).
  void RebuildAttached(BodyRecord& r);
  void SetSimulated(BodyRecord& r);
  /// Rigidbody2D::continuous changed.
  void SetContinuous(BodyRecord& r);
  void Teleport(BodyRecord& r, Vector2 position, float degrees);
  void QueueMove(BodyRecord& r, Vector2 target);
  void QueueRotation(BodyRecord& r, float degrees);
  void SyncBodyFromTransform(BodyRecord& r);
  void SyncFromTransforms();
  void MakeColliderRuns();
  void SortBodies();
  void MarkMassDirty(BodyRecord& r);

  // Colliders.
  ColliderRecord* AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void MarkDirty(ColliderRecord& c);
  /// A change of geometry or material: rebuilt before the next step, contacts kept when they go on.
  void ColliderChanged(ColliderRecord& c);
  /// A change that ends its contacts now (isTrigger switched).
  void ColliderReset(ColliderRecord& c);
  void AttachCollider(ColliderRecord& c);
  void DestroyFixtures(ColliderRecord& c);
  void TakeContacts(ColliderRecord& c, std::vector<ContactTable::ExitNote>& exits);
  BodyRecord* FindOwner(const Collider2D& c);
  void Refilter(ColliderRecord& c);
  /// Whether Box2D holds a contact between shapes of the two (touching or not).
  bool InContact(const ColliderRecord& a, const ColliderRecord& b) const;
  void MoveStatic(ColliderRecord& c);
  void ForgetIgnores(const Collider2D& c);

  // Joints.
  JointRecord* AddJoint(Joint2D& j);
  void RemoveJoint(Joint2D& j);
  void RequestJointRebuild(JointRecord& j);
  void ConnectedBodyChanged(JointRecord& j);
  void DestroyNativeJoint(JointRecord& j);
  void TryCreateJoint(JointRecord& j);
  void RebuildJointsOf(const Rigidbody2D& rb);
  /// Lists the joint among those that can break (breakable_), or takes it out, after its limits were set.
  void NoteBreakLimits(JointRecord& j);

  // Effectors.
  void AddEffector(BuoyancyEffector2D& e);
  void RemoveEffector(BuoyancyEffector2D& e);
  void ApplyEffectors();

  // The step.
  /// Switches Box2D's continuous step on for the next step only when a body needs it (NeedsSweep).
  void ChooseContinuousStep();
  void ApplyMoves(float dt);
  /// Sets the body going toward its queued pose for one step (a static body is put there).
  void StartMove(BodyRecord& r, float dt);
  void FinishMoves();
  void WriteBack();
  void BreakJoints(float dt);
  void DeliverExits(std::vector<ContactTable::ExitNote>& exits);
  bool ExitsAllowed() const { return !unloading_; }
  bool Accepts(const ColliderRecord* c, const b2Fixture* f, int layerMask) const;
  /// Brings the colliders' query layers (ColliderRecord::queryLayerBit) up to date after an object
  /// was given another layer; queries call it before they filter.
  void RefreshQueryLayers();
  /// Calls `sink(context, collider)` once for each accepted collider overlapping the shape (or
  /// containing `point` when `shape` is null) until it returns false.
  using OverlapSink = bool (*)(void* context, Collider2D* collider);
  void QueryOverlap(const b2Shape* shape, const b2Transform* transform, Vector2 point, int layerMask, OverlapSink sink,
                    void* context);
  /// Casts a ray: every accepted collider it crosses into `all` (nearest first), or, with `all`
  /// null, the nearest into `nearest` (left as it was when the ray hits nothing).
  void CastRay(Vector2 origin, Vector2 direction, float distance, int layerMask, std::vector<RaycastHit2D>* all,
               RaycastHit2D* nearest);
  /// The nearest hit from the static shapes' tree and the moving shapes' lists (StaticRayTree.h) into
  /// `nearest`, when the mask meets few shapes of moving bodies and the tree can tell; false when
  /// Box2D's tree must be asked.
  bool CastRayStatic(const b2RayCastInput& input, float reach, int layerMask, RaycastHit2D* nearest);
  /// The static shapes' tree and the moving shapes' lists, the tree made again first when the shapes
  /// of a static body were made, moved or dropped, a body changed type or switch, or a collider changed
  /// layer, the lists when shapes of a moving body were made or dropped, a body changed type or a
  /// collider changed layer.
  physics::StaticRayTree& StaticRays();
  /// The body's shapes changed, moved or were switched: when it is static, the rays' tree of static
  /// shapes is made again before the next ray.
  void NoteStaticShapes(const b2Body* body);
  /// Whether the layer matrix and the ignored pairs let the two meet (Box2D's contact filter).
  bool Meet(const ColliderRecord& a, const ColliderRecord& b) const;

  // The triggers kept beside Box2D's world (SideTriggers.h).
  physics::SideTriggers& sideTriggers();
  /// Whether the collider's shapes are to be kept aside rather than made fixtures on `body`.
  static bool KeepsAside(const Collider2D& c, const BodyRecord* owner);
  /// Begins and ends the contacts of the side triggers, as Box2D's step does for a sensor's.
  void UpdateSideContacts();
  /// Whether Box2D would not yet have the new pairs of the collider in this step (see touchedAfterStep).
  bool Waits(const ColliderRecord& c) const { return c.touchedAfterStep == steps_ && !pairSearchFirst_; }
  /// Drops the side contacts the collider takes part in, ending them in the contact table when `end`.
  void DropSideTouches(const ColliderRecord& c, bool end);
  /// The body was moved, switched on or given another type outside a step: its side triggers follow.
  void NoteBodyMoved(const BodyRecord& r);
  /// The nearest side trigger the ray meets before `nearest` (which it replaces), or every one into `all`.
  void CastRaySide(const b2RayCastInput& input, float reach, int layerMask, std::vector<RaycastHit2D>* all,
                   RaycastHit2D* nearest);
  /// The side triggers for QueryOverlap; returns false when the sink stopped.
  bool QueryOverlapSide(const b2Shape* shape, const b2Transform* transform, Vector2 point, const b2AABB& box,
                        int layerMask, OverlapSink sink, void* context);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Callbacks> callbacks_;
  b2Body* anchor_ = nullptr;  // static body at the origin: the far end of world-anchored joints

  int velocityIterations_ = 8;
  int positionIterations_ = 3;
  bool queriesHitTriggers_ = true;
  std::array<uint32_t, 32> collides_{};  // bit j of collides_[i]: layers i and j collide
  std::array<std::string, 32> layerNames_;
  std::unordered_set<uint64_t> ignoredPairs_;  // collider instance id pairs

  // The records (their addresses stay put while they live) and the lists the step walks in order.
  std::unordered_map<const Rigidbody2D*, BodyRecord> bodyRecords_;
  std::unordered_map<const Collider2D*, ColliderRecord> colliderRecords_;
  std::unordered_map<const Joint2D*, JointRecord> jointRecords_;
  std::vector<BodyRecord*> bodies_;   // parents before children
  std::vector<BodyRecord*> written_;  // scratch of WriteBack
  std::vector<BodyRecord*> moving_;   // the bodies with a queued move or rotation, each once
  bool bodiesUnsorted_ = false;
  std::vector<ColliderRecord*> colliders_;
  // colliderRunEnd_[i]: the end of the run of neighbours in colliders_ that share the body of
  // colliders_[i] (the static holder of a grid's node triggers is one long run), so that the sync
  // passes over a resting body's colliders at once. Made again after colliders_ or an owner changed.
  std::vector<uint32_t> colliderRunEnd_;
  bool colliderRunsStale_ = true;
  std::vector<ColliderRecord*> dirty_;
  std::vector<BodyRecord*> massDirty_;
  std::vector<BodyRecord*> continuousBodies_;  // bodies asking for continuous collision (few: the bullets)
  std::vector<JointRecord*> joints_;
  std::vector<JointRecord*> breakable_;  // the joints whose break force or torque is finite, as in joints_
  std::vector<JointRecord*> pendingJoints_;
  std::vector<BuoyancyEffector2D*> effectors_;
  ContactTable contacts_;
  float lastStep_ = 0.02f;
  uint64_t steps_ = 0;
  bool unloading_ = false;
  bool stepping_ = false;
  // Whether Box2D's next step begins by looking for new pairs (a fixture was made, a body moved by
  // hand or switched on since the last step).
  bool pairSearchFirst_ = false;
  unsigned long layerChangesSeen_ = ~0ul;  // the engine's count of layer changes the query layers agree with
  std::unique_ptr<physics::SideTriggers> side_;
  std::unique_ptr<physics::StaticRayTree> staticRays_;
  bool staticRaysStale_ = true;
  // While the moving shapes' lists are current (the tree exists then), shapes made or dropped on a
  // moving body join or leave them at once; a body's new type or a collider's new layer has them made
  // again before the next ray.
  bool movingRaysStale_ = true;
};

}  // namespace engine

#pragma once
// Contacts between colliders, kept per collider pair, and the callbacks made from them.
//
// During a physics step Box2D reports fixture contacts beginning and ending; the table counts the
// touching fixture contacts of each collider pair. After the step Dispatch compares each pair with
// what it last reported: a pair that started touching gets Enter, one that still touches Stay (every
// step, resting and sleeping bodies included), one that stopped Exit. Box2D contacts that end and begin again between
// two dispatches (a body switched type, a shape rebuilt) therefore read as Stay. A pair that began and ended within one
// step still gets Enter and then Exit.
//
// When a collider goes away (disabled, destroyed, its object switched off, its body no longer
// simulated), RemoveCollider takes its pairs out at once and hands back the exits, which the world
// delivers after it has finished changing the bodies.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/WorldRecords.h"

class b2Contact;

namespace engine {

class Collider2D;
class Engine;
class Rigidbody2D;

class ContactTable {
 public:
  /// The most points one fixture contact has (Box2D's manifold size).
  static constexpr int kMaxPointsPerContact = 2;
  /// An exit owed to one side of a pair that was taken out.
  struct ExitNote {
    Ref<Collider2D> receiver;
    Ref<Collider2D> other;
    Ref<Rigidbody2D> receiverBody;
    Ref<Rigidbody2D> otherBody;
    bool trigger = false;
    Vector2 relativeVelocity;
  };

  // Box2D's contact listener calls these.
  void Begin(b2Contact* contact);
  void End(b2Contact* contact);
  // The physics world calls these for the triggers it keeps beside Box2D's world (SideTriggers.h):
  // one touching shape pair, as Begin and End for one sensor contact.
  void BeginTrigger(physics::ColliderRecord* trigger, physics::ColliderRecord* other);
  void EndTrigger(const physics::ColliderRecord* trigger, const physics::ColliderRecord* other);

  /// Sends the callbacks of the last step (see the top of this file).
  void Dispatch(Engine& engine);
  /// Takes every pair of `collider` out of the table; exits are owed to the sides that had entered
  /// (to the collider's own side only when `notifyOwnSide`).
  void RemoveCollider(const physics::ColliderRecord* collider, bool notifyOwnSide, std::vector<ExitNote>& exits);
  static void DeliverExits(Engine& engine, const std::vector<ExitNote>& exits);
  /// Drops every pair without callbacks.
  void Clear();

  /// Calls `fn(triggerSide, otherSide)` for each touching trigger pair.
  void ForEachTouchingTrigger(const std::function<void(physics::ColliderRecord*, physics::ColliderRecord*)>& fn) const;
  /// Calls `fn(point, normal)` for every touching contact point (normal from fixture A to B).
  void ForEachContactPoint(const std::function<void(Vector2, Vector2)>& fn) const;
  size_t pairCount() const { return index_.size(); }
  bool dispatching() const { return dispatching_ > 0; }
  /// The key of a collider pair (order does not matter).
  static uint64_t PairKey(const Collider2D* a, const Collider2D* b);
  static uint64_t PairKey(const physics::ColliderRecord* a, const physics::ColliderRecord* b) {
    return PairKey(a->component, b->component);
  }

 private:
  struct Pair {
    physics::ColliderRecord* a = nullptr;  // the collider with the lower id
    physics::ColliderRecord* b = nullptr;
    bool trigger = false;
    bool dead = false;
    bool began = false;     // a fixture contact began since the last dispatch
    bool enteredA = false;  // Enter went to that side and no Exit yet
    bool enteredB = false;
    int touching = 0;
    // Whether neither side takes Stay, as last found: kept while the objects' contact callbacks
    // (Engine::contactCallbacksVersion) and the sides' bodies stay the same.
    bool quietStay = false;
    unsigned long quietVersion = 0;
    const physics::BodyRecord* quietOwnerA = nullptr;
    const physics::BodyRecord* quietOwnerB = nullptr;
    std::vector<b2Contact*> contacts;  // touching fixture contacts
    // The first contact as it began, before the solver acted on it: Enter reports its approach
    // velocities, and its points when the pair no longer touches by then. Directions from a to b,
    // velocities b's minus a's.
    int beginPointCount = 0;
    Vector2 beginPoints[kMaxPointsPerContact];
    Vector2 beginPointVelocities[kMaxPointsPerContact];
    Vector2 beginNormal{0.0f, 0.0f};
    Vector2 beginVelocity{0.0f, 0.0f};
  };
  enum class Phase { Enter, Stay, Exit };
  /// The pair of the two (made when it is new) with one more touching contact.
  Pair& Touch(physics::ColliderRecord* ca, physics::ColliderRecord* cb, bool trigger);
  /// The component's contact-callback bit (engine::ContactCallback) of this kind and phase.
  static unsigned char CallbackBit(bool trigger, Phase phase);
  static bool AnyHandles(const Collider2D* receiver, const Rigidbody2D* receiverBody, unsigned char bit);

  /// Whether neither side of the pair takes Stay (see Pair::quietStay).
  bool QuietStay(Engine& engine, Pair& p) const;
  /// Drops the dead pairs, keeping the others' order; until then Dispatch passes over them. Only
  /// once they are many (`always`: at once), as each pair moved is indexed again.
  void Compact(bool always = false);
  /// Sends one phase of a pair to side `a` (receiver) or side `b`.
  void Send(Engine& engine, size_t pairIndex, bool toA, Phase phase);
  void BuildCollision(const Pair& p, bool toA, Phase phase, Collision2D& out) const;
  static void Deliver(Engine& engine, Collider2D* receiver, Rigidbody2D* receiverBody, bool trigger, Phase phase,
                      Collider2D* other, const Collision2D* collision);

  std::vector<Pair> pairs_;
  std::unordered_map<uint64_t, uint32_t> index_;
  int dispatching_ = 0;
  size_t dead_ = 0;  // dead pairs not yet dropped
  Collision2D scratch_;
};

}  // namespace engine

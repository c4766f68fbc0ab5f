/*
 * Gathers contact begins and ends into one entry per pair of colliders and turns them into Enter,
 * Stay and Exit callbacks. Begin, End and their trigger variants only update counts and snapshots;
 * Dispatch later walks the pairs, and Send and Deliver call the components. Removing a collider
 * marks its pairs dead and hands back exit notes, which DeliverExits sends. The pairs sit in a
 * vector and index_ maps a pair's key to its position, so moving a pair means updating index_, and
 * no pair may move while Dispatch runs.
 */
#include "platform/physics/ContactTable.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Box2DConvert.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

// Begin copies as many points as the manifold has, so the table's limit must match Box2D's.
static_assert(ContactTable::kMaxPointsPerContact == b2_maxManifoldPoints);

namespace {

using physics::ColliderRecord;

ColliderRecord* ColliderOf(const b2Fixture* f) {
  // The fixture's user data holds the record's address; zero gives null, which Begin and End skip.
  // GetUserData is not const, hence the cast.
  return reinterpret_cast<ColliderRecord*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

Rigidbody2D* BodyOf(const ColliderRecord* c) { return c->owner ? c->owner->component : nullptr; }

Vector2 VelocityOf(const ColliderRecord* c) {
  return c->body ? physics::ToVector(c->body->GetLinearVelocity()) : Vector2{};
}

// The phase indexes these tables, so Phase must run Enter 0, Stay 1, Exit 2; CallbackBit builds on
// the same numbers.
const char* CallbackName(bool trigger, int phase) {
  static const char* const kTrigger[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
  static const char* const kCollision[] = {"OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D"};
  return trigger ? kTrigger[phase] : kCollision[phase];
}

}  // namespace

uint64_t ContactTable::PairKey(const Collider2D* a, const Collider2D* b) {
  uint32_t ia = static_cast<uint32_t>(a->GetInstanceID()), ib = static_cast<uint32_t>(b->GetInstanceID());
  // Putting the smaller id in the upper half makes the key independent of argument order: ids 7
  // and 3 give (3 << 32) | 7 either way.
  if (ia > ib) std::swap(ia, ib);
  return (static_cast<uint64_t>(ia) << 32) | ib;
}

// Finds or creates the pair and counts one more touch. Colliders can have several fixtures, so
// `touching` may exceed 1, and the pair parts only when it is back at 0. The trigger flag is set
// by the touch that creates the pair; later ones leave it alone.
ContactTable::Pair& ContactTable::Touch(ColliderRecord* ca, ColliderRecord* cb, bool trigger) {
  const uint64_t key = PairKey(ca, cb);
  auto it = index_.find(key);
  uint32_t i;
  if (it == index_.end()) {
    i = static_cast<uint32_t>(pairs_.size());
    Pair& fresh = pairs_.emplace_back();
    // Side a is the collider with the lower instance id, whatever order Box2D reports, so the
    // snapshot and the entered flags keep one direction.
    const bool aFirst = ca->component->GetInstanceID() < cb->component->GetInstanceID();
    fresh.a = aFirst ? ca : cb;
    fresh.b = aFirst ? cb : ca;
    fresh.trigger = trigger;
    index_.emplace(key, i);
  } else {
    i = it->second;
  }
  Pair& p = pairs_[i];
  ++p.touching;
  p.began = true;
  return p;
}

void ContactTable::Begin(b2Contact* contact) {
  ColliderRecord* ca = ColliderOf(contact->GetFixtureA());
  ColliderRecord* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  Pair& p = Touch(ca, cb, contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
  p.contacts.push_back(contact);
  // Only the touch that raises the count from 0 to 1 takes a snapshot. A pair that parts and meets
  // again before dispatch overwrites the earlier one.
  if (!p.trigger && p.touching == 1) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Fixture A may belong to side b, so the bodies are put in the pair's order first. The stored
    // velocities are then b minus a, and the normal points from a to b.
    const b2Body* bodyA = (ca == p.a ? contact->GetFixtureA() : contact->GetFixtureB())->GetBody();
    const b2Body* bodyB = (ca == p.a ? contact->GetFixtureB() : contact->GetFixtureA())->GetBody();
    p.beginPointCount = contact->GetManifold()->pointCount;
    for (int k = 0; k < p.beginPointCount; ++k) {
      p.beginPoints[k] = physics::ToVector(wm.points[k]);
      p.beginPointVelocities[k] = physics::ToVector(bodyB->GetLinearVelocityFromWorldPoint(wm.points[k]) -
                                                    bodyA->GetLinearVelocityFromWorldPoint(wm.points[k]));
    }
    p.beginNormal = physics::ToVector(ca == p.a ? wm.normal : -wm.normal);
    p.beginVelocity = physics::ToVector(bodyB->GetLinearVelocity() - bodyA->GetLinearVelocity());
  }
}

void ContactTable::End(b2Contact* contact) {
  const ColliderRecord* ca = ColliderOf(contact->GetFixtureA());
  const ColliderRecord* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  auto it = index_.find(PairKey(ca, cb));
  // RemoveCollider erases the key, so an end arriving after it finds nothing here.
  if (it == index_.end()) return;
  Pair& p = pairs_[it->second];
  // Only a listed contact lowers the count, so an unknown one cannot upset it. The pair itself
  // stays at 0 for Dispatch to send Exit. Removal swaps in the last entry, so the list's order is
  // not kept.
  auto found = std::find(p.contacts.begin(), p.contacts.end(), contact);
  if (found == p.contacts.end()) return;
  *found = p.contacts.back();
  p.contacts.pop_back();
  --p.touching;
}

void ContactTable::BeginTrigger(ColliderRecord* trigger, ColliderRecord* other) {
  if (trigger && other && trigger != other) Touch(trigger, other, true);
}

void ContactTable::EndTrigger(const ColliderRecord* trigger, const ColliderRecord* other) {
  if (!trigger || !other || trigger == other) return;
  auto it = index_.find(PairKey(trigger, other));
  // These overlaps add to the count without listing a b2Contact; the test keeps the count from
  // dropping below zero.
  if (it != index_.end() && pairs_[it->second].touching > 0) --pairs_[it->second].touching;
}

void ContactTable::Dispatch(Engine& engine) {
  // A callback may remove colliders, which marks pairs dead. While this counter is above zero
  // Compact does nothing, so the index i stays valid, and `dead` is read again before each Send.
  ++dispatching_;
  const size_t n = pairs_.size();  // no pair begins outside a step, so none are added meanwhile
  for (size_t i = 0; i < n; ++i) {
    Pair& pair = pairs_[i];
    if (pair.dead) continue;
    const bool touching = pair.touching > 0;
    const bool entered = pair.enteredA || pair.enteredB;
    if (touching && entered) {
      // Most pairs rest and neither side takes Stay: that answer, kept, settles them here (a
      // callback may add a component that takes it, so the version is read for each pair).
      const bool known = pair.quietVersion == engine.contactCallbacksVersion() && pair.quietOwnerA == pair.a->owner &&
                         pair.quietOwnerB == pair.b->owner;
      if (known ? pair.quietStay : QuietStay(engine, pair)) {
        pair.began = false;
        continue;
      }
    }
    // Touching without an earlier Enter gives Enter, touching after one gives Stay, and no longer
    // touching gives Exit. A pair that parted and met again within one step is still touching and
    // entered, so it gets Stay.
    if (touching) {
      const Phase phase = entered ? Phase::Stay : Phase::Enter;
      Send(engine, i, true, phase);
      if (!pairs_[i].dead) Send(engine, i, false, phase);
    } else {
      if (!entered && pairs_[i].began) {
        // Began and ended within the step: it still happened.
        Send(engine, i, true, Phase::Enter);
        if (!pairs_[i].dead) Send(engine, i, false, Phase::Enter);
      }
      if (!pairs_[i].dead) Send(engine, i, true, Phase::Exit);
      if (!pairs_[i].dead) Send(engine, i, false, Phase::Exit);
      Pair& p = pairs_[i];
      if (!p.dead) {
        p.dead = true;
        ++dead_;
        // The dead entry keeps its slot until Compact, but its key goes now, so a new touch of the
        // same colliders starts a fresh pair.
        index_.erase(PairKey(p.a, p.b));
      }
    }
    pairs_[i].began = false;
  }
  --dispatching_;
  Compact();
}

bool ContactTable::QuietStay(Engine& engine, Pair& p) const {
  const unsigned long version = engine.contactCallbacksVersion();
  // The stored answer holds while the callback version and both owners are unchanged; an owner
  // matters because its object is asked as well.
  if (p.quietVersion != version || p.quietOwnerA != p.a->owner || p.quietOwnerB != p.b->owner) {
    const unsigned char bit = CallbackBit(p.trigger, Phase::Stay);
    p.quietStay = !AnyHandles(p.a->component, BodyOf(p.a), bit) && !AnyHandles(p.b->component, BodyOf(p.b), bit);
    p.quietVersion = version;
    p.quietOwnerA = p.a->owner;
    p.quietOwnerB = p.b->owner;
  }
  return p.quietStay;
}

unsigned char ContactTable::CallbackBit(bool trigger, Phase phase) {
  // Collision Stay gives 1 + 3 = 4, so bit 16; trigger Exit gives 2, so bit 4.
  const int shift = static_cast<int>(phase) + (trigger ? 0 : 3);  // triggers' bits come first
  return static_cast<unsigned char>(1 << shift);
}

// Whether a component of the receiver's object, or of its body's object when that is another one,
// fills in this callback (the components Deliver would call).
bool ContactTable::AnyHandles(const Collider2D* receiver, const Rigidbody2D* receiverBody, unsigned char bit) {
  const GameObject* own = receiver->gameObject();
  if (own->contactCallbacks() & bit) return true;
  return receiverBody && (receiverBody->gameObject()->contactCallbacks() & bit);
}

void ContactTable::Send(Engine& engine, size_t pairIndex, bool toA, Phase phase) {
  Pair& p = pairs_[pairIndex];
  bool& entered = toA ? p.enteredA : p.enteredB;
  // The flag is set before anyone is looked for, so a component that appears later can still get
  // Stay and Exit although nothing handled Enter.
  if (phase == Phase::Enter)
    entered = true;
  else if (!entered)
    return;
  // Cleared before delivery: if the callback removes a collider, RemoveCollider sees this side as
  // already told and notes no second Exit.
  if (phase == Phase::Exit) entered = false;
  const ColliderRecord* receiver = toA ? p.a : p.b;
  const ColliderRecord* other = toA ? p.b : p.a;
  // Nothing on the receiving side takes this callback: no collision to build, nobody to call.
  if (!AnyHandles(receiver->component, BodyOf(receiver), CallbackBit(p.trigger, phase))) return;
  const Collision2D* collision = nullptr;
  if (!p.trigger) {
    // scratch_ is filled anew for the next collision sent, so its contents hold only for this
    // delivery.
    BuildCollision(p, toA, phase, scratch_);
    collision = &scratch_;
  }
  Deliver(engine, receiver->component, BodyOf(receiver), p.trigger, phase, other->component, collision);
}

void ContactTable::BuildCollision(const Pair& p, bool toA, Phase phase, Collision2D& out) const {
  const ColliderRecord* receiver = toA ? p.a : p.b;
  const ColliderRecord* other = toA ? p.b : p.a;
  out.collider = other->component;
  out.otherCollider = receiver->component;
  out.rigidbody = BodyOf(other);
  out.otherRigidbody = BodyOf(receiver);
  out.gameObject = other->component->gameObject();
  out.transform = other->component->transform();
  out.contacts.clear();
  const b2Body* rb = receiver->body;
  const b2Body* ob = other->body;
  // The snapshot is stored from a to b; seen from b everything turns around.
  const float fromA = toA ? 1.0f : -1.0f;
  // Enter uses the snapshot because the bodies' velocities now include the impact. With b falling
  // at (0, -5) onto a resting a, the snapshot is (0, -5): a gets (0, -5) and b gets (0, 5).
  const bool entering = phase == Phase::Enter;
  if (entering)
    out.relativeVelocity = p.beginVelocity * fromA;
  else
    out.relativeVelocity = rb && ob ? physics::ToVector(ob->GetLinearVelocity() - rb->GetLinearVelocity()) : Vector2{};
  // By a normal Exit, End has emptied this list, so no points are added.
  for (b2Contact* c : p.contacts) {
    const b2Manifold* m = c->GetManifold();
    if (!c->IsTouching() || m->pointCount == 0) continue;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B; ours from the other toward the receiver.
    const float sign = ColliderOf(c->GetFixtureA()) == other ? 1.0f : -1.0f;
    for (int k = 0; k < m->pointCount; ++k) {
      ContactPoint2D cp;
      cp.point = physics::ToVector(wm.points[k]);
      cp.normal = physics::ToVector(wm.normal) * sign;
      cp.separation = wm.separations[k];
      cp.normalImpulse = m->points[k].normalImpulse;
      cp.tangentImpulse = m->points[k].tangentImpulse;
      // The snapshot is matched by point index. If the contact began with one point and now has
      // two, the second falls back to the pair's overall velocity.
      if (entering)
        cp.relativeVelocity = k < p.beginPointCount ? p.beginPointVelocities[k] * fromA : out.relativeVelocity;
      else if (rb && ob)
        cp.relativeVelocity = physics::ToVector(ob->GetLinearVelocityFromWorldPoint(wm.points[k]) -
                                                rb->GetLinearVelocityFromWorldPoint(wm.points[k]));
      cp.collider = other->component;
      cp.otherCollider = receiver->component;
      cp.rigidbody = out.rigidbody;
      cp.otherRigidbody = out.otherRigidbody;
      out.contacts.push_back(cp);
    }
  }
  if (out.contacts.empty() && entering) {
    // The pair no longer touches: report where it began.
    for (int k = 0; k < p.beginPointCount; ++k) {
      // Separation and impulses stay 0 here, since the snapshot holds only positions, a normal and
      // velocities.
      ContactPoint2D cp;
      cp.point = p.beginPoints[k];
      cp.normal = p.beginNormal * -fromA;  // from the other side toward the receiver
      cp.relativeVelocity = p.beginPointVelocities[k] * fromA;
      cp.collider = other->component;
      cp.otherCollider = receiver->component;
      cp.rigidbody = out.rigidbody;
      cp.otherRigidbody = out.otherRigidbody;
      out.contacts.push_back(cp);
    }
  }
}

void ContactTable::Deliver(Engine& engine, Collider2D* receiver, Rigidbody2D* receiverBody, bool trigger, Phase phase,
                           Collider2D* other, const Collision2D* collision) {
  const char* name = CallbackName(trigger, static_cast<int>(phase));
  const unsigned char bit = CallbackBit(trigger, phase);
  // Callbacks can destroy the colliders or the body, so these references are tested again before
  // the raw pointers are used further.
  Ref<Collider2D> receiverRef(receiver), otherRef(other);
  Ref<Rigidbody2D> bodyRef(receiverBody);
  auto sendTo = [&](GameObject* go) {
    // The shared handle outlives the object, so its pointer can be tested on each turn before `go`
    // is touched. Going by index and reading the size anew allows for a component list that
    // changes during a callback.
    std::shared_ptr<ObjectHandle> handle = go->handle();
    for (size_t k = 0; handle->object && k < go->components().size(); ++k) {
      Component* c = go->components()[k].get();
      if (!c->isActiveAndEnabled() || !c->HandlesContact(bit)) continue;
      if (!otherRef) return;  // the other side was destroyed by an earlier callback
      engine.SafeCall(c, name, [&] {
        if (trigger) {
          if (phase == Phase::Enter)
            c->OnTriggerEnter2D(other);
          else if (phase == Phase::Stay)
            c->OnTriggerStay2D(other);
          else
            c->OnTriggerExit2D(other);
        } else {
          if (phase == Phase::Enter)
            c->OnCollisionEnter2D(*collision);
          else if (phase == Phase::Stay)
            c->OnCollisionStay2D(*collision);
          else
            c->OnCollisionExit2D(*collision);
        }
      });
    }
  };
  GameObject* own = receiver->gameObject();
  // Null when the body sits on the collider's own object, whose components would otherwise be
  // called twice.
  GameObject* bodyObject = receiverBody && receiverBody->gameObject() != own ? receiverBody->gameObject() : nullptr;
  Ref<GameObject> bodyObjectRef(bodyObject);
  sendTo(own);
  // The first round may have destroyed the body's object, the body or the receiver; the second is
  // then dropped.
  if (bodyObject && bodyObjectRef && bodyRef && receiverRef) sendTo(bodyObject);
}

// Calls no component itself: exits are collected as notes, so no callback can change pairs_ during
// the loop. A side gets a note only if it was sent Enter, and the removed collider's side only
// with notifyOwnSide.
void ContactTable::RemoveCollider(const ColliderRecord* collider, bool notifyOwnSide, std::vector<ExitNote>& exits) {
  for (Pair& p : pairs_) {
    if (p.dead || (p.a != collider && p.b != collider)) continue;
    const bool isA = p.a == collider;
    const ColliderRecord* self = isA ? p.a : p.b;
    const ColliderRecord* other = isA ? p.b : p.a;
    const bool otherEntered = isA ? p.enteredB : p.enteredA;
    const bool selfEntered = isA ? p.enteredA : p.enteredB;
    // The velocities are read now because the bodies may be gone when the notes are delivered.
    const Vector2 selfVelocity = VelocityOf(self);
    const Vector2 otherVelocity = VelocityOf(other);
    if (otherEntered)
      exits.push_back(
          {other->component, self->component, BodyOf(other), BodyOf(self), p.trigger, selfVelocity - otherVelocity});
    if (selfEntered && notifyOwnSide)
      exits.push_back(
          {self->component, other->component, BodyOf(self), BodyOf(other), p.trigger, otherVelocity - selfVelocity});
    p.dead = true;
    ++dead_;
    // These are raw pointers to contacts that Box2D frees along with their fixtures, so a dead
    // pair must not keep them.
    p.contacts.clear();
    index_.erase(PairKey(p.a, p.b));
  }
  // When the removal comes from a callback inside Dispatch this does nothing, and Dispatch
  // compacts at its end.
  Compact();
}

void ContactTable::DeliverExits(Engine& engine, const std::vector<ExitNote>& exits) {
  for (const ExitNote& note : exits) {
    Collider2D* receiver = note.receiver.get();
    Collider2D* other = note.other.get();
    // A note is dropped if either collider has been destroyed since; a body that is gone is passed
    // on as null.
    if (!receiver || !other) continue;
    Collision2D collision;
    if (!note.trigger) {
      collision.collider = other;
      collision.otherCollider = receiver;
      collision.rigidbody = note.otherBody.get();
      collision.otherRigidbody = note.receiverBody.get();
      collision.gameObject = other->gameObject();
      collision.transform = other->transform();
      collision.relativeVelocity = note.relativeVelocity;
    }
    Deliver(engine, receiver, note.receiverBody.get(), note.trigger, Phase::Exit, other,
            note.trigger ? nullptr : &collision);
  }
}

void ContactTable::Compact(bool always) {
  if (dispatching_ > 0 || dead_ == 0) return;
  // Small numbers of dead pairs wait: of 100 pairs, 24 dead stay (96 < 100) and 25 are cleared
  // out. `always` skips this test but not the one above.
  if (!always && dead_ < 64 && dead_ * 4 < pairs_.size()) return;
  dead_ = 0;
  size_t out = 0;
  bool moved = false;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    // Whoever marks a pair dead must erase its key, as index_ is not cleaned here.
    if (pairs_[i].dead) {
      moved = true;
      continue;
    }
    // Pairs ahead of the first dead one keep their slots and index entries. In [A, dead, B], B
    // moves from 2 to 1 and its entry is rewritten, so the order is kept.
    if (moved) {
      pairs_[out] = std::move(pairs_[i]);
      index_[PairKey(pairs_[out].a, pairs_[out].b)] = static_cast<uint32_t>(out);
    }
    ++out;
  }
  pairs_.resize(out);
}

// Must not be called from within Dispatch, which goes on reading pairs_ up to the size it saved.
void ContactTable::Clear() {
  pairs_.clear();
  index_.clear();
  dead_ = 0;
}

// The two arguments come in instance id order, so the trigger may be either of them, or both.
void ContactTable::ForEachTouchingTrigger(const std::function<void(ColliderRecord*, ColliderRecord*)>& fn) const {
  for (const Pair& p : pairs_)
    if (!p.dead && p.trigger && p.touching > 0) fn(p.a, p.b);
}

void ContactTable::ForEachContactPoint(const std::function<void(Vector2, Vector2)>& fn) const {
  for (const Pair& p : pairs_) {
    if (p.dead || p.trigger) continue;
    for (b2Contact* c : p.contacts) {
      const b2Manifold* m = c->GetManifold();
      if (!c->IsTouching()) continue;
      b2WorldManifold wm;
      c->GetWorldManifold(&wm);
      // Normals are passed on as Box2D gives them, from fixture A to fixture B, without the turn
      // toward a receiver that BuildCollision makes.
      for (int k = 0; k < m->pointCount; ++k) fn(physics::ToVector(wm.points[k]), physics::ToVector(wm.normal));
    }
  }
}

}  // namespace engine

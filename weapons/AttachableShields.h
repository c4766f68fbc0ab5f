#pragma once
// Shield bubbles of an older make, kept so that scene data holding them still loads: nothing in the
// game creates, finds or starts them (the bubbles a pickup gives are weapons/ShieldBubble.h). Only
// what runs by itself while one sits on a scene object does anything:
// - enabled without a parent, it switches its own object off; with one, it remembers the parent,
//   takes the parent's layer as its mask (shock, mirror, thorns), faces the parent's way and hides
//   its end effect;
// - disabled, it stops its routines;
// - touched: the shock kind zaps and pushes another fighter's limb (no hold between zaps), the thorns
//   kind stings another fighter's chest, the mirror kind pushes a bullet away, each with the damage
//   and force stored on it. Damage goes through the one damage entry, dealt by the parent's fighter.
// Their timed work (ActivateShield, ShieldAbort) runs only when called, which nothing does.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::Shields {

class AttachableShield : public engine::Component {
 public:
  /// The bubble's look, hidden while the end effect plays.
  engine::Ref<engine::GameObject> mainEffect;
  engine::Ref<engine::ParticleSystem> hitEffect, endEffect;
  /// The object the bubble hangs on, remembered when it is enabled.
  engine::Ref<engine::Transform> parent;

  template <class V>
  void Fields(V& v) {
    v("mainEffect", mainEffect);
    v("hitEffect", hitEffect);
    v("endEffect", endEffect);
  }

  void OnEnable() override;
  void OnDisable() override;

  /// Works `workTime` seconds of physics steps, then ends (ShieldAbort) and calls `endCallback`.
  void ActivateShield(float workTime, std::function<void()> endCallback);
  /// Ends now: hides the look, plays the end effect for its duration, restores the look, detaches
  /// and switches off the bubble and calls `callback`. An end already running is not started again.
  void ShieldAbort(std::function<void()> callback);
  void PlayHit();
  bool Ending() const { return ending_; }

 protected:
  /// The layer of the remembered parent as a mask (empty without one).
  int ParentMask() const;
  /// A collider of another fighter's body that no trigger is, and its body; null otherwise.
  static engine::Rigidbody2D* SolidBody(engine::Collider2D* other);
  /// Deals `damage` to the thing behind `other`, as dealt by the parent's fighter.
  void Strike(engine::Collider2D* other, float damage, float deathForce) const;
  /// Whether `other` is the parent's own fighter.
  bool IsHost(engine::Collider2D* other) const;
  static void Play(engine::ParticleSystem* effect);

 private:
  engine::Routine Work(float workTime, std::function<void()> endCallback);
  engine::Routine End(std::function<void()> callback);
  bool ending_ = false;
};

class BasicShield : public AttachableShield {};

/// Zaps and pushes the limb (a collider whose object has a parent) of another fighter at every touch.
class LightningShield : public AttachableShield {
 public:
  engine::Ref<engine::Transform> attackOffsetHolder;
  engine::Ref<engine::ParticleSystem> attackEffect;
  float force = 0, damage = 0;
  int mask = 0;

  template <class V>
  void Fields(V& v) {
    AttachableShield::Fields(v);
    v("attackOffsetHolder", attackOffsetHolder);
    v("attackEffect", attackEffect);
    v("force", force);
    v("damage", damage);
  }

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void ActivateShield(float workTime, std::function<void()> endCallback, float withForce, float withDamage);
};

/// Pushes a bullet that touches it away from the bubble.
class MirrorShield : public AttachableShield {
 public:
  engine::Ref<engine::ParticleSystem> attackEffect;
  float force = 0;
  int mask = 0;

  template <class V>
  void Fields(V& v) {
    AttachableShield::Fields(v);
    v("attackEffect", attackEffect);
    v("force", force);
  }

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void ActivateShield(float workTime, std::function<void()> endCallback, float withForce);
};

/// Stings every root body (another fighter's chest) that enters it.
class SpinesShield : public AttachableShield {
 public:
  engine::Ref<engine::ParticleSystem> charHit;
  float damage = 0;
  int mask = 0;

  template <class V>
  void Fields(V& v) {
    AttachableShield::Fields(v);
    v("charHit", charHit);
    v("damage", damage);
  }

  void OnEnable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void ActivateShield(float workTime, std::function<void()> endCallback, float withDamage);
};

}  // namespace Brawler::Shields

/*
 * Sorts each contact into bullet, fighter body or anything else, and sets a velocity to match.
 * Every contact with an object triggers the animation, but a bullet's speed is left alone. A
 * fighter is reached through the tag on the touched part or its parent, and is thrown by its chest
 * body rather than by the part that landed. `disableTrampoline` stops only the fighter branch;
 * other objects are still thrown.
 */
#include "hazards/TrampAnim.h"

#include "fighters/Itrampoline.h"
#include "foundation/AudioManager.h"
#include "hazards/HazardReport.h"
#include "hazards/HazardRules.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler::Level {

namespace {
const int kJump = engine::Animator::StringToHash("Jump");
}

void TrampAnim::Start() { anim = GetComponent<engine::Animator>(); }

void TrampAnim::SetNonPlayerVel(const engine::Collision2D& collision) {
  // Replaces the vertical speed and keeps the sideways one; a collision without a rigidbody is
  // left alone.
  if (engine::Rigidbody2D* body = collision.rigidbody) body->setVelocity({body->velocity().x, nonPlayerVel});
}

void TrampAnim::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other) return;
  if (anim) anim->SetTrigger(kJump);
  const bool onBody = OnFighterBodyLayer(other);
  const bool bullet = OnBulletLayer(other);
  if (!onBody && !bullet) {
    SetNonPlayerVel(collision);
  } else if (onBody && !disableTrampoline) {
    const engine::Transform* parent = other->transform()->parent();
    const bool tagged = other->tag() == "Player" || (parent && parent->gameObject()->tag() == "Player");
    auto* fighter = tagged ? other->GetComponentInParent<Interfaces::Itrampoline>() : nullptr;
    if (fighter && fighter->CanTramp()) {
      engine::Rigidbody2D* chest = fighter->ChestRB();
      // The contact count is tested before the first contact is read below.
      if (fighter->Alive() && chest && collision.contactCount() > 0) {
        const engine::Vector2 n = collision.contacts[0].normal;
        // The y part is negated: a normal of (0, -1) with `playerVel` 200 gives an upward speed of
        // 200 and leaves x as it was.
        chest->setVelocity({chest->velocity().x + playerVel * n.x, -(playerVel * n.y)});
        fighter->SetTrampoline();
        ++bounces;
        Hazards::HazardReport::Of(*this, "TrampAnim").presses += 1;
      } else if (!fighter->Alive()) {
        // A dead fighter is thrown like a loose object, by the body that touched.
        SetNonPlayerVel(collision);
      }
    }
  }
  if (!bullet)
    if (AudioManager* audio = AudioManager::instance; audio && audio->audioFiles)
      audio->PlayOneShotEffectsMixer(audio->audioFiles->trampolineAudio);
}

}  // namespace Brawler::Level

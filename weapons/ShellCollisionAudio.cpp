/*
 * Gives a particle system a ray-based collision test against the ground and plays a clip for its
 * first few hits. Awake sets up both ends, the query the particles ask and the message that leads
 * to OnParticleCollision, while the count of hits starts again on each enable.
 */
#include "weapons/ShellCollisionAudio.h"

#include "foundation/AudioManager.h"
#include "foundation/LevelSettings.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::Weapons {

void ShellCollisionAudio::Awake() {
  if (!source) source = GetComponent<engine::AudioSource>();
  RegisterMessage("OnParticleCollision", [this] { OnParticleCollision(); });
  auto* shells = GetComponent<engine::ParticleSystem>();
  if (!shells) return;
  const LevelSettings* level = LevelSettings::Active();
  // The mask is read once and copied into the query, so a later change of level settings does not
  // reach it. With no active level or an empty mask, the default raycast layers are used.
  const int ground = level && level->layerMask.walkableLayer ? static_cast<int>(level->layerMask.walkableLayer)
                                                             : engine::Physics2D::DefaultRaycastLayers;
  shells->SetCollisionQuery([ground](engine::Vector2 from, engine::Vector2 to, engine::ParticleCollisionHit& hit) {
    const engine::Vector2 way = to - from;
    const float length = way.magnitude();
    // A particle that has not moved gives no direction to cast along.
    if (length <= 0) return false;
    const engine::RaycastHit2D ray = engine::Physics2D::Raycast(from, way, length, ground);
    if (!ray) return false;
    hit.point = ray.point;
    hit.normal = ray.normal;
    hit.other = ray.transform ? ray.transform->gameObject() : nullptr;
    return true;
  });
}

void ShellCollisionAudio::OnEnable() { played = 0; }

void ShellCollisionAudio::OnParticleCollision() {
  if (played >= soundToPlay) return;
  // The hit is counted before the sound checks, so one that stays silent because sound is off or
  // the clip is absent still uses up a turn.
  ++played;
  const AudioManager* audio = AudioManager::instance;
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  engine::AudioSource* s = source.get();
  if (!s || !audio || !audio->audioFiles || !audio->audioFiles->shellAudio) return;
  if (profile && !profile->sound) return;
  s->PlayOneShot(audio->audioFiles->shellAudio);
}

}  // namespace Brawler::Weapons

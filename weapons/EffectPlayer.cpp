/*
 * Plays a particle system that is looked up on first need, and ends a bubble after one run of it.
 * PlayEnd raises isPlaying and starts End, which lowers it again; OnDisable cancels that wait and
 * lowers it itself.
 */
#include "weapons/EffectPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Brawler::Effects {

engine::ParticleSystem* EffectPlayer::Effect() {
  if (!effect) effect = GetComponent<engine::ParticleSystem>();
  return effect.get();
}

void EffectPlayer::Awake() {
  engine::ParticleSystem* ps = Effect();
  if (!ps) return;
  // Only an effect on another object is hidden until played: switching off its own object would
  // disable this player.
  if (ps->gameObject() != gameObject()) ps->gameObject()->SetActive(false);
  ps->main().playOnAwake = playOnAwake;
  ps->main().looping = loop;
}

void EffectPlayer::OnDisable() {
  StopAllCoroutines();
  isPlaying = false;
}

void EffectPlayer::PlayEffect() {
  engine::ParticleSystem* ps = Effect();
  if (!ps) return;
  ps->gameObject()->SetActive(true);
  ps->Play();
}

void EffectPlayer::PlayEnd(engine::GameObject* go) {
  isPlaying = true;
  PlayEffect();
  if (!gameObject()->activeInHierarchy()) {
    // Nothing can wait here: end at once.
    if (go) {
      go->transform()->SetParent(nullptr);
      go->SetActive(false);
    }
    isPlaying = false;
    return;
  }
  StartCoroutine(End(go));
}

engine::Routine EffectPlayer::End(engine::Ref<engine::GameObject> go) {
  engine::ParticleSystem* ps = Effect();
  // Waits a single duration, so a looping effect is cut off too. The references are read again
  // afterwards because objects may vanish meanwhile.
  co_await engine::Seconds(ps ? ps->main().duration : 0.0f);
  if (engine::ParticleSystem* still = Effect(); still && still->gameObject() != gameObject())
    still->gameObject()->SetActive(false);
  isPlaying = false;
  if (engine::GameObject* bubble = go.get()) {
    bubble->transform()->SetParent(nullptr);
    bubble->SetActive(false);
  }
}

}  // namespace Brawler::Effects

/*
 * Gives the fighters static access to the foundation's tuning, sounds, effect pool and session.
 * The managers are looked up again on each call, so one that appears or goes away is noticed at
 * the next call. Only the tuning loaded from the asset is kept.
 */
#include "fighters/FoundationServices.h"

#include "foundation/AudioManager.h"
#include "foundation/GameLog.h"
#include "foundation/LevelSettings.h"
#include "foundation/ObjectPooler.h"
#include "foundation/SaveFile.h"

namespace Brawler {

const LevelSettings& FoundationServices::Settings() {
  // The active settings win on every call, so the returned reference can name another object
  // later. The asset is loaded at the first call that finds none active, and is then reused.
  if (const LevelSettings* active = LevelSettings::Active()) return *active;
  static const std::shared_ptr<LevelSettings> fromAsset = LevelSettings::LoadAsset();
  return *fromAsset;
}

void FoundationServices::Play(FighterSound sound) {
  AudioManager* audio = AudioManager::instance;
  if (!audio || !audio->audioFiles) return;
  const AudioFiles& files = *audio->audioFiles;
  // There is no default case, so a new FighterSound stays silent until it gets a case here.
  switch (sound) {
    case FighterSound::damageAudio:
      audio->PlayOneShotEffectsMixer(files.damageAudio);
      break;
    case FighterSound::deathAudio:
      audio->PlayOneShotEffectsMixer(files.deathAudio);
      break;
    case FighterSound::jumpAudio:
      audio->PlayOneShotEffectsMixer(files.jumpAudio);
      break;
    case FighterSound::firstAidPickUp:
      audio->PlayOneShotEffectsMixer(files.firstAidPickUp);
      break;
    case FighterSound::shieldPickUp:
      audio->PlayOneShotEffectsMixer(files.shieldPickUp);
      break;
    case FighterSound::randomPunch:
      audio->RandomPunch();
      break;
  }
}

bool FoundationServices::IsThornsPlaying() {
  const AudioManager* audio = AudioManager::instance;
  return audio && audio->isThornsPlaying;
}

engine::GameObject* FoundationServices::SpawnPooled(const engine::PrefabRef& prefab, engine::Vector2 position,
                                                    float rotation, engine::Transform* parent) {
  if (prefab.empty()) return nullptr;
  // A level's pool hands out its own templates; anything else is made from its template.
  if (ObjectPooler* pool = ObjectPooler::instance; pool && pool->Holds(prefab)) {
    engine::GameObject* copy = pool->GetPooledObject(prefab, position, rotation);
    // The pool call takes no parent, so a pooled copy is attached afterwards; Instantiate below is
    // given the parent directly.
    if (copy && parent) copy->transform()->SetParent(parent, true);
    return copy;
  }
  if (!engine::Prefabs::Exists(prefab.name)) return nullptr;
  return prefab.Instantiate(position, rotation, parent);
}

void FoundationServices::DebugLog(const std::string& message) { GameLog::Log(message); }

bool FoundationServices::IsDeathmatchSession() {
  const SaveFile* save = SaveFile::Find();
  // Without a save file the session does not count as a deathmatch.
  return save && save->sessionSettings.sessionType == GameSessionType::PVEDeathmatch;
}

}  // namespace Brawler

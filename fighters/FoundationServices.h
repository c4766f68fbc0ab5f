#pragma once
// What the fighters take from the app foundation, in one place: the tuning asset, the sounds, the
// pool of effects, the debug log and the session. Every call is safe when the foundation's part is
// missing (tests, the practice arena): tuning falls back to the asset's defaults, sounds stay silent,
// effects are made from their templates.
#include <string>

#include "fighters/FightTuning.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Brawler {

/// The fighters' sounds in the audio catalogue.
enum class FighterSound { damageAudio, deathAudio, jumpAudio, firstAidPickUp, shieldPickUp, randomPunch };

class FoundationServices {
 public:
  static const FightTuning& Settings();
  static void Play(FighterSound sound);
  /// The thorns shield's sound is playing (it drowns the damage sound).
  static bool IsThornsPlaying();
  /// A copy of the template from the pool, placed and switched on; null when the template is empty.
  static engine::GameObject* SpawnPooled(const engine::PrefabRef& prefab, engine::Vector2 position, float rotation,
                                         engine::Transform* parent = nullptr);
  static void DebugLog(const std::string& message);
  /// The session is a deathmatch against bots.
  static bool IsDeathmatchSession();
};

}  // namespace Brawler

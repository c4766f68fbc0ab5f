#pragma once
// What the fighters take from the app foundation, in one place: the tuning asset, the sounds, the
// pool of effects, the debug log and the session. Every call is safe when the foundation's part is
// missing (tests, the practice arena): the tuning is read from the asset file when there is no global
// controller, sounds stay silent, effects are made from their templates.
#include <string>

#include "foundation/LevelSettings.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

namespace Brawler {

/// The fighters' sounds in the audio catalogue.
enum class FighterSound { damageAudio, deathAudio, jumpAudio, firstAidPickUp, shieldPickUp, randomPunch };

class FoundationServices {
 public:
  /// The global controller's tuning asset, or the asset file's values when there is none.
  static const LevelSettings& Settings();
  static void Play(FighterSound sound);
  /// The thorns shield's sound is playing (it drowns the damage sound).
  static bool IsThornsPlaying();
  /// A copy of the template from the pool (made from the template when the pool has none of it), placed and
  /// parented; the caller switches it on. Null when there is no such template.
  static engine::GameObject* SpawnPooled(const engine::PrefabRef& prefab, engine::Vector2 position, float rotation,
                                         engine::Transform* parent = nullptr);
  static void DebugLog(const std::string& message);
  /// The session is a deathmatch against bots.
  static bool IsDeathmatchSession();
};

}  // namespace Brawler

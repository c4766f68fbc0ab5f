#pragma once
// Who the match camera frames: each fighter is a member of the camera's target group with a weight
// and a radius. A fighter eases in over half a second when it appears and out when it dies; in a
// deathmatch the player's own fighter weighs more and keeps a radius around it, and a respawn is
// shown for a moment by a second virtual camera.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/render/TargetGroup.h"
#include "platform/render/VirtualCamera.h"

namespace Brawler::Targets {
class Target;
}

namespace Brawler::Matches {

class CameraGroupSetup : public engine::Component {
 public:
  /// A full ease takes 1 / kEaseRate seconds.
  static constexpr float kEaseRate = 2.0f;
  static constexpr float kWait = 0.5f;
  static constexpr int kSpawnCamShownPriority = 11;
  static constexpr int kSpawnCamHiddenPriority = 9;

  engine::Ref<engine::VirtualCamera> _spawnCam;
  float localPlayerWeight = 1.0f;
  engine::Ref<engine::TargetGroup> group;
  inline static const std::string tutorName = "Tutorial 2";
  inline static const std::string tutor1Name = "Tutorial 1";
  float _dmPlayerWeight = 1.5f;
  float _dmPlayerRadius = 1.0f;
  float _dmEnemyWeight = 1.0f;

  template <class V>
  void Fields(V& v) {
    v("_spawnCam", _spawnCam);
    v("localPlayerWeight", localPlayerWeight);
    v("group", group);
    v("_dmPlayerWeight", _dmPlayerWeight);
    v("_dmPlayerRadius", _dmPlayerRadius);
    v("_dmEnemyWeight", _dmEnemyWeight);
  }

  /// The level's camera group set-up, or null.
  static CameraGroupSetup* Current();

  void Awake() override;

  /// A fighter was registered with the match: ease it into the group.
  void OnSpawn(Targets::Target* t);
  /// A fighter died: ease it out of the group.
  void OnTargetDeath(Targets::Target* t);
  /// Shows a deathmatch respawn at `t` with the spawn camera (not for bots).
  void ShowPlayerSpawn(engine::Transform* t, Targets::Target* target);

  /// The weight a fighter has in the group.
  float GetWeight(const Targets::Target* t) const;
  /// The member index of a transform, adding it with weight 0 when it is none.
  int FindOrAddMember(engine::Transform* t, bool player);

 private:
  bool Deathmatch() const;
  bool IsLocalPlayer(const Targets::Target* t) const;
  engine::Routine Ease(engine::Ref<engine::Transform> t, float weight, bool player, bool death);
  engine::Routine SpawnView(engine::Ref<engine::Transform> t);
};

}  // namespace Brawler::Matches

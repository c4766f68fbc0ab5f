/*
 * Controls the weights that decide how strongly each fighter pulls on the match camera. Spawns and
 * deaths start an Ease coroutine that moves a member's weight to its goal, while a respawn runs
 * SpawnView, which switches a second camera in and out around the same group. Because these
 * coroutines outlive single frames, they check their references and look up member indices again
 * after waiting.
 */
#include "match/CameraGroupSetup.h"

#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/GameSessionType.h"
#include "match/MatchSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Brawler::Matches {

using Targets::Target;
using Targets::TargetType;

CameraGroupSetup* CameraGroupSetup::Current() { return engine::FindObjectOfType<CameraGroupSetup>(); }

void CameraGroupSetup::Awake() {
  if (!group) group = GetComponent<engine::TargetGroup>();
}

bool CameraGroupSetup::Deathmatch() const { return MatchSettings::SessionType() == GameSessionType::PVEDeathmatch; }

bool CameraGroupSetup::IsLocalPlayer(const Target* t) const {
  return t && Person::Player::LocalPlayerInstance && t->gameObject() == Person::Player::LocalPlayerInstance;
}

// Deathmatch is decided first, so bots there get _dmEnemyWeight; the fixed 1 for bots holds only
// in the other modes.
float CameraGroupSetup::GetWeight(const Target* t) const {
  if (Deathmatch()) return IsLocalPlayer(t) ? _dmPlayerWeight : _dmEnemyWeight;
  if (t && t->type == TargetType::Bot) return 1.0f;
  return IsLocalPlayer(t) ? localPlayerWeight : 1.0f;
}

int CameraGroupSetup::FindOrAddMember(engine::Transform* t, bool player) {
  if (!group || !t) return -1;
  int index = group->FindMember(t);
  if (index >= 0) return index;
  // Starting at weight 0 keeps the newcomer from jerking the view before its ease begins. A
  // transform that is already a member keeps its weight and radius.
  group->AddMember(t, 0.0f, player && Deathmatch() ? _dmPlayerRadius : 0.0f);
  return group->FindMember(t);
}

void CameraGroupSetup::OnSpawn(Target* t) {
  if (!t || !group || !group->gameObject()->activeInHierarchy()) return;
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  const std::string name = scene ? scene->name() : "";
  if (name == tutorName || name == tutor1Name) return;
  StartCoroutine(Ease(t->transform(), GetWeight(t), t->type == TargetType::Player, false));
}

void CameraGroupSetup::OnTargetDeath(Target* t) {
  if (!t || !group || !group->gameObject()->activeInHierarchy()) return;
  StartCoroutine(Ease(t->transform(), 0.0f, t->type == TargetType::Player, true));
}

engine::Routine CameraGroupSetup::Ease(engine::Ref<engine::Transform> t, float weight, bool player, bool death) {
  // Only a player's death in a deathmatch waits first, which holds the view on the spot for kWait
  // seconds before the weight falls.
  if (death && player && Deathmatch()) co_await engine::Seconds(kWait);
  if (!t || !group) co_return;
  int index = FindOrAddMember(t.get(), player);
  if (index < 0) co_return;
  const float w0 = group->members()[static_cast<size_t>(index)].weight;
  float p = 0.0f;
  for (;;) {
    // A frame of 0.1 s adds 0.2 to p, so an ease from 0 to 1.5 stands at 0.3 after it.
    p += kEaseRate * engine::Time::deltaTime();
    if (!t || !group) co_return;
    // Members can be added or removed between frames, so an index kept from the last frame could
    // point at another fighter.
    index = group->FindMember(t.get());
    if (index < 0) co_return;
    group->members()[static_cast<size_t>(index)].weight = engine::Mathf::Lerp(w0, weight, p);
    if (p >= 1.0f) co_return;
    co_await engine::NextFrame();
  }
}

void CameraGroupSetup::ShowPlayerSpawn(engine::Transform* t, Target* target) {
  if (!t || (target && target->type == TargetType::Bot)) return;
  StartCoroutine(SpawnView(t));
}

// With kWait at 0.5, the spawn camera is raised at 0.5 s, the member gets its full weight at 1 s,
// the camera is lowered at 1.5 s and the weight starts easing to 0 at 2 s.
engine::Routine CameraGroupSetup::SpawnView(engine::Ref<engine::Transform> t) {
  co_await engine::Seconds(kWait);
  if (!t) co_return;
  if (_spawnCam) {
    _spawnCam->setFollow(t.get());
    _spawnCam->setPriority(kSpawnCamShownPriority);
  }
  co_await engine::Seconds(kWait);
  if (!t) co_return;
  const int index = FindOrAddMember(t.get(), true);
  if (index >= 0) {
    // Set at once rather than eased. An index of 0 or more also means that group is set, since
    // FindOrAddMember returns -1 without one.
    group->members()[static_cast<size_t>(index)].weight = _dmPlayerWeight;
    group->members()[static_cast<size_t>(index)].radius = _dmPlayerRadius;
  }
  co_await engine::Seconds(kWait);
  if (_spawnCam) _spawnCam->setPriority(kSpawnCamHiddenPriority);
  co_await engine::Seconds(kWait);
  if (t) StartCoroutine(Ease(t, 0.0f, true, false));
}

}  // namespace Brawler::Matches

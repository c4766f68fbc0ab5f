/*
 * Counts time in Update until the round has started and a delay has run out, then draws a number
 * that SelectGun turns into an item and a place. Offline the draw is used directly; online the
 * master sends it and the receivers work out entry and place from it. Drop takes the item from the
 * pool and switches it on, or, when item and spawner are both networked, leaves that to
 * SetGunActiveNetwork. That call places the item at dropPoint, so SelectGun must have run on the
 * device before it.
 */
#include "weapons/GunSpawner.h"

#include <string>

#include "fighters/FoundationServices.h"
#include "fighters/NetworkAuthority.h"
#include "foundation/RemoteCalls.h"
#include "match/GameplayBools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "weapons/GunController.h"

namespace Brawler::Weapons {

void GunSpawner::Construct(Matches::GameplayBools* _gpBools) { gpBools = _gpBools; }

void GunSpawner::Awake() {
  deathmatch_ = FoundationServices::IsDeathmatchSession();
  // A spawner meant for the other kind of session turns itself off; while it is off, SelectGun
  // calls from the network are ignored too.
  if (isDeathmatch != deathmatch_) setEnabled(false);
}

void GunSpawner::Start() {
  networkView = GetComponent<engine::NetworkView>();
  fullChance = 0;
  // Negative weights count as zero here and in Pick, so the windows there add up to exactly this
  // sum.
  for (const DropItem& item : items) fullChance += item.dropChance > 0 ? item.dropChance : 0;
  if (!waitForMessage) {
    if (gpBools)
      gpBools->gunSpawnerStart = true;
    else
      ownStart_ = true;
  }
}

bool GunSpawner::Started() const { return gpBools ? gpBools->gunSpawnerStart : ownStart_; }

float GunSpawner::StartDelay() const { return deathmatch_ ? 0.0f : startDelay; }

float GunSpawner::DropInterval() const { return deathmatch_ ? dropDeltaTime * kDeathmatchPace : dropDeltaTime; }

void GunSpawner::Update() {
  if (!Started()) return;
  time += engine::Time::deltaTime();
  // firstSpawn stays false until the first delay has passed, so the start delay applies once: with
  // the default times 3 s, then 10 s between drops, or in a deathmatch 0 s, then 7 s.
  if (time < (firstSpawn ? DropInterval() : StartDelay())) return;
  if (fullChance > 0) {
    randomInt = std::uniform_int_distribution<int>(1, fullChance)(draws_);
    if (!NetworkAuthority::IsNetworked(networkView.get()))
      SelectGun(randomInt);
    else if (NetworkAuthority::IsMasterClient())
      RemoteCalls::Send(networkView.get(), RemoteCalls::SelectGun, randomInt);
  }
  // Reset even when this device drew nothing, so its clock keeps running in step should it become
  // master later.
  firstSpawn = true;
  time = 0;
}

int GunSpawner::Pick(const std::vector<DropItem>& items, int rand) {
  int a = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const int weight = items[i].dropChance > 0 ? items[i].dropChance : 0;
    // With weights 2, 0 and 3 the windows are (0, 2], an empty one and (2, 5]: a draw of 2 gives
    // index 0, a draw of 3 gives index 2.
    if (rand > a && rand <= a + weight) return static_cast<int>(i);
    a += weight;
  }
  return -1;
}

engine::Vector2 GunSpawner::DropPoint(int rand) {
  const engine::Vector2 at = transform()->position();
  if (type == SpawnType::Bound && boundingBox.x == 0 && boundingBox.y == 0) type = SpawnType::Point;
  if (type == SpawnType::Point) return at;
  // Drawn from the draw itself with a fixed generator, so both online devices drop at the same x.
  std::minstd_rand place(static_cast<std::uint32_t>(rand) * 2654435761u + 1u);
  const double u = static_cast<double>(place() - std::minstd_rand::min()) /
                   static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
  // Centres the box on the spawner: at x = 10 with a width of 4, u = 0.25 gives 10 - 2 + 1 = 9.
  // The box's height does not affect the drop.
  const float half = boundingBox.x / 2;
  return {at.x - half + static_cast<float>(u) * boundingBox.x, at.y};
}

void GunSpawner::SelectGun(int rand) {
  const int index = Pick(items, rand);
  if (index < 0) return;
  dropPoint = DropPoint(rand);
  if (engine::ParticleSystem* effect = spawnEffect.get()) {
    effect->transform()->setPosition(dropPoint);
    effect->Play();
  }
  // The wait needs an active object to run on; without one, or without a delay, the drop happens
  // at once.
  if (effectSpawnDelay > 0 && gameObject()->activeInHierarchy())
    StartCoroutine(DropAfterEffect(index, dropPoint));
  else
    Drop(index, dropPoint);
}

engine::Routine GunSpawner::DropAfterEffect(int index, engine::Vector2 at) {
  co_await engine::Seconds(effectSpawnDelay);
  Drop(index, at);
}

void GunSpawner::Drop(int index, engine::Vector2 at) {
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  engine::GameObject* item = FoundationServices::SpawnPooled(items[static_cast<size_t>(index)].gun, at, 0);
  if (!item) return;
  auto* view = item->GetComponent<engine::NetworkView>();
  if (NetworkAuthority::IsNetworked(networkView.get()) && NetworkAuthority::IsNetworked(view)) {
    RemoteCalls::Send(networkView.get(), RemoteCalls::SetGunActiveNetwork, static_cast<int>(view->ViewId()));
    return;
  }
  SwitchOn(*item);
}

void GunSpawner::SwitchOn(engine::GameObject& item) {
  item.SetActive(true);
  ++dropped;
  lastDropped = &item;
}

void GunSpawner::SetGunActiveNetwork(int id) {
  engine::NetworkView* view = NetworkAuthority::FindView(id);
  engine::GameObject* item = view ? view->transform()->root()->gameObject() : nullptr;
  if (!item || !item->GetComponent<GunController>()) {
    engine::Log::Warning("SetGunActiveNetwork: no pooled gun with view id " + std::to_string(id) + "; ignored");
    return;
  }
  item->transform()->setPosition(dropPoint);
  item->transform()->setRotation(0);
  SwitchOn(*item);
}

void GunSpawner::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SelectGun, [this](int rand, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::SelectGun.name) || !enabled()) return;
    // Pick has windows only for 1..fullChance. With no positive weight fullChance is 0 and every
    // draw is refused.
    if (rand < 1 || rand > fullChance)
      return NetworkAuthority::Refuse(info, RemoteCalls::SelectGun.name, "draw out of range");
    SelectGun(rand);
  });
  rpcs.Add(RemoteCalls::SetGunActiveNetwork, [this](int id, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::SetGunActiveNetwork.name)) return;
    SetGunActiveNetwork(id);
  });
}

}  // namespace Brawler::Weapons

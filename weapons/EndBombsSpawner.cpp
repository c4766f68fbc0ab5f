/*
 * Runs a chain of timed throws: Schedule starts a wait, NextBomb draws the numbers, SpawnObject
 * takes a bomb from the pool, and SetBomb throws it and schedules the next wait. For a networked
 * spawner the drawn numbers, and then the bomb's view id, travel as messages whose handlers check
 * the sender and the ranges before carrying on. Disabling the component cancels the pending wait,
 * and enabling it starts the chain and the count afresh.
 */
#include "weapons/EndBombsSpawner.h"

#include <string>

#include "fighters/FoundationServices.h"
#include "fighters/NetworkAuthority.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/Bomb.h"

namespace Brawler::Weapons {

void EndBombsSpawner::OnEnable() {
  networkView = GetComponent<engine::NetworkView>();
  thrown = 0;
  Schedule(delay);
}

void EndBombsSpawner::OnDisable() { StopCoroutine(next_); }

// True on any device when the spawner is not networked, otherwise on the master alone.
bool EndBombsSpawner::Decides() const {
  return !NetworkAuthority::IsNetworked(networkView.get()) || NetworkAuthority::IsMasterClient();
}

void EndBombsSpawner::Schedule(float seconds) {
  // One bomb is due at a time: a new schedule replaces the pending one.
  StopCoroutine(next_);
  if (gameObject()->activeInHierarchy() && enabled()) next_ = StartCoroutine(After(seconds));
}

engine::Routine EndBombsSpawner::After(float seconds) {
  co_await engine::Seconds(seconds);
  NextBomb();
}

void EndBombsSpawner::NextBomb() {
  auto uniform = [this](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(draws_); };
  // Offsets from the spawner's position: a start of 0 and a size of 10 give x from -5 to 5.
  const float x = spawnStart.x + uniform(-spawnSize.x / 2, spawnSize.x / 2);
  const float y = spawnStart.y + uniform(-spawnSize.y / 2, spawnSize.y / 2);
  const float force = uniform(-maxXForce, maxXForce);
  // Whole degrees from -359 to 358, which fit the limit of 360 that the receiving handler sets.
  const float rotation = static_cast<float>(std::uniform_int_distribution<int>(-359, 358)(draws_));
  if (!NetworkAuthority::IsNetworked(networkView.get()))
    SpawnObject(x, y, rotation, force);
  else if (NetworkAuthority::IsMasterClient())
    RemoteCalls::Send(networkView.get(), RemoteCalls::SpawnObject, x, y, rotation, force);
}

void EndBombsSpawner::SpawnObject(float posX, float posY, float rotZ, float force) {
  const engine::Vector2 at = transform()->position() + engine::Vector2{posX, posY};
  engine::GameObject* bomb = FoundationServices::SpawnPooled(bombPrefab, at, rotZ);
  if (!bomb) {
    // No bomb in the pool this time: the rain goes on with the next one.
    engine::Log::Warning("EndBombsSpawner: no \"" + bombPrefab.name + "\" in the pool; the next bomb comes later");
    // Only the deciding device tries again; the others follow its messages.
    if (Decides()) Schedule(spawnDelay);
    return;
  }
  auto* view = bomb->GetComponent<engine::NetworkView>();
  // With both views networked the bomb is not thrown here: the id goes out, and SetBombNetwork
  // finds the bomb by it and throws it.
  if (NetworkAuthority::IsNetworked(networkView.get()) && NetworkAuthority::IsNetworked(view)) {
    RemoteCalls::Send(networkView.get(), RemoteCalls::SetBombNetwork, static_cast<int>(view->ViewId()), force);
    return;
  }
  SetBomb(*bomb, force);
}

void EndBombsSpawner::SetBombNetwork(int id, float force) {
  engine::NetworkView* view = NetworkAuthority::FindView(id);
  // Climbs to the root because the view may sit on a child. The Bomb check then turns away ids
  // that belong to other networked objects.
  engine::GameObject* bomb = view ? view->transform()->root()->gameObject() : nullptr;
  if (!bomb || !bomb->GetComponent<Bomb>()) {
    engine::Log::Warning("SetBombNetwork: no bomb with view id " + std::to_string(id) + "; ignored");
    return;
  }
  SetBomb(*bomb, force);
}

void EndBombsSpawner::SetBomb(engine::GameObject& bomb, float force) {
  bomb.SetActive(true);
  if (auto* rb = bomb.GetComponent<engine::Rigidbody2D>()) rb->AddForce({force, 0}, engine::ForceMode2D::Impulse);
  ++thrown;
  lastThrow = {bomb.transform()->position(), bomb.transform()->rotation(), force};
  // Counting from the throw itself keeps the gap at `spawnDelay`, and it replaces any wait still
  // pending.
  Schedule(spawnDelay);
}

void EndBombsSpawner::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SpawnObject,
           [this](float x, float y, float rotation, float force, const engine::RpcInfo& info) {
             // The sender is checked first, then each number, so a refused message takes no bomb
             // from the pool.
             if (!NetworkAuthority::FromMaster(info, RemoteCalls::SpawnObject.name)) return;
             if (!NetworkAuthority::Fits(x, kMaxNetworkValue) || !NetworkAuthority::Fits(y, kMaxNetworkValue) ||
                 !NetworkAuthority::Fits(rotation, 360.0f) || !NetworkAuthority::Fits(force, kMaxNetworkValue))
               return NetworkAuthority::Refuse(info, RemoteCalls::SpawnObject.name, "numbers out of range");
             SpawnObject(x, y, rotation, force);
           });
  rpcs.Add(RemoteCalls::SetBombNetwork, [this](int id, float force, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::SetBombNetwork.name)) return;
    if (!NetworkAuthority::Fits(force, kMaxNetworkValue))
      return NetworkAuthority::Refuse(info, RemoteCalls::SetBombNetwork.name, "push out of range");
    SetBombNetwork(id, force);
  });
}

}  // namespace Brawler::Weapons

#pragma once
// The sudden-death bomb rain: once out, it waits `delay` seconds and then keeps throwing bombs from
// the pool, each from a random place in its area, turned at random and pushed sideways at random,
// one every `spawnDelay` seconds after the previous throw. Offline this device draws each bomb;
// online the master client draws it and sends it, and the master's networked bomb is thrown on every
// device through "SetBombNetwork". When the pool has no bomb the rain goes on with the next one.
#include <random>

#include "foundation/RandomSeed.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"

namespace Brawler::Weapons {

class EndBombsSpawner : public engine::Component, public engine::NetworkRpcReceiver {
 public:
  /// The largest offset and push a peer may send.
  static constexpr float kMaxNetworkValue = 1000.0f;

  // --- Set with the template ---
  float delay = 1;
  engine::Vector2 spawnSize{10, 0};
  engine::Vector2 spawnStart{0, 0};
  engine::PrefabRef bombPrefab;
  float spawnDelay = 1;
  float maxXForce = 2;

  // --- Run time ---
  engine::Ref<engine::NetworkView> networkView;
  /// Bombs thrown since it came out, and the last throw: where, how turned and how hard (for tests
  /// and the report).
  int thrown = 0;
  struct Throw {
    engine::Vector2 position;
    float rotation = 0;
    float force = 0;
  } lastThrow;

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
    v("spawnSize", spawnSize);
    v("spawnStart", spawnStart);
    v("bombPrefab", bombPrefab);
    v("spawnDelay", spawnDelay);
    v("maxXForce", maxXForce);
  }

  void OnEnable() override;
  void OnDisable() override;
  /// "SpawnObject", "SetBombNetwork".
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  /// Takes a bomb from the pool at the offset, turned `rotZ` degrees, and throws it with `force`.
  void SpawnObject(float posX, float posY, float rotZ, float force);
  /// Throws the networked bomb of that view id.
  void SetBombNetwork(int id, float force);

 private:
  /// Draws the next bomb (where this device decides it).
  void NextBomb();
  void Schedule(float seconds);
  void SetBomb(engine::GameObject& bomb, float force);
  bool Decides() const;
  engine::Routine After(float seconds);
  engine::Coroutine next_;
  std::minstd_rand draws_{RandomSeed()};
};

}  // namespace Brawler::Weapons

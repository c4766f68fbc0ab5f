#pragma once
// A level's gun drop: after a start delay once the round has begun, and then every drop interval, it
// draws one of its items by weight and, after a short spawn effect, takes that item from the pool at
// its point (or at a random x along its box). Online only the master client draws and sends the draw,
// so both devices drop the same item at the same place; a networked copy is switched on through the
// master's "SetGunActiveNetwork". Deathmatch spawners work only in a deathmatch against bots (and drop
// at once and faster there), the others only outside it.
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/RandomSeed.h"
#include "match/IStopsAtGameOver.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"
#include "platform/render/ParticleSystem.h"

namespace Brawler::Matches {
class GameplayBools;
}

namespace Brawler::Weapons {

/// One entry of a spawner: a pooled template and its weight.
struct DropItem {
  engine::PrefabRef gun;
  int dropChance = 1;

  template <class V>
  void Fields(V& v) {
    v("gun", gun);
    v("dropChance", dropChance);
  }
};

class GunSpawner : public engine::Component, public engine::NetworkRpcReceiver, public Matches::IStopsAtGameOver {
 public:
  enum class SpawnType : int { Point = 0, Bound = 1 };
  /// The drop interval's factor in a deathmatch against bots.
  static constexpr float kDeathmatchPace = 0.7f;

  // --- Set with the scene ---
  bool isDeathmatch = false;
  SpawnType type = SpawnType::Point;
  engine::Color boundColor{0.2f, 0.8f, 0.2f, 0.4f};
  engine::Vector2 boundingBox{0, 0};
  std::vector<DropItem> items;
  float dropDeltaTime = 10;
  float startDelay = 3;
  engine::Ref<engine::ParticleSystem> spawnEffect;
  float effectSpawnDelay = 0;
  bool waitForMessage = true;

  // --- Run time ---
  float time = 0;
  int fullChance = 0;
  bool firstSpawn = false;
  int randomInt = 0;
  engine::Ref<engine::NetworkView> networkView;
  Matches::GameplayBools* gpBools = nullptr;
  /// Where the last draw drops (every device works it out from the draw alike).
  engine::Vector2 dropPoint{0, 0};
  /// Items switched on by this spawner (for tests and the report).
  int dropped = 0;
  engine::Ref<engine::GameObject> lastDropped;

  template <class V>
  void Fields(V& v) {
    v("isDeathmatch", isDeathmatch);
    v("spawnType", type);  // "type" names the component in data
    v("boundColor", boundColor);
    v("boundingBox", boundingBox);
    v("items", items);
    v("dropDeltaTime", dropDeltaTime);
    v("startDelay", startDelay);
    v("spawnEffect", spawnEffect);
    v("effectSpawnDelay", effectSpawnDelay);
    v("waitForMessage", waitForMessage);
  }

  void Construct(Matches::GameplayBools* _gpBools);
  void Awake() override;
  void Start() override;
  void Update() override;
  /// "SelectGun", "SetGunActiveNetwork".
  void RegisterRpcs(engine::NetworkRpcs& rpcs) override;

  /// Drops the entry whose window holds `rand` (1..fullChance).
  void SelectGun(int rand);
  /// Switches on the pooled item of that networked view.
  void SetGunActiveNetwork(int id);

  /// The index of the entry whose window (a, a + weight] holds `rand`, or -1.
  static int Pick(const std::vector<DropItem>& items, int rand);
  /// The drop point of the draw `rand`: the spawner's position, or a random x along the box.
  engine::Vector2 DropPoint(int rand);
  float StartDelay() const;
  float DropInterval() const;
  /// The match flag this spawner counts by (its own when the scene has no container).
  bool Started() const;

 private:
  engine::Routine DropAfterEffect(int index, engine::Vector2 at);
  void Drop(int index, engine::Vector2 at);
  void SwitchOn(engine::GameObject& item);
  bool deathmatch_ = false;
  bool ownStart_ = false;
  std::minstd_rand draws_{RandomSeed()};
};

}  // namespace Brawler::Weapons

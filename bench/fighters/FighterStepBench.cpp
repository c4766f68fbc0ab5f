// The cost of one physics step with four fighters balancing on the ground: each step runs the
// fighters' balance (a ray, an impulse and two forces on each chest), their sensors, and Box2D over
// the four jointed bodies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "app/Game.h"
#include "fighters/Player.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

void BM_FourFightersBalancingStep(benchmark::State& state) {
  engine::Engine engine;
  Brawler::GameOptions options;
  options.headless = true;
  options.drawOnlyWhenAsked = true;
  Brawler::RegisterGame(engine, options);
  // The game's layers, by the physics settings' names: the ground the tuning asset calls walkable,
  // and the four body layers (each one's parts never touch each other).
  const auto* world = engine.GetModule<engine::PhysicsWorld>();
  const int groundLayer = world->NameToLayer("Ground");
  const int bodyLayers[] = {world->NameToLayer("body"), world->NameToLayer("enemyBody"), world->NameToLayer("body3"),
                            world->NameToLayer("body4")};
  for (int layer : bodyLayers) {
    if (layer < 0) {
      state.SkipWithError("a body layer has no name in the physics settings");
      return;
    }
  }
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->setLayer(groundLayer);
  ground->transform()->setPosition({0, -0.5f});
  ground->AddComponent<engine::BoxCollider2D>()->setSize({40, 1});
  std::vector<Brawler::Person::Player*> fighters;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* go = engine::Prefabs::Instantiate("Fighter", {-4.5f + 3.0f * i, 1.2f});
    if (!go) {
      state.SkipWithError("no Fighter template");
      return;
    }
    auto* body = go->GetComponent<Brawler::Person::Player>();
    for (engine::Transform* t : go->GetComponentsInChildren<engine::Transform>(true))
      t->gameObject()->setLayer(bodyLayers[i]);
    fighters.push_back(body);
  }
  engine.RunFrames(100, 0.02f);  // settle on the ground

  for (auto _ : state) engine.Frame(0.02f);  // one physics step per frame

  float worst = 0;
  for (const auto* f : fighters) worst = std::max(worst, f->TiltFromUpright());
  state.counters["maxTiltDegrees"] = worst;
  state.counters["bodies"] = static_cast<double>(fighters.size() * fighters.front()->BodyRB().size());
  state.SetLabel("per physics step, 4 fighters");
}
BENCHMARK(BM_FourFightersBalancingStep)->Unit(benchmark::kMicrosecond);

}  // namespace

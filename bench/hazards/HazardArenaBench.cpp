// The cost of one frame of the hazard test arena, headless at 1/60 s: every kind of hazard runs (the
// turret fires, the laser cycles, the axe swings, the movers travel, the saw and the bar turn) beside
// the player's fighter; and, to compare, the same frame with the hazards switched off.
#include <benchmark/benchmark.h>

#include <string>

#include "app/Game.h"
#include "hazards/HazardReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* const kHazards[] = {"Glass",  "Crate", "BarrelA", "BarrelB", "Chain",      "Plate", "Teleporter", "Axe",
                                "Slider", "Lift",  "Hoist",   "Torsion", "Trampoline", "Saw",   "Turret",     "Laser"};

void ArenaFrame(benchmark::State& state, bool hazards) {
  engine::Engine engine;
  Brawler::GameOptions options;
  options.headless = true;
  options.drawOnlyWhenAsked = true;
  Brawler::RegisterGame(engine, options);
  Brawler::Hazards::HazardReport::Clear();
  engine::SceneManager::LoadScene("HazardArena");
  engine.Frame(0.0f);
  if (!engine::GameObject::Find("Turret")) {
    state.SkipWithError("no HazardArena");
    return;
  }
  if (!hazards)
    for (const char* name : kHazards)
      if (engine::GameObject* go = engine::GameObject::Find(name)) go->SetActive(false);
  engine.RunFrames(300, kFrame);  // the round has started and the hazards are under way
  for (auto _ : state) engine.Frame(kFrame);
  const auto report = Brawler::Hazards::HazardReport::Describe();
  if (report["scene"] != "HazardArena") state.SkipWithError("the arena's round ended while timed");
  state.counters["hazardsReported"] = static_cast<double>(report["objects"].size());
}

void BM_HazardArenaFrame(benchmark::State& state) { ArenaFrame(state, true); }
void BM_HazardArenaFrameWithoutHazards(benchmark::State& state) { ArenaFrame(state, false); }

}  // namespace

// 40 s of game time: within the round, so that every frame is the arena's.
BENCHMARK(BM_HazardArenaFrame)->Iterations(2400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HazardArenaFrameWithoutHazards)->Iterations(2400)->Unit(benchmark::kMicrosecond);

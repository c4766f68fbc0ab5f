// What the frame loop itself costs: frames with many live components that do nothing, so later work
// can see the core's share of a frame.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace {

// Three benchmarks time whole engine frames of 1/60 s: 1000 components with empty updates, 1000
// coroutines waiting on one component, and 100 objects made and destroyed beside 1000 idle ones.
// Each makes its own engine before any object and fills the scene outside the timed loop.
class Idle : public engine::Component {
 public:
  void Update() override {}
  void FixedUpdate() override {}
  void LateUpdate() override {}
};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  engine::Engine engine;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("Idle")->AddComponent<Idle>();
  engine.Frame(1.0f / 60.0f);  // Start runs once, outside the measurement
  // With a 0.02 s physics step, a 1/60 s frame covers about 0.83 of a step, so roughly one frame
  // in six has no FixedUpdate.
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.SetLabel(std::to_string(count) + " components, 1/60 s frames (about one physics step each)");
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Never finishes: each resume runs straight to the next wait, so the number of waiting routines
// stays constant throughout the measurement.
engine::Routine Ticker() {
  for (;;) co_await engine::NextFrame();
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  engine::Engine engine;
  auto* host = engine::GameObject::Create("Host")->AddComponent<Idle>();
  for (int i = 0; i < state.range(0); ++i) host->StartCoroutine(Ticker());
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CreateAndDestroyObjects(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 1000; ++i) engine::GameObject::Create("Resident")->AddComponent<Idle>();
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      auto* go = engine::GameObject::Create("Bullet");
      go->AddComponent<Idle>();
      // Destroyed in the iteration that made it, so bullets don't pile up and slow later
      // iterations.
      engine::Object::Destroy(go);
    }
    engine.Frame(1.0f / 60.0f);
  }
  state.SetLabel("100 objects made and destroyed per frame beside 1000 residents");
}
BENCHMARK(BM_CreateAndDestroyObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

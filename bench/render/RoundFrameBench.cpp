// One off-screen 1280 x 720 frame of a round as the game draws it: a bot match's arena with its
// backdrop rows, tiled ground and platforms, both fighters in their looks, the head-up panels and
// the sticks. The match is played on to a few seconds into its first round; then only the drawing of
// that frame is timed, again and again.
#include <benchmark/benchmark.h>

#include "app/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderModule.h"
#include "tests/fighters/TestTuning.h"  // ScopedDataFolder: a fresh data folder

namespace {

void BM_RoundFrame(benchmark::State& state) {
  Brawler::Testing::ScopedDataFolder data;
  engine::Engine engine;
  Brawler::StartHeadlessSession(engine, "PVEOneVSOne");
  // Through the lobby and the countdown, two seconds into the round.
  engine.RunFrames(60 * 11, 1.0f / 60.0f);
  auto* render = engine.GetModule<engine::RenderModule>();
  if (!render || !render->ready()) {
    state.SkipWithError("no renderer");
    return;
  }
  for (auto _ : state) {
    render->DrawNextFrame();
    render->OnRender();
  }
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  state.SetLabel(scene ? scene->name() : "");
}

}  // namespace

BENCHMARK(BM_RoundFrame)->Unit(benchmark::kMillisecond);

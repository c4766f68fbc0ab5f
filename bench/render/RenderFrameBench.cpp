// One off-screen 1280 x 720 frame of a busy scene: 500 sprites of every shape, 50 texts and two
// particle systems of 200 particles each, drawn through the camera by the render module.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SpriteRenderer.h"

namespace {

// Every allocation of the program is counted, so that the benchmark can say how many a frame makes.
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// These deletes pair with the new above (GCC cannot see that from here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

/// A screen-space label, as the interface toolkit would draw one.
class Label : public Drawable {
 public:
  Label(std::string text, Rect box) : text_(std::move(text)), box_(box) {}
  DrawSpace drawSpace() const override { return DrawSpace::Screen; }
  void Draw(Renderer& r) override {
    TextStyle style;
    style.size = 18;
    style.align = TextAlign::MiddleCenter;
    r.DrawText(text_, box_, style);
  }

 private:
  std::string text_;
  Rect box_;
};

struct Scene {
  Engine engine;
  RenderModule* module = nullptr;

  Scene() {
    RenderSettings settings;
    settings.width = 1280;
    settings.height = 720;
    module = engine.AddModule<RenderModule>(settings);
    auto* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<Camera>()->setOrthographicSize(10);
    const SpriteShape shapes[] = {SpriteShape::Rectangle, SpriteShape::RoundedRectangle, SpriteShape::Circle,
                                  SpriteShape::Capsule, SpriteShape::Polygon};
    for (int i = 0; i < 500; ++i) {
      auto* go = GameObject::Create("Sprite");
      go->transform()->setPosition(
          {-17.0f + static_cast<float>(i % 25) * 1.4f, -9.0f + static_cast<float>(i / 25) * 0.9f});
      go->transform()->setRotation(static_cast<float>(i * 7 % 360));
      auto* s = go->AddComponent<SpriteRenderer>(shapes[i % 5], Vector2(1.0f, 0.6f),
                                                 Color(0.3f + 0.002f * i, 0.5f, 0.8f, 0.9f));
      s->setPoints({{0, 0.4f}, {-0.4f, -0.3f}, {0.4f, -0.3f}});
      s->setSortingOrder(i % 7);
    }
    for (int i = 0; i < 50; ++i) {
      Rect box(20.0f + static_cast<float>(i % 5) * 250.0f, 20.0f + static_cast<float>(i / 5) * 68.0f, 240, 60);
      GameObject::Create("Label")->AddComponent<Label>("Score " + std::to_string(i * 137), box);
    }
    for (int k = 0; k < 2; ++k) {
      auto* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
      ps->transform()->setPosition({k == 0 ? -6.0f : 6.0f, 0});
      ps->main().startLifetime = 1000.0f;
      ps->main().startSpeed = 0.0f;
      ps->main().startSize = FloatRange(0.2f, 0.5f);
      ps->main().maxParticles = 200;
      ps->shape().radius = 4.0f;
      ps->emission().rateOverTime = 0.0f;
      ps->Emit(200);
    }
    engine.Frame(1.0f / 60.0f);  // uploads and caches the first frame's textures
  }
};

void BM_RenderFrame(benchmark::State& state) {
  Scene scene;
  const long before = allocations.load();
  for (auto _ : state) {
    scene.engine.Frame(1.0f / 60.0f);
  }
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
  const auto& stats = scene.module->renderer()->stats();
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["batches"] = static_cast<double>(stats.batches);
  state.counters["items"] = static_cast<double>(scene.module->drawList().size());
  state.SetLabel("target: at most 4 ms per frame");
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// A real bot round framed at three screen shapes (a wide phone, the desktop, a tablet): from the
// countdown into the first seconds of play, until a fighter dies (the round is decided and the
// death camera takes the picture), no fighter stands in a stick's zone in the screen's lower
// corners, and the floor under the fighters stays in the picture. The round is seeded, so that it
// plays alike at every run (in a fresh process): its first 13 s with no fighter down at every shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Game.h"
#include "fighters/Health.h"
#include "fighters/Target.h"
#include "fighters/TouchControls.h"
#include "foundation/RandomSeed.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/fighters/TestTuning.h"

namespace Brawler::Testing {
namespace {

struct Shape {
  int width, height;
};

/// A fighter's drawn box in screen pixels (bottom-left origin).
engine::Rect ScreenBox(const engine::Camera& camera, engine::GameObject& fighter) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (engine::SpriteRenderer* r : fighter.GetComponentsInChildren<engine::SpriteRenderer>()) {
    const engine::Rect b = r->bounds();
    for (engine::Vector2 corner : {engine::Vector2{b.x, b.y}, engine::Vector2{b.xMax(), b.yMax()}}) {
      const engine::Vector2 s = camera.WorldToScreenPoint(corner);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class RoundFramingTest : public ::testing::TestWithParam<Shape> {};

TEST_P(RoundFramingTest, NoFighterStandsInAStickZoneAndTheFloorStaysInView) {
  const Shape shape = GetParam();
  ScopedDataFolder data;
  SetRandomSeed(1);
  engine::Engine engine;
  GameOptions options;
  options.headless = options.drawOnlyWhenAsked = true;
  options.width = shape.width;
  options.height = shape.height;
  options.session = "PVEOneVSOne";
  options.online = false;
  RegisterGame(engine, options);
  engine::SceneManager::LoadScene(StartSceneName());
  engine.Frame(0.0f);
  // The sticks at rest, as the touch controls place and scale them.
  const engine::Vector2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
  const float half = TouchControls::kStickSize / 2 * TouchControls::ScaleFor(screen);
  const engine::Vector2 move = TouchControls::MoveStickAt(screen), aim = TouchControls::AimStickAt(screen);
  const engine::Rect zones[] = {{move.x - half, 0, 2 * half, move.y + half}, {aim.x - half, 0, 2 * half, aim.y + half}};
  int looked = 0;
  for (int frame = 1; frame <= 60 * 13; ++frame) {
    engine.Frame(1.0f / 60.0f);
    // From the countdown (the fighters stand at their starts, the camera settled) into the round.
    if (frame < 60 * 5 || frame % 15 != 0) continue;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const std::string scene = engine::SceneManager::GetActiveScene()->name();
    const auto fighters = engine::FindObjectsOfType<Targets::Target>();
    if (std::any_of(fighters.begin(), fighters.end(), [](Targets::Target* t) {
          auto* health = t->GetComponent<HealthSystem::Health>();
          return health && !health->alive;
        }))
      break;
    for (Targets::Target* target : fighters) {
      engine::GameObject& fighter = *target->gameObject();
      const engine::Rect box = ScreenBox(*camera, fighter);
      if (box.width <= 0) continue;
      ++looked;
      SCOPED_TRACE(scene + ", frame " + std::to_string(frame) + ", " + fighter.name());
      for (const engine::Rect& zone : zones)
        EXPECT_FALSE(Overlap(box, zone)) << "drawn over x " << box.x << ".." << box.xMax() << ", y " << box.y << ".."
                                         << box.yMax();
      EXPECT_GT(box.y, 0.0f) << "its feet and the floor under them in the picture";
      EXPECT_LT(box.yMax(), static_cast<float>(shape.height)) << "its head in the picture";
    }
  }
  EXPECT_GT(looked, 20) << "both fighters were looked at through the round's start";
}

INSTANTIATE_TEST_SUITE_P(Shapes, RoundFramingTest,
                         ::testing::Values(Shape{2340, 1080}, Shape{1280, 720}, Shape{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace Brawler::Testing

// A headless picture of the practice arena: the stick figures stand where their bodies are, drawn in
// their colours over the background, with the touch controls on top. The picture is kept in the
// build folder ("practice_arena.png") to look at.
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "tests/fighters/ArenaFixture.h"

namespace Brawler::Testing {
namespace {

class ArenaScreenshotTest : public ArenaTest {
 protected:
  GameOptions Options() const override {
    GameOptions options = ArenaTest::Options();
    options.drawOnlyWhenAsked = false;  // every frame is drawn, so the last one can be read back
    return options;
  }
  void SetUp() override {
    ArenaTest::SetUp();
    render = engine.GetModule<engine::RenderModule>();
  }
  /// The drawn colour at a world point.
  engine::Renderer::Pixel At(engine::Vector2 world) {
    const engine::Vector2 px = engine::Camera::main()->WorldToPixels().MultiplyPoint(world);
    return render->renderer()->ReadPixel(static_cast<int>(px.x), static_cast<int>(px.y));
  }
  static bool IsFigure(engine::Renderer::Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  engine::RenderModule* render = nullptr;
};

TEST_F(ArenaScreenshotTest, ShowsTheStickFiguresWhereTheirBodiesAre) {
  ASSERT_TRUE(render->ready());
  Run(1.0f);
  ASSERT_NE(engine::Camera::main(), nullptr);
  for (Person::Player* fighter : {player, dummy}) {
    const engine::Vector2 torso = fighter->ChestRB()->position();
    const engine::Vector2 head = fighter->transform()->Find("Head")->position();
    EXPECT_TRUE(IsFigure(At(torso))) << fighter->gameObject()->name() << " torso";
    EXPECT_TRUE(IsFigure(At(head))) << fighter->gameObject()->name() << " head";
    EXPECT_FALSE(IsFigure(At(torso + engine::Vector2{0, 1.6f}))) << "background above the head";
  }
  const std::string path = std::string(BRAWLER_BINARY_DIR) + "/practice_arena.png";
  EXPECT_TRUE(render->SaveScreenshot(path));
}

}  // namespace
}  // namespace Brawler::Testing

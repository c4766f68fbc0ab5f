// How a fighter gets up and how two fighters meet, measured in the practice arena: a fighter laid
// flat on the floor is back on its feet soon after its stick is pushed, and a fighter walking into
// the dummy pushes it along instead of passing into it.
#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody2D.h"
#include "tests/fighters/ArenaFixture.h"
#include "tests/fighters/TouchScript.h"

namespace Brawler::Testing {
namespace {

class FallAndPushTest : public ArenaTest {
 protected:
  /// Lays the player flat on the floor, face up: as a fall in a jump leaves it (its height keeping
  /// off) or, `byABlow`, as a hit on the ground does (its balance still on).
  void KnockFlat(bool byABlow = false) {
    engine::Rigidbody2D* chest = player->ChestRB();
    const engine::Vector2 c = chest->position();
    const engine::Vector2 floor{c.x, 0.3f};
    for (engine::Rigidbody2D* body : player->BodyRB()) {
      const engine::Vector2 d = body->position() - c;
      body->setPosition(floor + engine::Vector2{-d.y, d.x});  // turned a quarter to the left
      body->setRotation(body->rotation() + 90.0f);
      body->setVelocity({0, 0});
      body->setAngularVelocity(0);
    }
    if (byABlow) return;
    player->iBalance.maintainHeight = false;
    player->iBalance.keepUpRight = false;
  }
  /// Seconds until the player's torso is within `upright` degrees of upright (or `limit`).
  float TimeToStand(float limit, float upright = 25.0f) {
    for (float t = 0; t < limit; t += kFrame) {
      if (Tilt("Player") < upright && Y("Player") > 0.8f) return t;
      Run(kFrame);
    }
    return limit;
  }
};

TEST_F(FallAndPushTest, AFighterLaidFlatStandsUpSoonAfterItsStickIsPushed) {
  Run(1.0f);
  KnockFlat();
  Run(0.5f);
  EXPECT_GT(Tilt("Player"), 60.0f) << "it lies on the floor";
  // Walking away from the dummy: the stick held to the left.
  Play(TouchScript().Hold(0, 3, 1, kMoveStick, kMoveStick + engine::Vector2{-kPush, 0}).Text());
  const float seconds = TimeToStand(3.0f);
  RecordProperty("secondsToStand", std::to_string(seconds));
  EXPECT_LT(seconds, 1.5f);
  Run(1.0f);
  EXPECT_LT(Tilt("Player"), 25.0f) << "and stays up";
}

TEST_F(FallAndPushTest, AFighterKnockedFlatOnTheGroundGetsUpByItself) {
  Run(1.0f);
  KnockFlat(true);
  const float seconds = TimeToStand(8.0f);
  RecordProperty("secondsToStand", std::to_string(seconds));
  EXPECT_LT(seconds, 1.5f);
}

TEST_F(FallAndPushTest, WalkingIntoTheDummyPushesItAlongWithoutPassingIntoIt) {
  Run(1.0f);
  const float dummyStart = X("Dummy");
  float closestChests = 10.0f, closestHeads = 10.0f;
  Play(TouchScript().Hold(0, 3, 1, kMoveStick, kMoveStick + engine::Vector2{kPush, 0}).Text());
  for (float t = 0; t < 3.0f; t += kFrame) {
    Run(kFrame);
    closestChests = std::min(closestChests, std::abs(X("Dummy") - X("Player")));
    const auto head = [](Person::Player* f) { return f->transform()->Find("Head")->position(); };
    closestHeads = std::min(closestHeads, (head(dummy) - head(player)).magnitude());
  }
  RecordProperty("dummyPushed", std::to_string(X("Dummy") - dummyStart));
  RecordProperty("closestChests", std::to_string(closestChests));
  EXPECT_GT(X("Dummy") - dummyStart, 0.5f) << "the dummy is pushed along";
  EXPECT_GT(closestChests, 0.25f) << "the bodies stay apart";
  EXPECT_GT(closestHeads, 0.25f) << "the heads meet (0.34 apart) without passing into each other";
}

}  // namespace
}  // namespace Brawler::Testing

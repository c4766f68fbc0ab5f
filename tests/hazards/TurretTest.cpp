// Turrets in both firing modes, their plates and the round's end; laser beams' segments and their
// cycle in frames, in the practice arena.
#include "hazards/LaserLine.h"
#include "hazards/LaserTurret.h"
#include "hazards/OnOffButton.h"
#include "hazards/Turret.h"
#include "platform/core/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/LineRenderer.h"
#include "tests/hazards/HazardFixture.h"
#include "weapons/CollisionEffectsController.h"

namespace Brawler::Testing {
namespace {

using Guns::Turret;
using Guns::TurretType;
using Guns::Laser::LaserLine;
using Guns::Laser::LaserTurret;

// Fixture for the turret and laser tests. SetUp registers a projectile and a beam template,
// MakeTurret wires a turret by hand to the flags in `bools`, and ShotTimes steps frames while it
// watches the shot counter. A laser test builds its LaserTurret itself, as it needs no muzzle or
// curve.
class TurretTest : public HazardTest {
 protected:
  void SetUp() override {
    HazardTest::SetUp();
    bools.startSpawn = true;
    // A projectile and a beam template made by code, so that the tests need no pool.
    engine::Prefabs::RegisterBuilder("TestTurretBullet", [](engine::GameObject& root) {
      root.AddComponent<engine::Rigidbody2D>()->setGravityScale(0);
      root.AddComponent<engine::CircleCollider2D>()->setRadius(0.05f);
      root.AddComponent<Weapons::CollisionEffectsController>();
    });
    engine::Prefabs::RegisterBuilder("TestBeam", [](engine::GameObject& root) {
      root.AddComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Kinematic);
      auto* edge = root.AddComponent<engine::EdgeCollider2D>();
      edge->setIsTrigger(true);
      edge->setPoints({{0, 0}, {1, 0}});
      root.AddComponent<engine::LineRenderer>();
      root.AddComponent<Weapons::CollisionEffectsController>();
      auto* beam = root.AddComponent<LaserLine>();
      // The full length, which the beam test expects back when nothing is hit.
      beam->rayLenght = 20;
      beam->maxSegmentLenght = 2;
      beam->layersToHit = engine::LayerMask::GetMask("Ground", "Wall");
    });
  }

  // Fills the fields before SetActive(true), so that the turret wakes with its muzzle, curve and
  // flags in place. Tests that swap the curve or add plates do so on the returned turret before
  // the first step.
  Turret* MakeTurret(TurretType type, float delay, float rate) {
    engine::GameObject* go = Make("Turret", {40, 40});
    engine::GameObject* muzzle = engine::GameObject::Create("Muzzle", go->transform());
    muzzle->transform()->setLocalPosition({0, 0.5f});
    auto* turret = go->AddComponent<Turret>();
    turret->type = type;
    turret->shootPoint = muzzle->transform();
    turret->curveDelay = delay;
    turret->fireRate = rate;
    // A flat curve gives the turret no turn; a test that needs turning or keys puts in its own.
    turret->curve = engine::AnimationCurve::Constant(0);
    turret->bulletPrefab.name = "TestTurretBullet";
    turret->gpBools = &bools;
    go->SetActive(true);
    return turret;
  }

  /// The turret times of the first `count` shots, frame by frame at 0.02 s.
  std::vector<float> ShotTimes(Turret* turret, int count, float seconds) {
    std::vector<float> times;
    int shots = turret->shots;
    // Stops at `count` shots or when the seconds are used up, so a turret that fires too seldom
    // gives a shorter list. Callers must check the size before they index it.
    for (int i = 0; i < static_cast<int>(seconds / kStep) && static_cast<int>(times.size()) < count; ++i) {
      engine.Frame(kStep);
      // Compares counters after each frame, so several shots within one frame would give one
      // entry.
      if (turret->shots != shots) {
        shots = turret->shots;
        // An atKeys turret is timed on its curve, which starts again at 0 with each pass; the
        // other mode is timed on the running clock.
        times.push_back(turret->type == TurretType::atKeys ? turret->curveTime : turret->mainTime);
      }
    }
    return times;
  }
};

TEST_F(TurretTest, AFreeShotTurretFiresWhenItsDelayIsUpAndThenAtItsRate) {
  Turret* turret = MakeTurret(TurretType::freeShot, 2, 0.5f);
  const std::vector<float> times = ShotTimes(turret, 4, 5);
  ASSERT_EQ(times.size(), 4u);
  const float expected[] = {2.0f, 2.5f, 3.0f, 3.5f};
  // A shot falls on a frame and its time is read after that frame, so it may be one step off; the
  // extra 1e-3 takes up float rounding.
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], kStep + 1e-3f) << "shot " << i;
}

TEST_F(TurretTest, AnAtKeysTurretFiresAtEveryKeyButTheLast) {
  Turret* turret = MakeTurret(TurretType::atKeys, 0, 0);
  turret->curve = engine::AnimationCurve({{0, 0}, {1, 1}, {2, 0}});
  // Four shots span two passes of the 2 s curve: 0 and 1, then 0 and 1 again. The last comes about
  // 3 s in, well within the 6 s allowed.
  const std::vector<float> keys = ShotTimes(turret, 4, 6);
  ASSERT_EQ(keys.size(), 4u);
  // The curve time of each shot, just after it (a frame is added after a shot).
  EXPECT_NEAR(keys[0], 0.0f + kStep, 1e-3f);
  EXPECT_NEAR(keys[1], 1.0f + kStep, 1e-3f);
  EXPECT_NEAR(keys[2], 0.0f + kStep, 1e-3f) << "none at the last key: the next pass starts at 0";
  EXPECT_NEAR(keys[3], 1.0f + kStep, 1e-3f);
  // The first pass is complete, and the second is still under way when the fourth shot ends the
  // loop.
  EXPECT_EQ(turret->completeCurveMod, 1);
}

TEST_F(TurretTest, APlateArmsTheTurretForGoodOrOnlyWhilePressed) {
  for (bool whilePressed : {false, true}) {
    SCOPED_TRACE(whilePressed ? "while pressed" : "for good");
    engine::GameObject* plateGo = Make("Plate", {50, 40});
    auto* plate = plateGo->AddComponent<OnOffButton>();
    plateGo->SetActive(true);
    Turret* turret = MakeTurret(TurretType::freeShot, 0, 0.2f);
    turret->buttons = {plate};
    turret->moveWhilePressed = whilePressed;
    // The delay is 0, so only the plate can be holding back the first shot.
    Steps(10);
    EXPECT_FALSE(bools.turretStartFire);
    EXPECT_EQ(turret->shots, 0) << "not armed without a press";
    // The plate's state is set directly; no fighter has to stand on it.
    plate->isOn = true;
    Steps(10);
    const int armed = turret->shots;
    EXPECT_GT(armed, 0);
    plate->isOn = false;
    Steps(20);
    if (whilePressed)
      EXPECT_EQ(turret->shots, armed) << "firing stops with the plate";
    else
      EXPECT_GT(turret->shots, armed) << "armed for good";
    engine::Object::Destroy(turret->gameObject());
    engine::Object::Destroy(plateGo);
    engine.Frame(kStep);
    // The flag belongs to the fixture and outlives the destroyed turret. Left set, it would break
    // the next pass's check that nothing is armed before a press.
    bools.turretStartFire = false;
  }
}

TEST_F(TurretTest, AfterTheRoundsEndATurretNeitherTurnsNorFires) {
  Turret* turret = MakeTurret(TurretType::freeShot, 0, 0.1f);
  // The curve rises by 1 each second, so the turret is turning when the round ends and an
  // unchanged angle means something.
  turret->curve = engine::AnimationCurve::Linear(0, 0, 10, 10);
  Steps(20);
  // Without a shot before the end, an unchanged counter afterwards would prove nothing.
  ASSERT_GT(turret->shots, 0);
  bools.turretEnd = true;
  bools.turretStartFire = false;
  // Count and angle are taken after the flags change but before the next step, so even one late
  // shot or turn would show.
  const int shots = turret->shots;
  const float angle = turret->transform()->rotation();
  Steps(30);
  EXPECT_EQ(turret->shots, shots);
  EXPECT_FLOAT_EQ(turret->transform()->rotation(), angle);
}

TEST_F(TurretTest, ATurretWithoutAProjectileSkipsTheShotAndGoesOn) {
  Turret* turret = MakeTurret(TurretType::freeShot, 0, 0.1f);
  // SetUp registers no template of this name, so each shot finds nothing to create and is counted
  // in `skipped` instead of `shots`.
  turret->bulletPrefab.name = "NoSuchBullet";
  Steps(30);
  EXPECT_EQ(turret->shots, 0);
  EXPECT_GE(turret->skipped, 5);
  // The name is mended on the same running turret, which shows that the failed tries did not stop
  // its firing.
  turret->bulletPrefab.name = "TestTurretBullet";
  Steps(10);
  EXPECT_GT(turret->shots, 0) << "the next shots fire";
}

TEST_F(TurretTest, ABeamIsDrawnInRoundedSegmentsToItsEnd) {
  struct Case {
    float length, maxSegment;
    int segments;
  };
  // Length over maximum, rounded with halves going to the even number, and at least 1: 5 / 2 = 2.5
  // gives 2, 7 / 2 = 3.5 gives 4, 9 / 2 = 4.5 gives 4, and 1 / 4 gives 1 rather than 0.
  const Case cases[] = {{5, 2, 2}, {7, 2, 4}, {3, 2, 2}, {1, 4, 1}, {0, 2, 1}, {9, 2, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(LaserLine::SegmentCount(c.length, c.maxSegment), c.segments) << c.length << " / " << c.maxSegment;

  engine::GameObject* go = engine::Prefabs::Instantiate("TestBeam", {40, 40}, 0);
  auto* beam = go->GetComponent<LaserLine>();
  beam->maxSegmentLenght = 2;
  beam->SetLineSegments(5);
  const std::vector<engine::Vector2>& points = go->GetComponent<engine::LineRenderer>()->positions();
  // Length 5 makes 2 segments and so 3 points, 2.5 apart. Because the count is rounded, a segment
  // can be longer than the maximum of 2.
  ASSERT_EQ(points.size(), 3u);
  EXPECT_FLOAT_EQ(points[1].x, 2.5f);
  EXPECT_FLOAT_EQ(points[2].x, 5.0f);
  EXPECT_EQ(go->GetComponent<engine::EdgeCollider2D>()->points()[1], (engine::Vector2{5, 0}));
  beam->SetLineSegments(-1);
  EXPECT_FLOAT_EQ(beam->length, 20.0f) << "nothing hit: the full length";
}

TEST_F(TurretTest, ALaserRestsFiresAndRestsAgainInFrames) {
  engine::GameObject* go = Make("Laser", {40, 40});
  auto* laser = go->AddComponent<LaserTurret>();
  // 0.09 lies midway between 4 frames (0.08 s) and 5 (0.10 s), so float rounding cannot shift the
  // count of frames.
  laser->timeRest = 0.09f;
  laser->timeShooting = 0.09f;
  laser->bulletPrefab.name = "TestBeam";
  go->SetActive(true);
  // Frames of 0.02 s: the beam shines 5 frames (past 0.09 s), waits one more and hands back the
  // rest, which counts 5 frames and waits one more.
  std::vector<int> beamFrames;
  for (int frame = 1; frame <= 30; ++frame) {
    const int before = laser->beams;
    engine.Frame(kStep);
    if (laser->beams != before) beamFrames.push_back(frame);
  }
  ASSERT_GE(beamFrames.size(), 2u);
  // The gap between two beams is checked, not the frame of the first, so the result does not hang
  // on how the first rest begins.
  EXPECT_EQ(beamFrames[1] - beamFrames[0], 12) << "5 frames shining + 1, then 5 resting + 1";
  ASSERT_NE(laser->line, nullptr);
}

TEST_F(TurretTest, ALaserWithoutABeamStartsItsNextRest) {
  engine::GameObject* go = Make("Laser", {40, 40});
  auto* laser = go->AddComponent<LaserTurret>();
  laser->timeRest = 0.1f;
  // This template exists, so the laser gets an object, but one without a LaserLine; that differs
  // from a name that is not registered.
  laser->bulletPrefab.name = "TestTurretBullet";  // a projectile without a beam
  go->SetActive(true);
  Steps(30);
  EXPECT_EQ(laser->beams, 0);
  EXPECT_GE(laser->skipped, 3) << "each rest ends in a try";
}

}  // namespace
}  // namespace Brawler::Testing

// Sliders, way-point movers in every mode (both movers), trampolines, spinners and scrolling
// textures, in the practice arena.
#include <vector>

#include "fighters/Itrampoline.h"
#include "hazards/Mover.h"
#include "hazards/MovingPlatform.h"
#include "hazards/OnOffButton.h"
#include "hazards/TextureOffset.h"
#include "hazards/TorsionPlatform.h"
#include "hazards/TrampAnim.h"
#include "hazards/WaypointMover.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/hazards/HazardFixture.h"

namespace Brawler::Testing {
namespace {

using Level::MoveMode;

class MovingPartsTest : public HazardTest {
 protected:
  /// Way points along x at these coordinates, y 30.
  std::vector<engine::Ref<engine::Transform>> Points(const std::vector<float>& xs) {
    std::vector<engine::Ref<engine::Transform>> out;
    for (float x : xs) {
      engine::GameObject* wp = Make("WP", {x, 30});
      wp->SetActive(true);
      out.emplace_back(wp->transform());
    }
    return out;
  }

  /// A mover of that kind and mode over way points at these x, fast and with a short wait, woken.
  Level::WaypointPath* MakeMover(bool physics, MoveMode mode, const std::vector<float>& xs) {
    engine::GameObject* platform = Make("Platform", {xs.front(), 30});
    auto* rb = platform->AddComponent<engine::Rigidbody2D>();
    rb->setBodyType(engine::RigidbodyType2D::Kinematic);
    platform->SetActive(true);
    engine::GameObject* go = Make("Mover", {0, 30});
    Level::WaypointPath* mover = nullptr;
    if (physics) {
      auto* m = go->AddComponent<Level::WayPointPhysicsMover>();
      m->platform = rb;
      mover = m;
    } else {
      auto* m = go->AddComponent<Level::WaypointMover>();
      m->platform = platform;
      mover = m;
    }
    mover->myWaypoints = Points(xs);
    mover->mode = mode;
    mover->moveSpeed = 10;
    mover->waitAtWaypointTime = 0.1f;
    mover->gpBools = &bools;
    bools.startSpawn = true;
    go->SetActive(true);
    return mover;
  }

  /// The x of the way points the mover reached, in order, over `seconds`.
  std::vector<float> Visits(Level::WaypointPath* mover, float seconds, engine::Rigidbody2D* body) {
    std::vector<float> xs;
    int reached = mover->reached;
    const int steps = static_cast<int>(seconds / kStep);
    for (int i = 0; i < steps; ++i) {
      engine.Frame(kStep);
      if (mover->reached != reached) {
        reached = mover->reached;
        xs.push_back(std::round(body->position().x));
      }
    }
    return xs;
  }
};

TEST_F(MovingPartsTest, ASliderGoesOutAndBackTurningOnlyStrictlyPastEitherEnd) {
  engine::GameObject* go = Make("Slider", {40, 0});
  auto* mover = go->AddComponent<Level::Mover>();
  mover->axis = Level::Mover::MoveAxis::vert;
  mover->Speed = 2;
  mover->stopAtPos = true;
  mover->stopPoint = 3;
  mover->backSpeed = -1;
  go->SetActive(true);
  engine.Frame(0.0f);
  // A first frame of a tenth, then frames of a quarter second: up 0.5 a frame, down 0.25 a frame.
  mover->Step(0.1f);
  EXPECT_NEAR(go->transform()->position().y, 0.2f, 1e-4f);
  float top = 0;
  for (int i = 0; i < 12 && !mover->isMovingBack; ++i) {
    const float before = go->transform()->position().y;
    mover->Step(0.25f);
    top = go->transform()->position().y;
    EXPECT_NEAR(top - before, 0.5f, 1e-4f) << "rising at 2 a second";
  }
  EXPECT_TRUE(mover->isMovingBack);
  EXPECT_NEAR(top, 3.2f, 1e-4f) << "it rises until just past 3";
  for (int i = 0; i < 20 && mover->isMovingBack; ++i) {
    const float before = go->transform()->position().y;
    mover->Step(0.25f);
    EXPECT_NEAR(before - go->transform()->position().y, 0.25f, 1e-4f) << "sinking at 1 a second";
  }
  EXPECT_FALSE(mover->isMovingBack);
  EXPECT_LT(go->transform()->position().y, 0.0f) << "just below the start before it turns";
  EXPECT_GT(go->transform()->position().y, -0.3f);
  const float low = go->transform()->position().y;
  mover->Step(0.25f);
  EXPECT_NEAR(go->transform()->position().y - low, 0.5f, 1e-4f) << "rising again";
}

TEST_F(MovingPartsTest, AStillSliderAndOneOnItsStopPointStay) {
  engine::GameObject* go = Make("Slider", {40, 3});
  auto* mover = go->AddComponent<Level::Mover>();
  mover->axis = Level::Mover::MoveAxis::vert;
  mover->Speed = 2;
  mover->stopAtPos = true;
  mover->stopPoint = 3;
  go->SetActive(true);
  engine.Frame(0.0f);
  mover->startPos = {40, 0};
  mover->Step(0.25f);
  EXPECT_FLOAT_EQ(go->transform()->position().y, 3.0f) << "exactly on the stop point: neither move nor turn";
  EXPECT_FALSE(mover->isMovingBack);
}

TEST_F(MovingPartsTest, EveryModeVisitsItsWayPointsOnBothMovers) {
  struct Case {
    MoveMode mode;
    std::vector<float> xs;
    std::vector<float> transformVisits, physicsVisits;
    bool movingAtEnd;
  };
  const std::vector<Case> cases = {
      {MoveMode::loop, {40, 42, 44}, {40, 42, 44, 40, 42, 44}, {40, 42, 44, 40, 42, 44}, true},
      {MoveMode::pingPong, {40, 42, 44}, {40, 42, 44, 42, 40, 42}, {40, 42, 44, 42, 40, 42}, true},
      {MoveMode::thereAndBack, {40, 42, 44}, {40, 42, 44, 42, 40}, {40, 42, 44, 42, 40}, false},
      // The transform mover jumps home from the last way point; the body mover stops on it.
      {MoveMode::thereAndTeleport, {40, 42, 44}, {40, 42, 40}, {40, 42, 44}, false},
      // One way point: it stays on it.
      {MoveMode::pingPong, {40}, {40, 40, 40, 40, 40, 40}, {40, 40, 40, 40, 40, 40}, true},
  };
  for (bool physics : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(physics ? "body mover, " : "transform mover, ") + EnumName(c.mode));
      Level::WaypointPath* mover = MakeMover(physics, c.mode, c.xs);
      engine::Rigidbody2D* body =
          physics ? static_cast<Level::WayPointPhysicsMover*>(mover)->platform.get()
                  : static_cast<Level::WaypointMover*>(mover)->platform->GetComponent<engine::Rigidbody2D>();
      std::vector<float> visits = Visits(mover, 3.0f, body);
      const std::vector<float>& expected = physics ? c.physicsVisits : c.transformVisits;
      if (visits.size() > expected.size()) visits.resize(expected.size());
      EXPECT_EQ(visits, expected);
      EXPECT_EQ(mover->_moving, c.movingAtEnd);
      engine::Object::Destroy(mover->gameObject());
      engine::Object::Destroy(body->gameObject());
      engine.Frame(kStep);
    }
  }
}

TEST_F(MovingPartsTest, ThereAndDisableOfflineHidesThePlatformAndStopsTheMover) {
  Level::WaypointPath* mover = MakeMover(false, MoveMode::thereAndDisable, {40, 42});
  auto* platform = static_cast<Level::WaypointMover*>(mover)->platform.get();
  Run(1.0f);
  EXPECT_FALSE(platform->activeSelf());
  EXPECT_FALSE(mover->enabled());
}

TEST_F(MovingPartsTest, AMoverWaitsForTheRoundAndForItsPlates) {
  for (bool whilePressed : {false, true}) {
    SCOPED_TRACE(whilePressed ? "moves while pressed" : "one press starts it");
    engine::GameObject* plateGo = Make("Plate", {50, 30});
    auto* plate = plateGo->AddComponent<OnOffButton>();
    plateGo->SetActive(true);
    bools.startSpawn = false;
    Level::WaypointPath* mover = MakeMover(false, MoveMode::loop, {40, 44});
    bools.startSpawn = false;
    mover->buttons = {plate};
    mover->moveWhilePressed = whilePressed;
    mover->_moving = false;
    engine::Transform* platform = static_cast<Level::WaypointMover*>(mover)->platform->transform();
    Steps(10);
    EXPECT_FLOAT_EQ(platform->position().x, 40.0f) << "the round has not started";
    bools.startSpawn = true;
    Steps(10);
    EXPECT_FLOAT_EQ(platform->position().x, 40.0f) << "no plate pressed";
    plate->isOn = true;
    Steps(15);  // a wait at the first way point, then on
    const float moved = platform->position().x;
    EXPECT_GT(moved, 40.0f);
    plate->isOn = false;
    Steps(5);
    if (whilePressed)
      EXPECT_FLOAT_EQ(platform->position().x, moved) << "stops with the plate";
    else
      EXPECT_GT(platform->position().x, moved) << "started for good";
    engine::Object::Destroy(mover->gameObject());
    engine::Object::Destroy(platform->gameObject());
    engine::Object::Destroy(plateGo);
    engine.Frame(kStep);
  }
}

TEST_F(MovingPartsTest, ARandomWayPointOrDirectionOutsideItsRangeIsIgnored) {
  Level::WaypointPath* mover = MakeMover(false, MoveMode::loop, {40, 42, 44});
  bools.startSpawn = false;
  engine.Frame(kStep);
  mover->SetRandomWP(2);
  EXPECT_EQ(mover->_myWaypointIndex, 2);
  EXPECT_FLOAT_EQ(static_cast<Level::WaypointMover*>(mover)->_transform->position().x, 44.0f);
  mover->SetRandomWP(3);
  mover->SetRandomWP(-1);
  EXPECT_EQ(mover->_myWaypointIndex, 2);
  mover->SetRandomReverse(7);
  EXPECT_FLOAT_EQ(mover->myWaypoints.front()->position().x, 40.0f);
  mover->SetRandomReverse(1);
  EXPECT_FLOAT_EQ(mover->myWaypoints.front()->position().x, 44.0f);
}

/// A fighter body that can always bounce.
class Bouncer : public engine::Component, public Interfaces::Itrampoline {
 public:
  bool CanTramp() const override { return true; }
  void SetTrampoline() override { ++bounced; }
  bool Alive() const override { return true; }
  engine::Rigidbody2D* ChestRB() const override { return chest; }
  engine::Rigidbody2D* chest = nullptr;
  int bounced = 0;
};

TEST_F(MovingPartsTest, ATrampolineThrowsAFighterAlongTheReportedNormalAndLeavesBulletsAlone) {
  engine::GameObject* tramp = Make("Trampoline", {40, 30});
  auto* trampoline = tramp->AddComponent<Level::TrampAnim>();
  trampoline->playerVel = 200;
  tramp->SetActive(true);
  engine::GameObject* fighter = Make("Fighter", {40, 31});
  fighter->setTag("Player");
  fighter->setLayer(engine::LayerMask::NameToLayer("body"));
  auto* chest = fighter->AddComponent<engine::Rigidbody2D>();
  auto* bouncer = fighter->AddComponent<Bouncer>();
  bouncer->chest = chest;
  fighter->SetActive(true);
  engine.Frame(kStep);
  chest->setVelocity({3, -5});
  engine::Collision2D landing;
  landing.gameObject = fighter;
  landing.rigidbody = chest;
  engine::ContactPoint2D contact;
  contact.normal = {0, -1};
  landing.contacts.push_back(contact);
  trampoline->OnCollisionEnter2D(landing);
  EXPECT_FLOAT_EQ(chest->velocity().x, 3.0f);
  EXPECT_FLOAT_EQ(chest->velocity().y, 200.0f);
  EXPECT_EQ(bouncer->bounced, 1);

  engine::GameObject* bullet = Make("Bullet", {40, 31});
  bullet->setLayer(engine::LayerMask::NameToLayer("playerBullet"));
  auto* bulletBody = bullet->AddComponent<engine::Rigidbody2D>();
  bullet->SetActive(true);
  engine.Frame(kStep);
  bulletBody->setVelocity({8, -2});
  engine::Collision2D shot;
  shot.gameObject = bullet;
  shot.rigidbody = bulletBody;
  shot.contacts.push_back(contact);
  trampoline->OnCollisionEnter2D(shot);
  EXPECT_NEAR(bulletBody->velocity().x, 8.0f, 1e-4f);
  EXPECT_NEAR(bulletBody->velocity().y, -2.0f, 1e-4f) << "a bullet keeps its velocity";
}

TEST_F(MovingPartsTest, ALooseBoxRidesAMovingPlatformAndIsLetGo) {
  engine::GameObject* platform = Make("Platform", {40, 30});
  platform->AddComponent<Level::MovingPlatform>();
  platform->SetActive(true);
  engine::GameObject* box = Make("Box", {40, 31});
  box->SetActive(true);
  engine::Collision2D touch;
  touch.gameObject = box;
  platform->GetComponent<Level::MovingPlatform>()->OnCollisionEnter2D(touch);
  EXPECT_EQ(box->transform()->parent(), platform->transform());
  platform->transform()->setPosition({42, 30});
  EXPECT_FLOAT_EQ(box->transform()->position().x, 42.0f) << "it rides along";
  platform->GetComponent<Level::MovingPlatform>()->OnCollisionExit2D(touch);
  EXPECT_EQ(box->transform()->parent(), nullptr);
}

TEST_F(MovingPartsTest, ATorsionPlatformTurnsEachStepUntilStoppedAndATextureScrolls) {
  engine::GameObject* go = Make("Torsion", {40, 30});
  auto* rb = go->AddComponent<engine::Rigidbody2D>();
  rb->setBodyType(engine::RigidbodyType2D::Kinematic);
  auto* torsion = go->AddComponent<Level::TorsionPlatform>();
  torsion->torsionSpeed = 50;
  torsion->torsionDirectionType = Level::TorsionPlatform::TorsionDirection::negative;
  go->AddComponent<engine::SpriteRenderer>();
  auto* scroll = go->AddComponent<Level::TextureOffset>();
  scroll->speed = 0.5f;
  go->SetActive(true);
  Steps(51);
  EXPECT_NEAR(rb->rotation(), -50.0f, 1.5f) << "50 degrees a second, negative";
  EXPECT_NEAR(scroll->offset.x, 0.5f, 0.03f);
  torsion->isTorsion = false;
  Steps(5);
  const float stopped = rb->rotation();
  torsion->isTorsion = true;
  Steps(10);
  EXPECT_FLOAT_EQ(rb->rotation(), stopped) << "once stopped, for good";
  scroll->setEnabled(false);
  EXPECT_EQ(go->GetComponent<engine::SpriteRenderer>()->material().mainTextureOffset(), (engine::Vector2{0, 0}));
}

}  // namespace
}  // namespace Brawler::Testing

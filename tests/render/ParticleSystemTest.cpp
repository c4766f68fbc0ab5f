// Particle systems: emission by rate and bursts, lifetimes, gravity, shape, the stop callback and
// stop actions, children, collisions through a query, and drawing over life.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "tests/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderFixture;

// Drives particle systems through engine frames or single steps and reads back their particles,
// states and callbacks. Make gives a quiet system with a fixed seed; a test fills in its modules,
// starts it with Play or puts particles in directly with Emit, and lets time pass with Frame,
// RunFrames or Step. Start values such as lifetime, speed and size are set before the particles
// are born, because a particle carries its own from birth. Expected numbers follow from kDt: 50
// frames are one second.
class ParticleSystemTest : public RenderFixture {
 protected:
  /// A system that does not play on its own; the test sets it up, then plays it.
  ParticleSystem* Make(const std::string& name = "Effect", Transform* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main().playOnAwake = false;
    // With no steady rate, particles come from the bursts and Emit calls of the test, so their
    // number can be checked exactly.
    ps->emission().rateOverTime = 0;
    // A fixed seed makes values drawn from ranges the same on every run.
    ps->SetRandomSeed(7);
    return ps;
  }
  static constexpr float kDt = 0.02f;
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountOnceAndTheSystemStopsWhenTheLastDies) {
  auto* ps = Make();
  ps->main().looping = false;
  ps->main().duration = 1.0f;
  ps->main().startLifetime = 0.5f;
  ps->main().stopAction = ParticleStopAction::Callback;
  ps->emission().bursts.push_back({0.0f, 20, 1, 0.01f});
  int stopped = 0, messages = 0;
  ps->onStopped = [&] { ++stopped; };
  // A plain component on the same object stands for a script that hears of the stop by message
  // name, next to the onStopped callback; both must be told once.
  auto* listener = ps->gameObject()->AddComponent<Component>();
  listener->RegisterMessage("OnParticleSystemStopped", [&] { ++messages; });
  ps->Play();
  engine.Frame(kDt);
  EXPECT_EQ(ps->particleCount(), 20);
  EXPECT_TRUE(ps->isPlaying());
  engine.RunFrames(30, kDt);  // 0.62 s: the particles are gone, the duration is not over
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(stopped, 0);
  // 1 + 30 + 25 frames are 1.12 s, past the duration of 1 s. A system that does not loop stops
  // when its duration is over and no particle is left, and here the duration ends last.
  engine.RunFrames(25, kDt);  // past the duration
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(messages, 1);
  // More frames after the stop must not report it a second time.
  engine.RunFrames(10, kDt);
  EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleSystemTest, RateEmitsThatManyPerSecondAndLoopingRepeatsBursts) {
  auto* ps = Make();
  ps->main().duration = 0.5f;
  // Far longer than the test, so no particle dies and the count is the number emitted.
  ps->main().startLifetime = 100.0f;
  ps->emission().rateOverTime = 10.0f;
  ps->emission().bursts.push_back({0.25f, 3, 1, 0.01f});
  ps->Play();
  engine.RunFrames(50, kDt);  // one second: two loops of 0.5 s
  // 10 from the rate in one second and a burst of 3 in each of the two loops make 16; one more or
  // less is allowed for what falls on the edge of a step.
  EXPECT_NEAR(ps->particleCount(), 10 + 2 * 3, 1);
}

// Awake's seed (the instance's own when the data gives none) draws as a generator seeded with it at
// once would, however late the first draw comes.
TEST_F(ParticleSystemTest, TheSeedAwakeGivesDrawsAsAGeneratorSeededAtAwake) {
  // Make is not used here because it sets a seed, and the lazy system has to keep the one Awake
  // gives it. The ranges for speed, lifetime and size make a difference in the draws visible.
  auto make = [&](bool seedAtOnce, unsigned id) {
    auto* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
    ps->main().playOnAwake = false;
    ps->emission().rateOverTime = 0;
    ps->main().startSpeed = FloatRange{1.0f, 5.0f};
    ps->main().startLifetime = FloatRange{1.0f, 2.0f};
    ps->main().startSize = FloatRange{0.1f, 0.4f};
    ps->emission().bursts.push_back({0.0f, 12, 1, 0.01f});
    if (seedAtOnce) ps->SetRandomSeed(0x9E3779B9u ^ id);
    return ps;
  };
  // The lazy system is built first because the other is seeded from its instance id, not from its
  // own.
  auto* lazy = make(false, 0);
  auto* eager = make(true, static_cast<unsigned>(lazy->GetInstanceID()));
  engine.RunFrames(3, kDt);  // nothing drawn yet
  lazy->Play();
  eager->Play();
  engine.Frame(kDt);
  ASSERT_EQ(lazy->particleCount(), 12);
  ASSERT_EQ(eager->particleCount(), 12);
  for (int i = 0; i < 12; ++i) {
    // Compared exactly, without a tolerance: the same seed and the same order of draws give the
    // same bits.
    EXPECT_EQ(lazy->particles()[i].velocity.x, eager->particles()[i].velocity.x) << i;
    EXPECT_EQ(lazy->particles()[i].velocity.y, eager->particles()[i].velocity.y) << i;
    EXPECT_EQ(lazy->particles()[i].lifetime, eager->particles()[i].lifetime) << i;
    EXPECT_EQ(lazy->particles()[i].startSize, eager->particles()[i].startSize) << i;
  }
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheCount) {
  auto* ps = Make();
  ps->main().maxParticles = 5;
  ps->main().startLifetime = 10.0f;
  ps->emission().bursts.push_back({0.0f, 50, 1, 0.01f});
  ps->Play();
  engine.Frame(kDt);
  // The burst asks for 50, and the cap of 5 cuts it short.
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
  auto* ps = Make();
  ps->main().startSpeed = 0.0f;
  ps->main().startLifetime = 10.0f;
  ps->main().gravityModifier = 1.0f;
  ps->shape().enabled = false;
  // Emit works without Play: the particle is added, ages and falls although the system was not
  // started.
  ps->Emit(1);
  engine.RunFrames(50, kDt);
  ASSERT_EQ(ps->particleCount(), 1);
  // After 1 s the exact fall is 0.5 * 9.81 = 4.905. Adding it up in 50 steps is off by about 0.1,
  // to one side or the other depending on whether speed or position is updated first, hence the
  // wide tolerance.
  EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.2f);
  EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 0.05f);
}

// A local system's particles fall down the world whichever way the system is turned, and follow
// each new turn and each new pull from the next step on.
TEST_F(ParticleSystemTest, ALocalSystemsPullFollowsEachTurnAndEachNewGravity) {
  auto* ps = Make();
  ps->main().startSpeed = 0.0f;
  ps->main().startLifetime = 10.0f;
  ps->shape().enabled = false;
  ps->Emit(1);
  struct Case {
    float turn, gravity;
  };
  // The turn and the pull change separately and together: the repeated 90 checks a step where
  // nothing changed, and the second 180 changes the gravity alone. A pull kept from an earlier
  // step would fail at the next change.
  for (const Case& c : {Case{0, 1}, Case{90, 1}, Case{90, 1}, Case{180, 1}, Case{180, 2}, Case{-45, 0.5f}}) {
    SCOPED_TRACE(::testing::Message() << "turned " << c.turn << ", gravity " << c.gravity);
    ps->transform()->setRotation(c.turn);
    ps->main().gravityModifier = c.gravity;
    const Vector2 before = ps->particles()[0].velocity;
    ps->Step(kDt);
    const Vector2 gained = ps->particles()[0].velocity - before;
    // Velocities are in the system's own space, so the world's downward gain is turned back by the
    // system's angle. With a turn of 90 and gravity 1 the gain of 9.81 * 0.02 = 0.1962 lies wholly
    // along the local x axis.
    const Vector2 down = Rotate({0.0f, -9.81f * c.gravity * kDt}, -c.turn);
    EXPECT_NEAR(gained.x, down.x, 1e-5f);
    EXPECT_NEAR(gained.y, down.y, 1e-5f);
  }
}

TEST_F(ParticleSystemTest, ShapeRadiusAndStartRotationCanBeSetAtRunTime) {
  auto* ps = Make();
  ps->shape().radius = 2.0f;
  ps->shape().radiusThickness = 0.0f;  // on the rim only
  ps->main().startRotation = 1.25f;
  ps->main().startSpeed = 3.0f;
  // Emit adds the particles at once, so the loop sees them as they were born, before any step has
  // moved them.
  ps->Emit(30);
  for (const Particle& p : ps->particles()) {
    EXPECT_NEAR(p.position.magnitude(), 2.0f, 1e-4);
    EXPECT_NEAR(p.rotation, 1.25f, 1e-6);
    EXPECT_NEAR(Vector2::Dot(p.velocity.normalized(), p.position.normalized()), 1.0f, 1e-4);  // outward
  }
}

TEST_F(ParticleSystemTest, SimulationSpeedScalesTimeAndPauseFreezes) {
  auto* ps = Make();
  ps->main().startLifetime = 10.0f;
  ps->main().startSpeed = 1.0f;
  ps->main().simulationSpeed = 2.0f;
  ps->shape().enabled = false;  // straight up
  ps->Play();
  ps->Emit(1);
  engine.RunFrames(25, kDt);  // half a second at double speed
  ASSERT_EQ(ps->particleCount(), 1);
  // 25 frames of 0.02 s at double speed are 1 s of the particle's life, and at speed 1 it has
  // risen 1 unit.
  EXPECT_NEAR(ps->particles()[0].age, 1.0f, 1e-3);
  EXPECT_NEAR(ps->particles()[0].position.y, 1.0f, 1e-3);
  ps->Pause();
  engine.RunFrames(10, kDt);
  EXPECT_NEAR(ps->particles()[0].age, 1.0f, 1e-3);
  EXPECT_TRUE(ps->isPaused());
  // Play after Pause goes on from where the system stood: one frame adds 0.02 * 2 = 0.04 to the
  // age, and the particle is still there.
  ps->Play();
  engine.Frame(kDt);
  EXPECT_NEAR(ps->particles()[0].age, 1.04f, 1e-3);
}

TEST_F(ParticleSystemTest, StopKeepsParticlesUnlessCleared) {
  auto* ps = Make();
  ps->main().startLifetime = 1.0f;
  ps->emission().rateOverTime = 50;
  int stopped = 0;
  ps->onStopped = [&] { ++stopped; };
  ps->Play();
  engine.RunFrames(10, kDt);
  int alive = ps->particleCount();
  // 50 per second for 0.2 s is about 10 particles, so more than 5 leaves room for rounding and
  // makes sure that the checks below have something to count.
  ASSERT_GT(alive, 5);
  // A plain Stop ends the emission but lets the living run out. They live for 1 s, so one frame
  // later the system still counts as playing.
  ps->Stop();
  engine.Frame(kDt);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_LE(ps->particleCount(), alive);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Play();
  engine.RunFrames(5, kDt);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  // The first Stop was followed by Play before its particles had died, so it reported nothing. The
  // one report comes from the stop that clears, and it is there as soon as that call returns.
  EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
  auto* parent = Make("Parent");
  auto* child = Make("Child", parent->transform());
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  // With false the stop stays with the parent; the call without arguments below takes the children
  // along.
  parent->Stop(false);
  EXPECT_TRUE(child->isEmitting());
  parent->Stop();
  EXPECT_FALSE(child->isEmitting());
}

TEST_F(ParticleSystemTest, StopActionsDisableOrDestroyTheObject) {
  auto* a = Make("A");
  a->main().stopAction = ParticleStopAction::Disable;
  auto* b = Make("B");
  b->main().stopAction = ParticleStopAction::Destroy;
  // A reference that can tell whether its object is gone: b itself must not be used once the
  // object is destroyed.
  Ref<GameObject> bObject = b->gameObject();
  a->Play();
  b->Play();
  a->Stop();
  b->Stop();
  // Neither system has particles to wait for, so a single frame is enough for both stop actions to
  // be carried out.
  engine.Frame(kDt);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(bObject);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenTheObjectIsSwitchedOn) {
  auto* go = GameObject::Create("Auto");
  // Switched off before the component is added, so that the system cannot start until the object
  // is switched on below.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  EXPECT_FALSE(ps->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  engine.RunFrames(5, kDt);
  go->SetActive(false);
  // Switching the object off also drops the particles that were alive.
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, CollisionQueryBouncesParticlesAndNotifies) {
  auto* ps = Make();
  ps->main().startSpeed = 0.0f;
  ps->main().startLifetime = 10.0f;
  ps->main().gravityModifier = 1.0f;
  // In world space the particle's positions can be compared directly with the floor at y = 0.
  ps->main().simulationSpace = ParticleSimulationSpace::World;
  ps->shape().enabled = false;
  ps->collision().enabled = true;
  ps->collision().bounce = 0.5f;
  ps->transform()->setPosition({0, 1});
  // A floor at y = 0.
  ps->SetCollisionQuery([](Vector2 from, Vector2 to, ParticleCollisionHit& hit) {
    // A hit is a step that goes from on or above the floor to below it. A particle put back at y =
    // 0 that then rises meets nothing, so one landing is not counted twice.
    if (from.y >= 0 && to.y < 0) {
      hit.point = {to.x, 0};
      hit.normal = {0, 1};
      return true;
    }
    return false;
  });
  int hits = 0, messages = 0;
  ps->onParticleCollision = [&](const ParticleCollisionHit&) { ++hits; };
  ps->gameObject()->AddComponent<Component>()->RegisterMessage("OnParticleCollision", [&] { ++messages; });
  ps->Emit(1);
  float lowest = 1.0f;
  bool wentUp = false;
  // Falling 1 unit takes about 0.45 s, or 23 frames; 40 frames leave time to see the particle rise
  // again.
  for (int i = 0; i < 40; ++i) {
    engine.Frame(kDt);
    lowest = std::min(lowest, ps->particles()[0].position.y);
    if (hits > 0 && ps->particles()[0].velocity.y > 0) wentUp = true;
  }
  EXPECT_GE(hits, 1);
  EXPECT_EQ(messages, hits);
  // The step that crosses the floor must end at the hit point or above, so no frame shows the
  // particle below 0.
  EXPECT_GE(lowest, 0.0f);
  EXPECT_TRUE(wentUp);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnWithSizeAndColourOverLife) {
  auto* ps = Make();
  ps->main().startSpeed = 0.0f;
  ps->main().startLifetime = 1.0f;
  ps->main().startSize = 2.0f;
  ps->shape().enabled = false;
  ps->lifetime().colorOverLifetime = Gradient::Between(Color::red(), Color::blue());
  ps->lifetime().sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.5f);
  ps->Emit(1);
  // A frame of no length draws the particle at age 0, with its full size and first colour. Size 2
  // reaches 1 unit to each side, so 0.9 is still inside.
  engine.Frame(0.0f);
  EXPECT_TRUE(WorldPixelIs({0, 0}, Color::red(), 8));
  EXPECT_TRUE(WorldPixelIs({0.9f, 0}, Color::red(), 8));
  engine.RunFrames(25, kDt);  // half the life: half way to blue, size 1.5
  Renderer::Pixel mid = R().ReadPixel(Px(0), Py(0));
  EXPECT_NEAR(mid.r, 128, 10);
  EXPECT_NEAR(mid.b, 128, 10);
  // Size 1.5 reaches 0.75 to each side: 0.9 is now outside and 0.6 still inside.
  EXPECT_TRUE(WorldPixelIs({0.9f, 0}, Color::black()));
  EXPECT_FALSE(WorldPixelIs({0.6f, 0}, Color::black()));
}

TEST_F(ParticleSystemTest, UnscaledTimeKeepsEffectsRunningWhilePaused) {
  auto* ps = Make();
  ps->main().useUnscaledTime = true;
  ps->main().startLifetime = 10.0f;
  ps->shape().enabled = false;
  ps->Emit(1);
  Time::SetTimeScale(0.0f);
  engine.RunFrames(10, kDt);
  Time::SetTimeScale(1.0f);
  // 10 frames of 0.02 s count in full although the time scale was 0; with scaled time the age
  // would have stayed 0.
  EXPECT_NEAR(ps->particles()[0].age, 0.2f, 1e-3);
}

// Particles die at their own times, here and there in the list: the living keep their order (each
// is told by its start rotation, which nothing turns) and their motion, with and without a pull, a
// drag and a query that ends whatever it meets (the whole lifetime lost at a hit).
TEST_F(ParticleSystemTest, TheDeadLeaveAndTheLivingKeepTheirOrderAndMotion) {
  struct Case {
    float gravity, drag;
    bool wallOnTheRight;
  };
  for (const Case& c : {Case{0, 0, false}, Case{1, 0, false}, Case{0, 2, false}, Case{1, 2, false}, Case{0, 0, true},
                        Case{1, 2, true}}) {
    SCOPED_TRACE(::testing::Message() << "gravity " << c.gravity << ", drag " << c.drag << ", wall "
                                      << c.wallOnTheRight);
    auto* ps = Make();
    ps->main().startLifetime = FloatRange(0.05f, 1.0f);
    ps->main().startRotation = FloatRange(0.0f, 1000.0f);
    ps->main().startSpeed = 1.0f;
    ps->main().gravityModifier = c.gravity;
    ps->main().simulationSpace = ParticleSimulationSpace::World;
    ps->lifetime().drag = c.drag;
    ps->shape().radius = 0.0f;  // every particle starts at the origin, each in its own direction
    if (c.wallOnTheRight) {
      ps->collision().enabled = true;
      ps->collision().lifetimeLoss = 1.0f;
      ps->SetCollisionQuery([](Vector2, Vector2 to, ParticleCollisionHit& hit) {
        // Particles start at x = 0, so those heading right end their first step beyond the wall
        // and die there, while those heading left do not meet it.
        if (to.x <= 0.0f) return false;
        hit.point = to;
        hit.normal = {-1, 0};
        return true;
      });
    }
    ps->Emit(40);
    // A copy taken before the first step: the system's own list shrinks as particles die, and the
    // expected values are worked out from their state at birth.
    const std::vector<Particle> born = ps->particles();
    float age = 0.0f, keep = 1.0f;
    for (int frame = 1; frame <= 30; ++frame) {
      ps->Step(kDt);
      age += kDt;
      // The share of speed that drag leaves: a drag of 2 keeps 1 - 2 * 0.02 = 0.96 per step, so
      // 0.9216 after two.
      keep *= 1.0f - c.drag * kDt;
      std::vector<float> expected;
      for (const Particle& p : born) {
        const bool hitTheWall = c.wallOnTheRight && p.velocity.x > 0.0f;
        if (p.lifetime > age + 1e-4f && !hitTheWall) expected.push_back(p.rotation);
      }
      std::vector<float> living;
      for (const Particle& p : ps->particles()) living.push_back(p.rotation);
      // Both lists are in birth order, so this catches a survivor moved into a dead one's place as
      // well as a wrong count. It has to hold before the loop below, which looks up each survivor
      // in the birth list and uses what it finds.
      ASSERT_EQ(living, expected) << "frame " << frame;
      for (const Particle& p : ps->particles()) {
        const auto start =
            std::find_if(born.begin(), born.end(), [&](const Particle& b) { return b.rotation == p.rotation; });
        EXPECT_NEAR(p.age, age, 1e-4f);
        // Only x is compared, because gravity changes y alone.
        EXPECT_NEAR(p.velocity.x, keep * start->velocity.x, 1e-4f);
        if (c.gravity == 0.0f && c.drag == 0.0f) {
          // From the origin at speed 1, with nothing pulling or slowing it, the distance travelled
          // equals the age.
          EXPECT_NEAR(p.position.magnitude(), age, 1e-4f);
        }
      }
    }
    // The next case makes its own system, so this one is removed at once.
    Object::DestroyImmediate(ps->gameObject());
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(ParticleSystemTest, OutlandishSettingsStayBounded) {
  auto* ps = Make();
  ps->main().maxParticles = 2000000000;
  ps->main().startLifetime = 100.0f;
  ps->emission().rateOverTime = 1e30f;
  // Both the rate and this burst ask for far more than could be held, and maxParticles, set as
  // high, is no help: the system has to keep a limit of its own.
  ps->emission().bursts.push_back({0.0f, 2000000000, 1000000, 0.0f});
  ps->Play();
  engine.Frame(kDt);
  EXPECT_LE(ps->particleCount(), 100000);
  ps->main().startSize = FloatRange(std::nanf(""));
  // Takes away the particles born with an ordinary size and makes room, so that those drawn next
  // have the NaN size.
  ps->Clear();
  ps->Emit(3);
  engine.Frame(kDt);  // drawing NaN sizes draws nothing and does not fail
}

}  // namespace
}  // namespace engine

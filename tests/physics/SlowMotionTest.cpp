// Slow motion sets the time scale and shortens the physics step by the same factor: the game
// then plays the same motion, only slower in real time.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct Sample {
  float time;  // game time
  Vector2 position;
};

/// A ball thrown over a ramp of the given time scale and physics step, sampled every frame.
std::vector<Sample> Throw(float timeScale, float step, float gameSeconds) {
  Engine engine;
  engine.AddModule<PhysicsWorld>();
  Time::SetTimeScale(timeScale);
  Time::SetFixedDeltaTime(step);
  GameObject* ramp = GameObject::Create("Ramp");
  ramp->transform()->setPosition({4.0f, -1.0f});
  ramp->transform()->setRotation(20.0f);
  ramp->AddComponent<BoxCollider2D>()->setSize({12.0f, 0.5f});
  GameObject* ball = GameObject::Create("Ball");
  auto* rb = ball->AddComponent<Rigidbody2D>();
  auto* circle = ball->AddComponent<CircleCollider2D>();
  circle->setRadius(0.25f);
  circle->setSharedMaterial({0.4f, 0.5f});
  rb->setVelocity({2.0f, 4.0f});
  std::vector<Sample> samples;
  while (Time::time() < gameSeconds) {
    engine.Frame(0.02f);  // real time runs at 50 frames per second either way
    samples.push_back({Time::time(), rb->position()});
  }
  return samples;
}

Vector2 At(const std::vector<Sample>& samples, float time) {
  const Sample* best = &samples.front();
  for (const Sample& s : samples)
    if (std::abs(s.time - time) < std::abs(best->time - time)) best = &s;
  return best->position;
}

TEST(SlowMotionTest, SlowMotionGivesTheSameTrajectoryShape) {
  const std::vector<Sample> normal = Throw(1.0f, 0.02f, 2.0f);
  const std::vector<Sample> slow = Throw(0.2f, 0.004f, 2.0f);
  EXPECT_EQ(slow.size(), normal.size() * 5);  // five times the frames for the same game time
  // The flight, the bounce on the ramp and the roll down it agree at every tenth of a second.
  float apexNormal = -1e9f, apexSlow = -1e9f;
  for (float t = 0.1f; t <= 2.0f; t += 0.1f) {
    Vector2 a = At(normal, t), b = At(slow, t);
    EXPECT_NEAR(a.x, b.x, 0.12f) << "at " << t << " s";
    EXPECT_NEAR(a.y, b.y, 0.12f) << "at " << t << " s";
    apexNormal = std::max(apexNormal, a.y);
    apexSlow = std::max(apexSlow, b.y);
  }
  EXPECT_NEAR(apexNormal, apexSlow, 0.05f);
  EXPECT_GT(apexNormal, 0.7f);  // it did fly: v^2 / 2g is about 0.8 m
}

}  // namespace
}  // namespace physics_test

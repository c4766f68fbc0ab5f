// Four ragdolls of eleven bodies and ten motorised hinges each, lying and kicking on the ground:
// once as components through the physics layer (one PhysicsWorld step: transform sync, Box2D step,
// write-back to transforms, contact collection and callbacks), once as the same bodies in a bare
// Box2D world. Both move their motors every step so that nothing falls asleep. The ratio of the
// two costs per step is printed at the end; the goal is at most 1.3.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr int kRagdolls = 4;
constexpr float kStep = 0.02f;
// At 0.02 s a step this is 2 s of simulated time. Both scene constructors run it, so the fall to
// the ground stays outside the timed loops.
constexpr int kSettleSteps = 100;

struct Part {
  const char* name;
  Vector2 position;  // relative to the ragdoll's feet
  // A y of 0 is what selects a circle, so a box must have a height above 0.
  Vector2 box;       // box size, or (radius, 0) for a circle
};

// Chest, head, pelvis, two arms and two legs of two parts each.
const Part kParts[] = {
    {"Chest", {0.0f, 1.6f}, {0.5f, 0.8f}},          {"Head", {0.0f, 2.2f}, {0.18f, 0.0f}},
    {"Pelvis", {0.0f, 1.05f}, {0.4f, 0.3f}},        {"UpperArmL", {-0.35f, 1.7f}, {0.15f, 0.4f}},
    {"LowerArmL", {-0.35f, 1.3f}, {0.13f, 0.4f}},   {"UpperArmR", {0.35f, 1.7f}, {0.15f, 0.4f}},
    {"LowerArmR", {0.35f, 1.3f}, {0.13f, 0.4f}},    {"UpperLegL", {-0.12f, 0.7f}, {0.18f, 0.45f}},
    {"LowerLegL", {-0.12f, 0.25f}, {0.16f, 0.45f}}, {"UpperLegR", {0.12f, 0.7f}, {0.18f, 0.45f}},
    {"LowerLegR", {0.12f, 0.25f}, {0.16f, 0.45f}},
};
constexpr int kPartCount = sizeof(kParts) / sizeof(kParts[0]);

struct Hinge {
  // Indexes into kParts, so reordering that table means renumbering these. Each part but the chest
  // is `own` exactly once, which makes a tree with the chest as its root.
  int own, connected;
  Vector2 at;  // world hinge point relative to the feet
  // Degrees; the raw scene converts them to radians.
  float min, max;
};

const Hinge kHinges[] = {
    {1, 0, {0.0f, 2.0f}, -30, 30},    {2, 0, {0.0f, 1.2f}, -20, 20},   {3, 0, {-0.35f, 1.9f}, -150, 30},
    {4, 3, {-0.35f, 1.5f}, -130, 0},  {5, 0, {0.35f, 1.9f}, -30, 150}, {6, 5, {0.35f, 1.5f}, 0, 130},
    {7, 2, {-0.12f, 0.92f}, -90, 30}, {8, 7, {-0.12f, 0.47f}, 0, 120}, {9, 2, {0.12f, 0.92f}, -30, 90},
    {10, 9, {0.12f, 0.47f}, -120, 0},
};
constexpr int kHingeCount = sizeof(kHinges) / sizeof(kHinges[0]);

// Ragdolls 0 to 3 stand at x = -6, -2, 2 and 6, well inside the ground, which spans -20 to 20 with
// its top at y = 0.
Vector2 Feet(int ragdoll) { return {ragdoll * 4.0f - 6.0f, 0.0f}; }

/// Motor speed of hinge `j` at step `n` (degrees per second): a slow kick that never stops.
float MotorSpeed(int j, long n) {
  // One swing takes 2 * pi / 0.05, about 126 steps or 2.5 s. The 0.7 rad offset per hinge keeps
  // the joints of a ragdoll out of phase.
  return 90.0f * std::sin(0.05f * static_cast<float>(n) + 0.7f * static_cast<float>(j));
}
constexpr float kMotorTorque = 30.0f;

// --- Through the layer ---

struct LayerScene {
  Engine engine;
  PhysicsWorld* world = nullptr;
  // Filled ragdoll by ragdoll in kHinges order; Step relies on this when it takes j % kHingeCount
  // as the table index.
  std::vector<HingeJoint2D*> hinges;
  std::vector<Rigidbody2D*> bodies;
  // Counts the settling steps too, so the timed loop starts at step 100 of the motor curve in both
  // scenes.
  long steps = 0;

  LayerScene() {
    world = engine.AddModule<PhysicsWorld>();
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->setPosition({0.0f, -0.5f});
    ground->AddComponent<BoxCollider2D>()->setSize({40.0f, 1.0f});
    for (int r = 0; r < kRagdolls; ++r) {
      GameObject* root = GameObject::Create("Ragdoll");
      std::vector<Rigidbody2D*> parts;
      for (const Part& p : kParts) {
        GameObject* go = GameObject::Create(p.name, root->transform());
        go->transform()->setPosition(Feet(r) + p.position);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->setUseAutoMass(true);
        if (p.box.y > 0.0f)
          go->AddComponent<BoxCollider2D>()->setSize(p.box);
        else
          go->AddComponent<CircleCollider2D>()->setRadius(p.box.x);
        parts.push_back(rb);
        bodies.push_back(rb);
      }
      // Hinges come after the whole part loop because they look up both bodies by index in
      // `parts`, which is fresh for each ragdoll.
      for (const Hinge& h : kHinges) {
        auto* hinge = parts[static_cast<size_t>(h.own)]->gameObject()->AddComponent<HingeJoint2D>();
        hinge->setConnectedBody(parts[static_cast<size_t>(h.connected)]);
        // The anchor is given in the part's own space: the head's hinge at y 2.0 with the head at
        // y 2.2 becomes (0, -0.2).
        hinge->setAnchor(parts[static_cast<size_t>(h.own)]->transform()->InverseTransformPoint(Feet(r) + h.at));
        hinge->setLimits({h.min, h.max});
        hinge->setUseLimits(true);
        hinge->setUseMotor(true);
        hinges.push_back(hinge);
      }
    }
    for (int i = 0; i < kSettleSteps; ++i) Step();
  }
  void Step() {
    // Motors are set before the world advances, so the new speeds act in this very step.
    for (size_t j = 0; j < hinges.size(); ++j)
      hinges[j]->setMotor({MotorSpeed(static_cast<int>(j % kHingeCount), steps), kMotorTorque});
    world->OnPhysicsStep(kStep);
    ++steps;
  }
  int Awake() const {
    return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](Rigidbody2D* b) { return b->IsAwake(); }));
  }
};

// --- The same in bare Box2D ---

struct RawScene {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2RevoluteJoint*> hinges;
  std::vector<b2Body*> bodies;
  long steps = 0;

  RawScene() {
    b2BodyDef groundDef;
    groundDef.position.Set(0.0f, -0.5f);
    b2PolygonShape groundShape;
    // SetAsBox takes half extents, so this is the same 40 by 1 ground as in the layer scene.
    groundShape.SetAsBox(20.0f, 0.5f);
    world.CreateBody(&groundDef)->CreateFixture(&groundShape, 0.0f)->SetFriction(0.4f);
    for (int r = 0; r < kRagdolls; ++r) {
      std::vector<b2Body*> parts;
      for (const Part& p : kParts) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        const Vector2 at = Feet(r) + p.position;
        def.position.Set(at.x, at.y);
        // Set explicitly because Box2D's default is no damping. Values like this one and the
        // friction affect the motion, so changing them in one scene only would skew the
        // comparison.
        def.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&def);
        b2FixtureDef fixture;
        fixture.density = 1.0f;
        fixture.friction = 0.4f;
        // Both shapes can live on the stack because CreateFixture clones the one it is given.
        b2PolygonShape box;
        b2CircleShape circle;
        if (p.box.y > 0.0f) {
          box.SetAsBox(p.box.x * 0.5f, p.box.y * 0.5f);
          fixture.shape = &box;
        } else {
          circle.m_radius = p.box.x;
          fixture.shape = &circle;
        }
        body->CreateFixture(&fixture);
        parts.push_back(body);
        bodies.push_back(body);
      }
      for (const Hinge& h : kHinges) {
        b2RevoluteJointDef def;
        const Vector2 at = Feet(r) + h.at;
        // Initialize derives the local anchors and the reference angle from the bodies' current
        // poses, so the parts must already be in place.
        def.Initialize(parts[static_cast<size_t>(h.own)], parts[static_cast<size_t>(h.connected)], b2Vec2(at.x, at.y));
        def.enableLimit = true;
        // Box2D wants radians: -150 degrees becomes about -2.62.
        def.lowerAngle = h.min * b2_pi / 180.0f;
        def.upperAngle = h.max * b2_pi / 180.0f;
        def.enableMotor = true;
        def.maxMotorTorque = kMotorTorque;
        hinges.push_back(static_cast<b2RevoluteJoint*>(world.CreateJoint(&def)));
      }
    }
    for (int i = 0; i < kSettleSteps; ++i) Step();
  }
  void Step() {
    // Same curve and step count as the layer scene, converted to radians per second: the 90 degree
    // peak is about 1.57.
    for (size_t j = 0; j < hinges.size(); ++j)
      hinges[j]->SetMotorSpeed(MotorSpeed(static_cast<int>(j % kHingeCount), steps) * b2_pi / 180.0f);
    // 8 velocity and 3 position iterations; solver cost grows with both, so they weigh directly on
    // the ratio.
    world.Step(kStep, 8, 3);
    ++steps;
  }
  int Awake() const {
    return static_cast<int>(std::count_if(bodies.begin(), bodies.end(), [](b2Body* b) { return b->IsAwake(); }));
  }
};

void BM_RagdollsThroughTheLayer(benchmark::State& state) {
  // The library may call this function several times, and each call builds and settles a new
  // scene, so every run starts from the same state. Only the loop below is timed.
  LayerScene scene;
  for (auto _ : state) scene.Step();
  // Read once after the loop. With nothing asleep it shows 44, four ragdolls of eleven bodies; a
  // lower number means the timing covers sleeping bodies.
  state.counters["awake"] = scene.Awake();
  state.counters["contactPairs"] = static_cast<double>(scene.world->contactPairCount());
}

void BM_RagdollsInRawBox2D(benchmark::State& state) {
  RawScene scene;
  for (auto _ : state) scene.Step();
  state.counters["awake"] = scene.Awake();
  // Box2D also counts contacts whose bounding boxes overlap while the shapes do not touch.
  state.counters["contacts"] = scene.world.GetContactCount();
}

BENCHMARK(BM_RagdollsThroughTheLayer)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(3);
BENCHMARK(BM_RagdollsInRawBox2D)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(3);

/// Keeps the fastest repetition of each benchmark (the least disturbed one).
class BestOfReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Repetitions also produce aggregate rows such as mean and standard deviation; these must
      // not compete for the minimum.
      if (run.run_type != Run::RT_Iteration) continue;
      // The bare function name, since the full run name also carries the minimum time and
      // repetition settings and would not match the lookups in main.
      const std::string name = run.run_name.function_name;
      // CPU time per iteration in the benchmark's unit. One iteration is one Step and the unit is
      // microseconds, hence the "us" printed in main.
      const double perStep = run.GetAdjustedCPUTime();
      auto it = best.find(name);
      if (it == best.end() || perStep < it->second) best[name] = perStep;
    }
    // Passes the runs on so that the usual console table still appears.
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BestOfReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto layer = reporter.best.find("BM_RagdollsThroughTheLayer");
  auto raw = reporter.best.find("BM_RagdollsInRawBox2D");
  // A benchmark filter on the command line can leave either entry out; then no ratio is printed.
  if (layer != reporter.best.end() && raw != reporter.best.end() && raw->second > 0.0) {
    const double ratio = layer->second / raw->second;
    std::printf("\nCost per step: layer %.2f us, raw Box2D %.2f us, ratio %.2f (goal <= 1.30)%s\n", layer->second,
                raw->second, ratio, ratio <= 1.3 ? "" : "  ABOVE THE GOAL");
  }
  // Missing the goal only adds a note to the output; the exit code stays 0.
  return 0;
}

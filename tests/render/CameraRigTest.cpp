// The camera rig: the live virtual camera drives the camera, a target group is framed between
// the least and greatest size, bounds confine the view, damping eases, extensions run after
// each stage, and impulse shakes decay back to rest.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/render/CameraBrain.h"
#include "platform/render/CameraConfiner.h"
#include "platform/render/ImpulseListener.h"
#include "platform/render/ImpulseSource.h"
#include "platform/render/TargetGroup.h"
#include "platform/render/VirtualCamera.h"
#include "tests/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderFixture;
constexpr float kDt = 0.02f;
constexpr float kAspect = 320.0f / 240.0f;

class CameraRigTest : public RenderFixture {
 protected:
  CameraRigTest() {
    brain = camera->gameObject()->AddComponent<CameraBrain>();
    groupObject = GameObject::Create("Group");
    group = groupObject->AddComponent<TargetGroup>();
    vcam = MakeVirtualCamera("Main", 10);
    vcam->setFollow(groupObject->transform());
  }
  VirtualCamera* MakeVirtualCamera(const std::string& name, int priority) {
    auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
    v->setPriority(priority);
    v->framing().damping = {0, 0};
    v->framing().sizeDamping = 0;
    return v;
  }
  Transform* Target(Vector2 at) {
    auto* t = GameObject::Create("Target")->transform();
    t->setPosition(at);
    return t;
  }
  Vector2 CameraPosition() const { return camera->transform()->position(); }

  CameraBrain* brain = nullptr;
  GameObject* groupObject = nullptr;
  TargetGroup* group = nullptr;
  VirtualCamera* vcam = nullptr;
};

TEST_F(CameraRigTest, GroupIsFramedBetweenTheLeastAndGreatestSize) {
  vcam->framing().groupFramingSize = 0.8f;
  vcam->framing().minimumOrthoSize = 2.0f;
  vcam->framing().maximumOrthoSize = 10.0f;
  Transform* a = Target({0, 0});
  Transform* b = Target({0, 0});
  group->AddMember(a, 1, 0);
  group->AddMember(b, 1, 0);
  struct Case {
    Vector2 a, b;
    float radius;
    float size;
    Vector2 center;
  };
  const Case cases[] = {
      {{-4, 1}, {4, 1}, 0, 4.0f / kAspect / 0.8f, {0, 1}},  // wide: the width decides
      {{2, -3}, {2, 3}, 0, 3.0f / 0.8f, {2, 0}},            // tall: the height decides
      {{-3, 0}, {3, 0}, 1, 4.0f / kAspect / 0.8f, {0, 0}},  // radii stay in view
      {{-60, 0}, {60, 0}, 0, 10.0f, {0, 0}},                // capped at the greatest size
      {{5, 5}, {5, 5}, 0, 2.0f, {5, 5}},                    // at least the least size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    a->setPosition(c.a);
    b->setPosition(c.b);
    group->AddMember(a, 1, c.radius);
    group->AddMember(b, 1, c.radius);
    engine.Frame(kDt);
    EXPECT_NEAR(camera->orthographicSize(), c.size, 1e-3);
    EXPECT_NEAR(CameraPosition().x, c.center.x, 1e-4);
    EXPECT_NEAR(CameraPosition().y, c.center.y, 1e-4);
  }
}

TEST_F(CameraRigTest, MemberWeightsEaseTargetsInAndOut) {
  vcam->framing().minimumOrthoSize = 0.1f;
  Transform* a = Target({-2, 0});
  Transform* b = Target({6, 0});
  group->AddMember(a, 1, 0);
  group->AddMember(b, 0, 0);
  engine.Frame(kDt);
  EXPECT_NEAR(CameraPosition().x, -2.0f, 1e-4);  // a weightless member is left out
  group->members()[1].weight = 1.0f;
  engine.Frame(kDt);
  EXPECT_NEAR(CameraPosition().x, 2.0f, 1e-4);
  float full = camera->orthographicSize();
  group->members()[1].weight = 0.5f;  // half in: pulled toward the centre, less to show
  engine.Frame(kDt);
  EXPECT_LT(camera->orthographicSize(), full);
  EXPECT_GT(CameraPosition().x, -2.0f);
  EXPECT_LT(CameraPosition().x, 2.0f);
}

TEST_F(CameraRigTest, BoundsKeepTheWholeViewInside) {
  vcam->setFollow(Target({9, 0}));
  vcam->lens().orthographicSize = 3.0f;  // the view is 8 wide, 6 high
  auto* confiner = vcam->gameObject()->AddComponent<CameraConfiner>();
  confiner->SetBounds(Rect(-10, -5, 20, 10));
  engine.Frame(kDt);
  EXPECT_NEAR(CameraPosition().x, 10.0f - 3.0f * kAspect, 1e-4);
  EXPECT_NEAR(CameraPosition().y, 0.0f, 1e-4);
  EXPECT_TRUE(confiner->CameraWasDisplaced(*vcam));
  vcam->follow()->setPosition({0, 0});
  engine.Frame(kDt);
  EXPECT_FALSE(confiner->CameraWasDisplaced(*vcam));
  vcam->lens().orthographicSize = 20.0f;  // wider than the level: centred on it
  vcam->follow()->setPosition({7, 3});
  engine.Frame(kDt);
  EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-4);
  EXPECT_NEAR(CameraPosition().y, 0.0f, 1e-4);
}

TEST_F(CameraRigTest, OutlineBoundsPushEveryCornerIn) {
  vcam->setFollow(Target({0, 0}));
  vcam->lens().orthographicSize = 1.0f;
  auto* confiner = vcam->gameObject()->AddComponent<CameraConfiner>();
  // A diamond around the origin: the corners of a view at (4.5, 0) stick out of its right side.
  confiner->SetBoundingShape({{0, -6}, {6, 0}, {0, 6}, {-6, 0}});
  vcam->follow()->setPosition({4.5f, 0});
  engine.Frame(kDt);
  Vector2 p = CameraPosition();
  Vector2 half{kAspect, 1.0f};
  for (Vector2 c : {Vector2(1, 1), Vector2(1, -1), Vector2(-1, 1), Vector2(-1, -1)}) {
    Vector2 corner = p + Vector2::Scale(c, half);
    EXPECT_LE(std::abs(corner.x) + std::abs(corner.y), 6.0f + 1e-3f);
  }
  EXPECT_LT(p.x, 4.5f);
}

TEST_F(CameraRigTest, DampingEasesTowardTheTarget) {
  Transform* t = Target({0, 0});
  vcam->setFollow(t);
  vcam->framing().damping = {0.5f, 0.5f};
  engine.Frame(kDt);  // the first frame cuts to the target
  t->setPosition({10, 0});
  engine.Frame(kDt);
  EXPECT_GT(CameraPosition().x, 0.0f);
  EXPECT_LT(CameraPosition().x, 3.0f);
  engine.RunFrames(24, kDt);  // 0.5 s: 99 % of the way
  EXPECT_NEAR(CameraPosition().x, 9.9f, 0.05f);
}

TEST_F(CameraRigTest, HighestPriorityIsLiveAndSwitchesBlend) {
  vcam->setFollow(Target({0, 0}));
  auto* spawn = MakeVirtualCamera("Spawn", 9);
  spawn->setFollow(Target({10, 0}));
  brain->setDefaultBlend(0.5f);
  engine.Frame(kDt);
  EXPECT_EQ(brain->activeVirtualCamera(), vcam);
  EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-4);
  spawn->setPriority(11);
  engine.Frame(kDt);
  EXPECT_EQ(brain->activeVirtualCamera(), spawn);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_TRUE(vcam->isLive());
  engine.RunFrames(12, kDt);  // about half way, eased
  EXPECT_NEAR(CameraPosition().x, 5.0f, 1.0f);
  engine.RunFrames(20, kDt);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_FALSE(vcam->isLive());
  EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-4);
  spawn->setPriority(9);
  brain->setDefaultBlend(0.0f);  // a cut
  engine.Frame(kDt);
  EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-4);
}

// The brain keeps its list of virtual cameras between frames: cameras made, switched off or on,
// moved under a switched-off object or destroyed after it last looked are still seen at once.
TEST_F(CameraRigTest, CamerasThatComeAndGoAfterTheFirstFrameAreSeenAtOnce) {
  brain->setDefaultBlend(0.0f);  // cuts
  vcam->setFollow(Target({0, 0}));
  engine.Frame(kDt);
  ASSERT_EQ(brain->activeVirtualCamera(), vcam);
  auto* later = MakeVirtualCamera("Later", 20);
  later->setFollow(Target({10, 0}));
  engine.Frame(kDt);
  EXPECT_EQ(brain->activeVirtualCamera(), later) << "made after the first frame";
  later->setEnabled(false);
  engine.Frame(kDt);
  EXPECT_EQ(brain->activeVirtualCamera(), vcam) << "switched off";
  later->setEnabled(true);
  engine.Frame(kDt);
  EXPECT_EQ(brain->activeVirtualCamera(), later) << "switched on again";
  GameObject* off = GameObject::Create("Off");
  off->SetActive(false);
  later->transform()->SetParent(off->transform());
  engine.Frame(kDt);
  EXPECT_EQ(brain->activeVirtualCamera(), vcam) << "under a switched-off object";
  later->transform()->SetParent(nullptr);
  engine.Frame(kDt);
  ASSERT_EQ(brain->activeVirtualCamera(), later);
  Object::Destroy(later->gameObject());
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_EQ(brain->activeVirtualCamera(), vcam) << "destroyed";
  EXPECT_NEAR(CameraPosition().x, 0.0f, 1e-4);
}

/// Records the stages it sees and keeps a count per camera in its extra state.
class StageRecorder : public CameraExtension {
 public:
  struct Count {
    int updates = 0;
  };
  std::vector<CameraStage> stages;
  std::vector<float> times;
  void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state, float dt) override {
    stages.push_back(stage);
    times.push_back(dt);
    if (stage == CameraStage::Body) {
      ++GetExtraState<Count>(camera).updates;
      state.positionCorrection += Vector2(0, -1);  // a look-down of one unit
    }
  }
};

TEST_F(CameraRigTest, ExtensionsRunAfterEachStageWithTheirOwnStatePerCamera) {
  vcam->setFollow(Target({0, 0}));
  auto* recorder = vcam->gameObject()->AddComponent<StageRecorder>();
  auto* other = MakeVirtualCamera("Other", 1);
  auto* recorder2 = other->gameObject()->AddComponent<StageRecorder>();
  engine.Frame(kDt);
  ASSERT_EQ(recorder->stages.size(), 4u);
  EXPECT_EQ(recorder->stages[0], CameraStage::Body);
  EXPECT_EQ(recorder->stages[3], CameraStage::Finalize);
  EXPECT_LT(recorder->times[0], 0.0f);  // no previous state yet
  engine.Frame(kDt);
  EXPECT_NEAR(recorder->times[4], kDt, 1e-6);
  EXPECT_EQ(recorder->GetExtraState<StageRecorder::Count>(*vcam).updates, 2);
  EXPECT_EQ(recorder2->GetExtraState<StageRecorder::Count>(*other).updates, 2);
  EXPECT_NEAR(CameraPosition().y, -1.0f, 1e-5);  // the correction moves the camera
  EXPECT_NEAR(vcam->state().rawPosition.y, 0.0f, 1e-5);
  vcam->setEnabled(false);
  vcam->setEnabled(true);  // back on: a fresh start
  engine.Frame(kDt);
  EXPECT_LT(recorder->times.back(), 0.0f);
}

/// A recorder with nothing to do after the aim and final stages.
class BodyAndNoiseRecorder : public StageRecorder {
 public:
  unsigned StagesRun() const override { return StageBit(CameraStage::Body) | StageBit(CameraStage::Noise); }
};

TEST_F(CameraRigTest, AnExtensionIsCalledAfterTheStagesItRunsAfterOnly) {
  vcam->setFollow(Target({0, 0}));
  auto* every = vcam->gameObject()->AddComponent<StageRecorder>();
  auto* some = vcam->gameObject()->AddComponent<BodyAndNoiseRecorder>();
  engine.Frame(kDt);
  engine.Frame(kDt);
  using S = CameraStage;
  EXPECT_EQ(every->stages,
            (std::vector<S>{S::Body, S::Aim, S::Noise, S::Finalize, S::Body, S::Aim, S::Noise, S::Finalize}));
  EXPECT_EQ(some->stages, (std::vector<S>{S::Body, S::Noise, S::Body, S::Noise}));
  EXPECT_NEAR(CameraPosition().y, -2.0f, 1e-5) << "both looked down after the body stage";
}

TEST_F(CameraRigTest, AnExtensionAskedAboutCamerasInTurnKeepsEachOnesState) {
  auto* other = MakeVirtualCamera("Other", 1);
  auto* recorder = vcam->gameObject()->AddComponent<StageRecorder>();
  using Count = StageRecorder::Count;
  recorder->GetExtraState<Count>(*vcam).updates = 1;
  recorder->GetExtraState<Count>(*other).updates = 20;
  recorder->GetExtraState<Count>(*vcam).updates += 2;
  EXPECT_EQ(recorder->GetExtraState<Count>(*other).updates, 20);
  EXPECT_EQ(recorder->GetExtraState<Count>(*vcam).updates, 3);
  auto* third = MakeVirtualCamera("Third", 1);
  EXPECT_EQ(recorder->GetExtraState<Count>(*third).updates, 0) << "a camera never asked about starts afresh";
  EXPECT_EQ(recorder->GetExtraState<Count>(*other).updates, 20);
}

TEST_F(CameraRigTest, ShakeMovesTheCameraThenDecaysToRest) {
  vcam->setFollow(Target({1, 2}));
  vcam->gameObject()->AddComponent<ImpulseListener>();
  auto* source = GameObject::Create("Blast")->AddComponent<ImpulseSource>();
  source->setDefaultVelocity({0.5f, 0.5f});
  source->setEnvelope(0.0f, 0.2f, 0.5f);
  engine.Frame(kDt);
  EXPECT_NEAR(CameraPosition().x, 1.0f, 1e-5);
  source->GenerateImpulseWithForce(2.0f);
  float biggest = 0.0f, late = 0.0f;
  for (int i = 0; i < 50; ++i) {  // one second
    engine.Frame(kDt);
    float off = Vector2::Distance(CameraPosition(), {1, 2});
    if (i < 10) biggest = std::max(biggest, off);
    if (i >= 25 && i < 35) late = std::max(late, off);
  }
  EXPECT_GT(biggest, 0.3f);
  EXPECT_LT(late, biggest * 0.6f);              // fading during the decay
  EXPECT_NEAR(CameraPosition().x, 1.0f, 1e-5);  // at rest once it is over
  EXPECT_NEAR(CameraPosition().y, 2.0f, 1e-5);
  EXPECT_EQ(brain->impulses().ActiveCount(Time::time()), 0);
}

TEST_F(CameraRigTest, ShakesFadeWithDistanceFromTheirSource) {
  vcam->setFollow(Target({0, 0}));
  auto* listener = vcam->gameObject()->AddComponent<ImpulseListener>();
  auto* source = GameObject::Create("Far")->AddComponent<ImpulseSource>();
  source->transform()->setPosition({50, 0});
  source->setImpactRadius(5);
  source->setDissipationDistance(20);  // felt up to 25 away
  engine.Frame(kDt);
  source->GenerateImpulse({1, 0});
  for (int i = 0; i < 10; ++i) {
    engine.Frame(kDt);
    EXPECT_EQ(listener->lastDisplacement(), Vector2());
  }
}

TEST_F(CameraRigTest, ScreenAndWorldPointsFollowTheMovedCamera) {
  vcam->setFollow(Target({3, -2}));
  vcam->lens().orthographicSize = 6.0f;
  engine.Frame(kDt);
  Vector2 s = camera->WorldToScreenPoint({3, -2});
  EXPECT_NEAR(s.x, 160.0f, 1e-3);
  EXPECT_NEAR(s.y, 120.0f, 1e-3);
  Vector2 w = camera->ScreenToWorldPoint({0, 0});
  EXPECT_NEAR(w.x, 3.0f - 8.0f, 1e-4);
  EXPECT_NEAR(w.y, -2.0f - 6.0f, 1e-4);
}

// A camera that follows nothing and has no extensions comes to rest where its transform stands and
// is then not set again each frame; whatever would change its state is still seen at the next frame
// (a change made while it rests, each from rest).
TEST_F(CameraRigTest, AnIdleCameraRestsUntilSomethingWouldChangeItsState) {
  auto* idle = MakeVirtualCamera("Idle", 5);
  idle->framing().damping = {0.5f, 0.5f};
  idle->transform()->setPosition({2, 1});
  StageRecorder* recorder = nullptr;
  struct Change {
    const char* what;
    std::function<void()> make;
    std::function<bool()> seen;
  };
  const Change changes[] = {
      {"moved",
       [&] {
         idle->transform()->setPosition({6, 1});
       },
       [&] { return idle->state().rawPosition.x > 2.0f && idle->state().rawPosition.x < 6.0f; }},
      {"its lens set", [&] { idle->lens().orthographicSize = 7.0f; },
       [&] { return idle->state().lens.orthographicSize == 7.0f; }},
      {"turned", [&] { idle->transform()->setRotation(30.0f); }, [&] { return idle->state().rotation == 30.0f; }},
      {"given an extension", [&] { recorder = idle->gameObject()->AddComponent<StageRecorder>(); },
       [&] { return recorder->stages.size() == 4u && idle->state().positionCorrection == Vector2(0, -1); }},
      {"the extension taken away",
       [&] {
         Object::DestroyImmediate(recorder);
         recorder = nullptr;
       },
       [&] { return idle->state().positionCorrection == Vector2(); }},
      {"given a target",
       [&] {
         idle->setFollow(Target({-4, 1}));
       },
       [&] { return idle->state().rawPosition.x < 6.0f; }},
  };
  for (const Change& c : changes) {
    engine.RunFrames(300, kDt);  // six seconds: at rest
    const CameraState before = idle->state();
    const unsigned long resting = idle->transform()->version();
    engine.RunFrames(2, kDt);
    if (!recorder) {
      EXPECT_EQ(idle->transform()->version(), resting) << "set again at rest, before being " << c.what;
      EXPECT_EQ(idle->state().rawPosition, before.rawPosition);
    }
    c.make();
    engine.Frame(kDt);
    EXPECT_TRUE(c.seen()) << c.what;
  }
}

}  // namespace
}  // namespace engine

// The match camera: the zoom limits from the level's width and the screen, the fighters' group
// weights and their half-second eases, the respawn view, the eased zoom, the look-down, the
// confiner's screen-edge passes and the room kept for the thumbs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fighters/FightersRegistration.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/GameSessionType.h"
#include "match/CameraExtensions.h"
#include "match/CameraFloorAnchor.h"
#include "match/CameraGroupSetup.h"
#include "match/CameraSize.h"
#include "match/CameraThumbRoom.h"
#include "match/MatchRegistration.h"
#include "match/MatchSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/RegisterPhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TargetGroup.h"
#include "platform/render/VirtualCamera.h"

namespace Brawler::Testing {
namespace {

using Matches::CameraCustomConfiner;
using Matches::CameraFloorAnchor;
using Matches::CameraGroupSetup;
using Matches::CameraSize;
using Matches::CameraSizeChanger;
using Matches::CameraSmoothZoom;
using Targets::Target;
using Targets::TargetType;

TEST(CameraSizeTest, LimitsComeFromTheLevelWidthAndTheScreen) {
  struct Case {
    float levelWidth, delta;
    int width, height;
    bool ok;
    float minimum, maximum;
  };
  const Case cases[] = {
      {20, 1, 1920, 1080, true, 4.625f, 11.25f},
      {9, 0, 1280, 720, true, 2.53125f, 5.0625f},
      {20, 0, 1024, 768, true, 7.5f, 15.0f},
      // A minimised window changes nothing and divides by nothing.
      {20, 1, 0, 1080, false, 0, 0},
      {20, 1, 1920, 0, false, 0, 0},
      // Editor values that would make a limit zero or negative keep the smallest size.
      {20, 50, 1920, 1080, true, CameraSize::kSmallestSize, 11.25f},
      {0, 0, 1920, 1080, true, CameraSize::kSmallestSize, CameraSize::kSmallestSize},
      {-5, 0, 1920, 1080, true, CameraSize::kSmallestSize, CameraSize::kSmallestSize},
  };
  for (const Case& c : cases) {
    CameraSize::Limits limits;
    ASSERT_EQ(CameraSize::ComputeLimits(c.levelWidth, c.delta, c.width, c.height, limits), c.ok) << c.width;
    if (!c.ok) continue;
    EXPECT_NEAR(limits.maximum, c.maximum, 1e-4f) << c.levelWidth << " " << c.delta;
    EXPECT_NEAR(limits.minimum, c.minimum, 1e-4f) << c.levelWidth << " " << c.delta;
    EXPECT_LE(limits.minimum, limits.maximum);
  }
}

TEST(CameraSizeTest, TabletScreensGetTheirOwnSize) {
  EXPECT_EQ(CameraSizeChanger::SizeFor(4.0f / 3.0f, 6, 5, 1.5f), 6);
  EXPECT_EQ(CameraSizeChanger::SizeFor(1.5f, 6, 5, 1.5f), 6);
  EXPECT_EQ(CameraSizeChanger::SizeFor(16.0f / 9.0f, 6, 5, 1.5f), 5);
}

class MatchCameraTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;

  void SetUp() override {
    engine::RegisterPhysicsComponents();
    engine::RegisterRenderComponents();
    engine.AddModule<engine::PhysicsWorld>();
    RegisterFighters();
    RegisterMatch();
    Load("CameraArena");
    previousSession = Matches::MatchSettings::SessionType();
  }
  void TearDown() override {
    Matches::MatchSettings::SetSessionType(previousSession);
    Person::Player::LocalPlayerInstance = nullptr;
  }
  void Load(const std::string& scene) {
    engine::SceneLibrary::RegisterBuilder(scene, [](engine::Scene&) {});
    engine::SceneManager::LoadScene(scene);
    engine.Frame(0.0f);
    auto* go = engine::GameObject::Create("CameraGroup");
    group = go->AddComponent<engine::TargetGroup>();
    setup = go->AddComponent<CameraGroupSetup>();
    setup->localPlayerWeight = 1.25f;
  }
  Target* Fighter(TargetType type, float x) {
    auto* go = engine::GameObject::Create(type == TargetType::Bot ? "Bot" : "Player");
    go->transform()->setPosition({x, 1});
    auto* t = go->AddComponent<Target>();
    t->type = type;
    return t;
  }
  float Weight(Target* t) {
    const int i = group->FindMember(t->transform());
    return i < 0 ? -1.0f : group->members()[static_cast<size_t>(i)].weight;
  }
  float Radius(engine::Transform* t) {
    const int i = group->FindMember(t);
    return i < 0 ? -1.0f : group->members()[static_cast<size_t>(i)].radius;
  }
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

  engine::Engine engine;
  engine::TargetGroup* group = nullptr;
  CameraGroupSetup* setup = nullptr;
  GameSessionType previousSession = GameSessionType::None;
};

TEST_F(MatchCameraTest, AFighterEasesInOverHalfASecond) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  Target* player = Fighter(TargetType::Player, -3);
  Target* bot = Fighter(TargetType::Bot, 3);
  Person::Player::LocalPlayerInstance = player->gameObject();
  setup->OnSpawn(player);
  setup->OnSpawn(bot);
  EXPECT_EQ(Radius(player->transform()), 0.0f);
  EXPECT_LT(Weight(player), 0.1f);
  Run(0.24f);
  EXPECT_NEAR(Weight(bot), 0.5f, 0.05f);
  EXPECT_NEAR(Weight(player), 1.25f * 0.5f, 0.07f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(Weight(bot), 1.0f);
  EXPECT_FLOAT_EQ(Weight(player), 1.25f);
  // A death eases out at once outside a deathmatch.
  setup->OnTargetDeath(player);
  Run(0.26f);
  EXPECT_NEAR(Weight(player), 1.25f * 0.5f, 0.1f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(Weight(player), 0.0f);
}

TEST_F(MatchCameraTest, InADeathmatchThePlayersDeathWaitsHalfASecondAndABotsDoesNot) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEDeathmatch);
  Target* player = Fighter(TargetType::Player, -3);
  Target* bot = Fighter(TargetType::Bot, 3);
  Target* other = Fighter(TargetType::Bot, 6);
  Person::Player::LocalPlayerInstance = player->gameObject();
  for (Target* t : {player, bot, other}) setup->OnSpawn(t);
  Run(0.6f);
  EXPECT_FLOAT_EQ(Weight(player), 1.5f);
  EXPECT_FLOAT_EQ(Radius(player->transform()), 1.0f);
  EXPECT_FLOAT_EQ(Weight(bot), 1.0f);
  EXPECT_FLOAT_EQ(Radius(bot->transform()), 0.0f);
  setup->OnTargetDeath(player);
  setup->OnTargetDeath(bot);
  Run(0.4f);
  EXPECT_FLOAT_EQ(Weight(player), 1.5f);
  EXPECT_NEAR(Weight(bot), 0.2f, 0.05f);
  Run(0.36f);  // 0.76 s: a quarter of a second into the player's ease
  EXPECT_NEAR(Weight(player), 0.75f, 0.1f);
  EXPECT_FLOAT_EQ(Weight(bot), 0.0f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(Weight(player), 0.0f);
}

TEST_F(MatchCameraTest, TheRespawnViewShowsTheSpawnPointThenLetsItGo) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEDeathmatch);
  auto* spawnCam = engine::GameObject::Create("SpawnCam")->AddComponent<engine::VirtualCamera>();
  spawnCam->setPriority(9);
  setup->_spawnCam = spawnCam;
  engine::Transform* point = engine::GameObject::Create("Spawn")->transform();
  Target* player = Fighter(TargetType::Player, 0);
  setup->ShowPlayerSpawn(point, Fighter(TargetType::Bot, 0));  // bots get no view
  setup->ShowPlayerSpawn(point, player);
  Run(0.56f);
  EXPECT_EQ(spawnCam->priority(), 11);
  EXPECT_EQ(spawnCam->follow(), point);
  EXPECT_EQ(group->FindMember(point), -1);
  Run(0.5f);
  ASSERT_GE(group->FindMember(point), 0);
  EXPECT_FLOAT_EQ(group->members()[static_cast<size_t>(group->FindMember(point))].weight, 1.5f);
  EXPECT_FLOAT_EQ(Radius(point), 1.0f);
  Run(0.5f);
  EXPECT_EQ(spawnCam->priority(), 9);
  Run(1.1f);
  EXPECT_FLOAT_EQ(group->members()[static_cast<size_t>(group->FindMember(point))].weight, 0.0f);
}

TEST_F(MatchCameraTest, TutorialsLeaveTheGroupAlone) {
  for (const char* scene : {"Tutorial 1", "Tutorial 2"}) {
    Load(scene);
    Target* player = Fighter(TargetType::Player, 0);
    setup->OnSpawn(player);
    Run(0.6f);
    EXPECT_EQ(group->FindMember(player->transform()), -1) << scene;
  }
}

TEST_F(MatchCameraTest, AnInactiveGroupIsLeftAlone) {
  Target* bot = Fighter(TargetType::Bot, 0);
  group->gameObject()->SetActive(false);
  setup->OnSpawn(bot);
  setup->OnTargetDeath(bot);
  EXPECT_EQ(group->FindMember(bot->transform()), -1);
}

class CameraExtensionTest : public MatchCameraTest {
 protected:
  void SetUp() override {
    MatchCameraTest::SetUp();
    auto* go = engine::GameObject::Create("CM Camera");
    vcam = go->AddComponent<engine::VirtualCamera>();
    vcam->lens().orthographicSize = 2.0f;
    zoom = go->AddComponent<CameraSmoothZoom>();
    confiner = go->AddComponent<CameraCustomConfiner>();
    confiner->zoom = zoom;
    auto* bounds = engine::GameObject::Create("Bounds");
    bounds->SetActive(false);
    polygon = bounds->AddComponent<engine::PolygonCollider2D>();
    confiner->m_BoundingShape2D = polygon;
  }
  void Shape(float halfWidth, float halfHeight) {
    polygon->setPoints(
        {{-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}});
    confiner->InvalidatePathCache();
  }
  /// What `keeping` answers for the test's view, checked against a room of the same group that never
  /// asked before.
  static Matches::CameraThumbRoom::Room KeptAsFresh(Matches::CameraThumbRoom* keeping, engine::TargetGroup* group,
                                                    const char* what) {
    const int w = 1024, h = 768;
    const engine::Vector2 centre{0, 2};
    auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<Matches::CameraThumbRoom>();
    fresh->group = group;
    const Matches::CameraThumbRoom::Room kept = keeping->Needed(centre, 4, 4.0f / 3.0f, w, h);
    const Matches::CameraThumbRoom::Room asked = fresh->Needed(centre, 4, 4.0f / 3.0f, w, h);
    EXPECT_EQ(kept.lower, asked.lower) << what;
    EXPECT_EQ(kept.widen, asked.widen) << what;
    engine::Object::DestroyImmediate(fresh->gameObject());
    return kept;
  }
  engine::VirtualCamera* vcam = nullptr;
  CameraSmoothZoom* zoom = nullptr;
  CameraCustomConfiner* confiner = nullptr;
  engine::PolygonCollider2D* polygon = nullptr;
};

TEST_F(CameraExtensionTest, TheConfinerMovesAViewOnlyWhenACornerIsOutside) {
  Shape(10, 5);
  zoom->targetSize = 2;
  const engine::Vector2 up{0, 2}, right{2, 0};
  EXPECT_EQ(confiner->ConfineScreenEdges({0, 0}, up, right), engine::Vector2());
  EXPECT_EQ(confiner->lastPasses, 0);
  const engine::Vector2 move = confiner->ConfineScreenEdges({9, 4}, up, right);
  EXPECT_NEAR(move.x, -1, 1e-4f);
  EXPECT_NEAR(move.y, -1, 1e-4f);
  EXPECT_LE(confiner->lastPasses, 2);
  // A new outline is taken whole: the same view now fits, and one past its corner moves as far.
  Shape(20, 10);
  EXPECT_EQ(confiner->ConfineScreenEdges({9, 4}, up, right), engine::Vector2());
  const engine::Vector2 past = confiner->ConfineScreenEdges({19, 9}, up, right);
  EXPECT_NEAR(past.x, -1, 1e-4f);
  EXPECT_NEAR(past.y, -1, 1e-4f);
}

TEST_F(CameraExtensionTest, AShapeSmallerThanTheViewStopsAfterTwelvePasses) {
  Shape(1, 1);
  confiner->ConfineScreenEdges({0, 0}, {0, 3}, {3, 0});
  EXPECT_EQ(confiner->lastPasses, CameraCustomConfiner::kMaxPasses);
}

TEST_F(CameraExtensionTest, ThePipelineEasesTheZoomAndConfinesByTheEasedSize) {
  Shape(10, 5);
  zoom->lerpSpeed = 0.5f;
  engine::CameraState state;
  state.aspect = 2;
  state.lens.orthographicSize = 4;
  zoom->PostPipelineStageCallback(*vcam, engine::CameraStage::Body, state, -1.0f);  // a reset
  EXPECT_FLOAT_EQ(zoom->targetSize, 4);
  state.lens.orthographicSize = 2;
  zoom->PostPipelineStageCallback(*vcam, engine::CameraStage::Body, state, kFrame);
  EXPECT_FLOAT_EQ(state.lens.orthographicSize, 3);
  EXPECT_FLOAT_EQ(zoom->targetSize, 3);
  // Other stages leave the size.
  zoom->PostPipelineStageCallback(*vcam, engine::CameraStage::Aim, state, kFrame);
  EXPECT_FLOAT_EQ(state.lens.orthographicSize, 3);
  // The eased size (3 high, 6 wide each way) against the shape's edge at x 10: a camera at x 5 moves 1 left.
  state.rawPosition = {5, 0};
  confiner->PostPipelineStageCallback(*vcam, engine::CameraStage::Body, state, -1.0f);
  EXPECT_NEAR(state.positionCorrection.x, -1, 1e-4f);
  EXPECT_TRUE(confiner->CameraWasDisplaced(*vcam));
}

TEST_F(CameraExtensionTest, TheConfinersDampingEasesTheCorrection) {
  Shape(10, 5);
  confiner->m_ConfineScreenEdges = false;
  confiner->setDamping(1.0f);
  engine::CameraState state;
  state.rawPosition = {12, 0};
  confiner->PostPipelineStageCallback(*vcam, engine::CameraStage::Body, state, 0.1f);
  // 1 - e^(-4.6 * 0.1 / 1) of the 2 units.
  EXPECT_NEAR(state.positionCorrection.x, -2.0f * (1.0f - std::exp(-4.60517f * 0.1f)), 1e-3f);
  confiner->setDamping(-3);
  EXPECT_EQ(confiner->damping(), 0.0f);
}

TEST_F(CameraExtensionTest, LookDownPansWhileTheLocalFighterIsLow) {
  auto* look = vcam->gameObject()->AddComponent<Matches::CameraLookDown>();
  look->yToCheck = -1;
  look->maxDownOffset = 2;
  look->lerpSpeed = 0.5f;
  auto* fighter = engine::GameObject::Create("Player");
  fighter->AddComponent<engine::Rigidbody2D>();
  Person::Player::LocalPlayerInstance = fighter;
  engine::CameraState state;
  look->PostPipelineStageCallback(*vcam, engine::CameraStage::Body, state, kFrame);
  EXPECT_FLOAT_EQ(state.positionCorrection.y, 0);
  fighter->transform()->setPosition({0, -3});
  state = {};
  look->PostPipelineStageCallback(*vcam, engine::CameraStage::Body, state, kFrame);
  EXPECT_FLOAT_EQ(state.positionCorrection.y, -1);
  state = {};
  look->PostPipelineStageCallback(*vcam, engine::CameraStage::Body, state, kFrame);
  EXPECT_FLOAT_EQ(state.positionCorrection.y, -1.5f);
}

TEST_F(CameraExtensionTest, TheThumbRoomWidensThenLowersTheViewUntilAFighterOverAStickStandsOnItsZone) {
  auto* room = vcam->gameObject()->AddComponent<Matches::CameraThumbRoom>();
  auto* groupObject = engine::GameObject::Create("Group");
  auto* group = groupObject->AddComponent<engine::TargetGroup>();
  room->group = group;
  auto fighter = [&](const char* name, engine::Vector2 at) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    group->AddMember(go->transform(), 1.0f, 0.0f);
    return go->transform();
  };
  // A 1024 x 768 screen (the sticks' canvas at 0.924 of its 1280 x 720 size), a view 8 high centred
  // at (0, 2): the left stick's columns are 0.09 to 0.31 of the width (x -4.4 to -2.1), its zone's
  // top (with the clearance) 303 pixels up, 0.39 of the view.
  const int w = 1024, h = 768;
  const float scale = std::sqrt(0.8f * 768.0f / 720.0f);
  const float size = 4, aspect = 4.0f / 3.0f, zoneTop = (198.0f + 120 + 10) * scale / h;
  const float zoneTo = (220.0f + 120) * scale / w;
  const engine::Vector2 centre{0, 2};
  EXPECT_EQ(room->Needed(centre, size, aspect, w, h).lower, 0.0f) << "an empty group";
  fighter("Middle", {0, 1.2f});
  Matches::CameraThumbRoom::Room r = room->Needed(centre, size, aspect, w, h);
  EXPECT_EQ(r.lower, 0.0f) << "a fighter between the sticks";
  EXPECT_EQ(r.widen, 1.0f);
  // Just over the zone's inner edge: the view widens until the fighter's box (and its step to
  // spare) stands on that edge, and is not lowered.
  engine::Transform* near = fighter("NearTheStick", {-1.6f, 1.2f});
  r = room->Needed(centre, size, aspect, w, h);
  EXPECT_EQ(r.lower, 0.0f);
  EXPECT_GT(r.widen, 1.0f);
  EXPECT_LT(r.widen, room->maxSpread);
  EXPECT_NEAR(0.5f + (-1.6f - room->stepAhead) / (2 * size * r.widen * aspect), zoneTo, 1e-4f)
      << "its box's left edge on the zone's inner edge";
  EXPECT_EQ(room->Needed(centre, size, aspect, 0, h).lower, 0.0f) << "a minimised window";
  // Deep over the stick: widened as far as the spread goes, then lowered until its feet stand on
  // the zone's top.
  near->setPosition({-3.0f, 1.2f});
  r = room->Needed(centre, size, aspect, w, h);
  const float feet = 1.2f - room->feetBelow;
  EXPECT_FLOAT_EQ(r.widen, room->maxSpread);
  float s = size * r.widen;
  EXPECT_NEAR((feet - (centre.y - r.lower - s)) / (2 * s), zoneTop, 1e-4f) << "its feet on the zone's top";
  // A fighter high in the air: the view widens more so that its head stays under the top bar, at
  // most by maxWiden, and the feet over the stick still stand on the zone.
  engine::Transform* high = fighter("High", {1.0f, 3.5f});
  for (float y : {4.0f, 8.0f}) {
    SCOPED_TRACE(y);
    high->setPosition({1.0f, y});
    r = room->Needed(centre, size, aspect, w, h);
    s = size * r.widen;
    EXPECT_NEAR((feet - (centre.y - r.lower - s)) / (2 * s), zoneTop, 1e-4f);
    if (y < 6) {
      EXPECT_GT(r.widen, room->maxSpread);
      EXPECT_NEAR((y + room->headAbove - (centre.y - r.lower - s)) / (2 * s), 1.0f - room->topBand * scale / h, 1e-4f);
    } else {
      EXPECT_FLOAT_EQ(r.widen, room->maxWiden) << "no wider than that";
    }
  }
}

// The sticks' canvas scales with the screen: a room asked about one screen and then about another
// (a window resized, a phone turned) answers for the new one as a room that never asked before.
TEST_F(CameraExtensionTest, TheThumbRoomFollowsTheScreenItIsAskedAbout) {
  auto* group = engine::GameObject::Create("Group")->AddComponent<engine::TargetGroup>();
  auto* keeping = vcam->gameObject()->AddComponent<Matches::CameraThumbRoom>();
  keeping->group = group;
  auto* fighter = engine::GameObject::Create("Fighter");
  fighter->transform()->setPosition({-3.0f, 1.2f});  // over the left stick
  group->AddMember(fighter->transform(), 1.0f, 0.0f);
  const engine::Vector2 centre{0, 2};
  const struct { int w, h; } screens[] = {{1024, 768}, {2340, 1080}, {2340, 1000}, {1280, 720}, {1024, 768}};
  Matches::CameraThumbRoom::Room previous{};
  for (const auto& screen : screens) {
    SCOPED_TRACE(testing::Message() << screen.w << " x " << screen.h);
    auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<Matches::CameraThumbRoom>();
    fresh->group = group;
    const Matches::CameraThumbRoom::Room kept = keeping->Needed(centre, 4, 4.0f / 3.0f, screen.w, screen.h);
    const Matches::CameraThumbRoom::Room asked = fresh->Needed(centre, 4, 4.0f / 3.0f, screen.w, screen.h);
    EXPECT_EQ(kept.lower, asked.lower);
    EXPECT_EQ(kept.widen, asked.widen);
    EXPECT_NE(kept.lower, previous.lower) << "the same room as on the screen before";
    previous = kept;
    engine::Object::DestroyImmediate(fresh->gameObject());
  }
}

// The room keeps each fighter's pictures between frames: a picture given to the fighter (a gun taken
// into a hand), switched off or taken away again counts from the next ask.
TEST_F(CameraExtensionTest, TheThumbRoomCountsThePicturesAFighterHoldsNow) {
  auto* room = vcam->gameObject()->AddComponent<Matches::CameraThumbRoom>();
  auto* group = engine::GameObject::Create("Group")->AddComponent<engine::TargetGroup>();
  room->group = group;
  auto* fighter = engine::GameObject::Create("Fighter");
  fighter->transform()->setPosition({0, 1.2f});
  group->AddMember(fighter->transform(), 1.0f, 0.0f);
  // A picture six units across: held by the fighter between the sticks, it reaches over both.
  auto* wide = engine::GameObject::Create("Wide");
  wide->AddComponent<engine::SpriteRenderer>(engine::SpriteShape::Rectangle, engine::Vector2{6.0f, 0.2f});
  wide->transform()->setPosition({0, 1.2f});
  const int w = 1024, h = 768;
  const engine::Vector2 centre{0, 2};
  auto widen = [&] { return room->Needed(centre, 4, 4.0f / 3.0f, w, h).widen; };
  EXPECT_EQ(widen(), 1.0f) << "not the fighter's";
  wide->transform()->SetParent(fighter->transform());
  const float holding = widen();
  EXPECT_GT(holding, 1.0f) << "given to the fighter";
  wide->SetActive(false);
  EXPECT_EQ(widen(), 1.0f) << "switched off";
  wide->SetActive(true);
  EXPECT_EQ(widen(), holding);
  wide->transform()->SetParent(nullptr);
  EXPECT_EQ(widen(), 1.0f) << "taken away";
}

// A fighter's box is kept between asks while nothing of it moved: every change that moves a picture
// (its own transform, one between it and the fighter, the fighter's, a parent above the fighter) or
// sets its rectangle again is seen at the next ask, which answers as a room that never asked before.
TEST_F(CameraExtensionTest, TheThumbRoomsKeptBoxesFollowEveryMoveOfAPicture) {
  auto* group = engine::GameObject::Create("Group")->AddComponent<engine::TargetGroup>();
  auto* keeping = vcam->gameObject()->AddComponent<Matches::CameraThumbRoom>();
  keeping->group = group;
  auto* stage = engine::GameObject::Create("Stage");
  auto* fighter = engine::GameObject::Create("Fighter");
  fighter->transform()->SetParent(stage->transform());
  fighter->transform()->setPosition({-2.0f, 1.2f});
  group->AddMember(fighter->transform(), 1.0f, 0.0f);
  auto* arm = engine::GameObject::Create("Arm");
  arm->transform()->SetParent(fighter->transform());
  arm->transform()->setLocalPosition({0.3f, 0.4f});
  auto* hand = engine::GameObject::Create("Hand");
  hand->transform()->SetParent(arm->transform());
  hand->transform()->setLocalPosition({0.5f, 0.0f});
  auto* picture =
      hand->AddComponent<engine::SpriteRenderer>(engine::SpriteShape::Rectangle, engine::Vector2{1.0f, 0.4f});
  auto expectFresh = [&](const char* what) { return KeptAsFresh(keeping, group, what); };
  const Matches::CameraThumbRoom::Room first = expectFresh("at first");
  EXPECT_EQ(expectFresh("asked again").widen, first.widen);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"the picture's own transform turned", [&] { hand->transform()->setLocalRotation(80.0f); }},
      {"the arm between it and the fighter moved",
       [&] {
         arm->transform()->setLocalPosition({-1.2f, -0.3f});
       }},
      {"the fighter moved",
       [&] {
         fighter->transform()->setPosition({-3.0f, 1.5f});
       }},
      {"the stage above the fighter moved",
       [&] {
         stage->transform()->setPosition({-0.6f, -0.4f});
       }},
      {"the stage grew",
       [&] {
         stage->transform()->setLocalScale({1.3f, 1.3f});
       }},
      {"the picture was resized",
       [&] {
         picture->setSize({2.5f, 0.6f});
       }},
      {"the picture became a polygon",
       [&] {
         picture->setPoints({{-2.0f, -1.0f}, {1.0f, -0.5f}, {0.0f, 2.0f}});
         picture->setShape(engine::SpriteShape::Polygon);
       }},
  };
  Matches::CameraThumbRoom::Room before = first;
  for (const Change& c : changes) {
    c.make();
    const Matches::CameraThumbRoom::Room now = expectFresh(c.what);
    EXPECT_TRUE(now.lower != before.lower || now.widen != before.widen) << c.what << " changed nothing to see";
    before = now;
  }
}

// Pictures that come and go elsewhere (bullets) have the fighters' pictures gathered again: a fighter
// whose pictures are still the same keeps its box, which follows its next move all the same, and a
// fighter given another picture is measured with it. Each ask answers as a room that never asked.
TEST_F(CameraExtensionTest, TheThumbRoomKeepsAFightersBoxOnlyWhileItsPicturesStayTheSame) {
  auto* group = engine::GameObject::Create("Group")->AddComponent<engine::TargetGroup>();
  auto* keeping = vcam->gameObject()->AddComponent<Matches::CameraThumbRoom>();
  keeping->group = group;
  auto fighterAt = [&](engine::Vector2 at) {
    auto* fighter = engine::GameObject::Create("Fighter");
    fighter->transform()->setPosition(at);
    group->AddMember(fighter->transform(), 1.0f, 0.0f);
    auto* arm = engine::GameObject::Create("Arm");
    arm->transform()->SetParent(fighter->transform());
    arm->transform()->setLocalPosition({0.3f, 0.4f});
    arm->AddComponent<engine::SpriteRenderer>(engine::SpriteShape::Rectangle, engine::Vector2{1.0f, 0.4f});
    return fighter;
  };
  // The left one stands low over its stick's zone; the right one between the sticks.
  auto* left = fighterAt({-4.0f, -0.5f});
  auto* right = fighterAt({2.5f, 1.2f});
  engine::GameObject* bullet = nullptr;
  engine::SpriteRenderer* held = nullptr;
  CameraFloorAnchor* anchor = nullptr;
  auto ask = [&](const char* what) { return KeptAsFresh(keeping, group, what); };
  struct Step {
    const char* what;
    bool seen;  // whether the room changes
    std::function<void()> make;
  };
  const Step steps[] = {
      {"a bullet's picture came elsewhere", false,
       [&] {
         bullet = engine::GameObject::Create("Bullet");
         bullet->transform()->setPosition({-4.5f, -1.5f});
         bullet->AddComponent<engine::SpriteRenderer>(engine::SpriteShape::Circle, engine::Vector2{0.2f, 0.2f});
       }},
      {"the left fighter then moved", true,
       [&] {
         left->transform()->setPosition({-4.2f, -0.8f});
       }},
      {"the bullet went", false, [&] { engine::Object::DestroyImmediate(bullet); }},
      {"the left fighter became the camera's floor anchor (passed over)", true,
       [&] { anchor = left->AddComponent<CameraFloorAnchor>(); }},
      {"a bullet came while it stayed the anchor", false,
       [&] {
         engine::GameObject::Create("Bullet")->AddComponent<engine::SpriteRenderer>(engine::SpriteShape::Circle,
                                                                                    engine::Vector2{0.2f, 0.2f});
       }},
      {"it stopped being the anchor", true, [&] { engine::Object::DestroyImmediate(anchor); }},
      {"the right fighter took a tall picture", true,
       [&] {
         auto* gun = engine::GameObject::Create("Gun");
         gun->transform()->SetParent(right->transform());
         gun->transform()->setLocalPosition({0.0f, 0.0f});
         held = gun->AddComponent<engine::SpriteRenderer>(engine::SpriteShape::Rectangle, engine::Vector2{0.2f, 9.0f});
       }},
      {"a second bullet came and the tall picture shrank", true,
       [&] {
         engine::GameObject::Create("Bullet")->AddComponent<engine::SpriteRenderer>(engine::SpriteShape::Circle,
                                                                                    engine::Vector2{0.2f, 0.2f});
         held->setSize({0.2f, 8.0f});
       }},
  };
  Matches::CameraThumbRoom::Room before = ask("at first");
  for (const Step& step : steps) {
    step.make();
    const Matches::CameraThumbRoom::Room now = ask(step.what);
    EXPECT_EQ(now.lower != before.lower || now.widen != before.widen, step.seen) << step.what;
    before = now;
  }
}

}  // namespace
}  // namespace Brawler::Testing

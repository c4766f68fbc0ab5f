// Drawing components described in data: a camera rig with a framed group and bounds, and an
// animator whose controller comes from the assets folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/CameraConfiner.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TargetGroup.h"
#include "platform/render/VirtualCamera.h"
#include "tests/render/RenderFixture.h"

namespace engine {
namespace {

using testing::RenderFixture;
namespace fs = std::filesystem;

// Builds objects from JSON the way loaded data is built, then runs a frame and checks what the
// components made of it. Build turns the text into a tree of objects, resolves the names in it and
// finishes the loading; the tests then look at the camera, the particles or the animated child.
// The animator's controller takes a second path, from a file below the assets root, so that root
// has to point to the test's folder while Build runs.
class RenderDataTest : public RenderFixture {
 protected:
  // The order matters: references such as "follow": "Group" name objects of the same tree, so they
  // are resolved once the whole tree exists and its root is known to the context. Loading is
  // finished last, when the components have their references.
  GameObject* Build(const char* json) {
    LoadContext ctx("test");
    GameObject* root = TemplateLoader::BuildObject(nlohmann::ordered_json::parse(json), nullptr, ctx, "test");
    EXPECT_NE(root, nullptr);
    ctx.SetTemplateRoot(root);
    ctx.ResolveAll();
    engine.FinishLoading(root);
    return root;
  }
};

TEST_F(RenderDataTest, CameraRigFromData) {
  camera->gameObject()->AddComponent<CameraBrain>();
  Build(R"({ "name": "Rig", "children": [
      { "name": "A", "position": [-4, 0] }, { "name": "B", "position": [4, 0] },
      { "name": "Group", "components": [ { "type": "TargetGroup", "targets": ["A", "B"], "weights": [1, 1],
                                           "radii": [0, 0] } ] },
      { "name": "Vcam", "components": [
          { "type": "VirtualCamera", "priority": 12, "follow": "Group",
            "framing": { "damping": [0, 0], "sizeDamping": 0, "groupFramingSize": 0.5,
                         "minimumOrthoSize": 1, "maximumOrthoSize": 20 } },
          { "type": "CameraConfiner", "boundingShape": [[-50, -3], [50, -3], [50, 40], [-50, 40]] } ] } ] })");
  engine.Frame(0.02f);
  // Width 8 at half the screen: half-size 4 / aspect / 0.5; then the bottom edge is held at -3.
  float size = 4.0f / (320.0f / 240.0f) / 0.5f;
  // With the numbers put in, 4 / (4 / 3) / 0.5 = 6.
  EXPECT_NEAR(camera->orthographicSize(), size, 1e-3);
  // The group's middle is at y = 0, where a half-size of 6 would show down to -6. Holding the edge
  // at -3 lifts the camera to y = 3.
  EXPECT_NEAR(camera->transform()->position().y, -3.0f + size, 1e-3);
}

TEST_F(RenderDataTest, ParticleModulesFromData) {
  GameObject* go = Build(R"({ "name": "Sparks", "components": [ { "type": "ParticleSystem",
      "main": { "looping": false, "duration": 1, "startLifetime": [0.5, 1], "startSize": 0.2,
                "playOnAwake": true, "stopAction": 3 },
      "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 12 } ] },
      "shape": { "radius": 0.5 },
      "lifetime": { "sizeOverLifetime": [[0, 1], [1, 0]] } } ] })");
  auto* ps = go->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  // A pair in the data becomes the two ends of a range.
  EXPECT_FLOAT_EQ(ps->main().startLifetime.min, 0.5f);
  EXPECT_FLOAT_EQ(ps->main().startLifetime.max, 1.0f);
  EXPECT_NEAR(ps->lifetime().sizeOverLifetime.Evaluate(0.5f), 0.5f, 1e-5);
  engine.Frame(0.02f);
  // The burst at time 0 comes in the first frame without a call to Play, because the data sets
  // playOnAwake.
  EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(RenderDataTest, AnimatorLoadsItsControllerFromTheAssetsFolder) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("render-data-" + std::to_string(::getpid()));
  fs::create_directories(dir / "animators");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Build reads it.
  std::ofstream(dir / "animators" / "Door.json") << R"({
    "parameters": [ { "name": "open", "type": 2 } ],
    "clips": [ { "name": "Open", "curves": [ { "path": "Panel", "property": "position.x", "keys": [[0, 2]] } ] } ],
    "layers": [ { "states": [ { "name": "Shut" }, { "name": "Open", "clip": "Open" } ],
                  "transitions": [ { "from": "Shut", "to": "Open",
                                     "conditions": [ { "parameter": "open", "mode": 0 } ] } ] } ] })";
  std::string oldRoot = Assets::Root();
  Assets::SetRoot(dir.string());
  GameObject* door =
      Build(R"({ "name": "Door", "components": [ { "type": "Animator", "controller": "animators/Door.json" } ],
                                "children": [ { "name": "Panel" } ] })");
  // The root is shared by all code that loads assets, so it is put back as soon as the door is
  // built.
  Assets::SetRoot(oldRoot);
  auto* animator = door->GetComponent<Animator>();
  ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
  animator->SetBool("open", true);
  engine.Frame(0.02f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
  // The clip has a single key, so position.x is 2 whatever time the state has reached.
  EXPECT_NEAR(door->transform()->Find("Panel")->localPosition().x, 2.0f, 1e-5);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine

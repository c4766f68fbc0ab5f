// The background chosen by the session and the canvas layer chosen by the scene.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/BackgroundPlacer.h"
#include "foundation/LayerChanger.h"
#include "foundation/SaveFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"

namespace Brawler {
namespace {

using SceneHelpersTest = test::FoundationTest;

TEST_F(SceneHelpersTest, TheStoryBackgroundChangesAtTheTenthPlayedLevel) {
  SaveFile* save = SaveFile::Instance();
  struct Case {
    GameSessionType session;
    size_t played;
    const char* sprite;
  };
  // 9 and 10 sit on either side of the switch. The last row has 12 played levels yet expects the
  // normal picture, so the count matters in the story session but not in the PVE one.
  for (const Case& c :
       {Case{GameSessionType::StoryMode1, 9, "banana.png"}, Case{GameSessionType::StoryMode1, 10, "punch.png"},
        Case{GameSessionType::StoryMode1, 0, "banana.png"}, Case{GameSessionType::PVEOneVSOne, 12, "normal.png"}}) {
    save->sessionSettings.sessionType = c.session;
    // Fills the list with equal entries, since the expected picture depends on how many there are.
    save->storySaveSettings.lastPlayedStory.assign(c.played, StorySave::StoryLevel("League 1", true));
    engine::GameObject* go = engine::GameObject::Create("Background");
    auto* placer = go->AddComponent<BackgroundPlacer>();
    placer->background = go->AddComponent<engine::UiImage>();
    placer->backgrounds = {{BackgroundType::Normal, "normal.png"},
                           {BackgroundType::StoryModeOnePunch, "punch.png"},
                           {BackgroundType::StoryModeBanana, "banana.png"}};
    // Called by hand once the image and the table are set, because this is the step that picks the
    // sprite from them.
    placer->Awake();
    EXPECT_EQ(go->GetComponent<engine::UiImage>()->spritePath(), c.sprite) << c.played << " played";
    engine::Object::DestroyImmediate(go);
  }
}

TEST_F(SceneHelpersTest, TheMenuLayerIsPickedOnlyInTheSceneNamedExactlyMenu) {
  // "Menu 2" would catch a match on the beginning of the name and "menu" one that ignores case;
  // both must get the game layer.
  for (const char* scene : {"Menu", "Menu 2", "menu", "Arena Docks"}) {
    engine::SceneLibrary::RegisterBuilder(scene, [](engine::Scene&) {
      engine::GameObject* go = engine::GameObject::Create("Canvas");
      go->AddComponent<engine::Canvas>();
      auto* changer = go->AddComponent<LayerChanger>();
      changer->layerMenuName = "MenuUI";
      changer->layerGOName = "GameUI";
    });
    engine::SceneManager::LoadScene(scene);
    // The canvas is created by the builder during the load, so frames have to run before it can be
    // looked up and its layer read.
    engine.RunFrames(2, 1.0f / 60);
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    ASSERT_TRUE(canvas) << scene;
    EXPECT_EQ(canvas->GetComponent<engine::Canvas>()->sortingLayerName(),
              std::string(scene) == "Menu" ? "MenuUI" : "GameUI")
        << scene;
    engine::SceneLibrary::UnregisterBuilder(scene);
  }
}

}  // namespace
}  // namespace Brawler

#include "foundation/BaseViewPresenter.h"
#include "platform/os/Links.h"

namespace Brawler {
namespace {

TEST_F(SceneHelpersTest, ThePresenterOpensTheStorePagesAndThePolicyPageFromItsSettings) {
  engine::Links::SetHeadless(true);
  // The list of opened links is shared, so it is emptied first; otherwise links opened earlier
  // would break the exact comparison.
  engine::Links::ClearOpened();
  auto* presenter = engine::GameObject::Create("Results")->AddComponent<BaseViewPresenter>();
  presenter->storeHost = "https://store.example";
  presenter->developerId = "Studio";
  presenter->packageIdentifier = "com.studio.game";
  presenter->policySite = "https://studio.example";
  presenter->PressMoreGames();
  presenter->RateThisGame();
  presenter->PressInfo();
  // The links appear in the order of the presses: the developer id goes into the first address,
  // the package id into the second, and the policy page comes from its own site setting.
  EXPECT_EQ(engine::Links::Opened(),
            (std::vector<std::string>{"https://store.example/store/apps/developer?id=Studio",
                                      "https://store.example/store/apps/details?id=com.studio.game",
                                      "https://studio.example/policies/"}));
  EXPECT_FALSE(presenter->IsAnchorExists());
  presenter->DropAnchor();
  // The second drop must leave the anchor in place; a version that toggled it would end with none.
  presenter->DropAnchor();
  EXPECT_TRUE(presenter->IsAnchorExists());
}

}  // namespace
}  // namespace Brawler

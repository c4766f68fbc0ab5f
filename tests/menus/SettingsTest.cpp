// The settings panel's switches and language, and the side-panel controller's no-internet pop-up.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/GameObject.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiModule.h"
#include "ui/GameSettings.h"
#include "ui/GameSettingsMenu.h"
#include "ui/SettingButton.h"

namespace Brawler {
namespace {

// Checks the language cycle without a scene, then a settings scene built from a switch, its panel
// and a side menu with a pop-up. A press travels from the button through the switch into the
// profile, and the saved value is proved by dropping the profile and making it again. The pop-up
// test counts frames of a sixtieth of a second, so its times are exact.
TEST(SettingsLanguage, EnglishAndPortugueseAlternateAndNoneBecomesEnglish) {
  EXPECT_EQ(GameSettings::NextLanguage(Languages::none), Languages::en);
  EXPECT_EQ(GameSettings::NextLanguage(Languages::en), Languages::ptBR);
  EXPECT_EQ(GameSettings::NextLanguage(Languages::ptBR), Languages::en);
  EXPECT_EQ(GameSettings::NextLanguage(static_cast<Languages>(7)), Languages::en);
  EXPECT_EQ(GameSettings::GetLanguageText(Languages::ptBR), "Brazil");
  EXPECT_EQ(GameSettings::GetLanguageText(Languages::none), "English");
}

class SettingsTest : public test::FoundationTest {
 protected:
  void SetUp() override {
    engine.AddModule<engine::UiModule>();
    profile = PlayerGlobalSettings::CreateInstance();
    auto* go = engine::GameObject::Create("Switch");
    button = go->AddComponent<engine::Button>();
    sw = go->AddComponent<SettingButton>();
    sw->type = SettingType::sound;
    sw->button = button;
    content = engine::GameObject::Create("Settings")->AddComponent<GameSettings>();
    content->buttons.push_back(sw);
    auto* popup = engine::GameObject::Create("NoInternet");
    popup->AddComponent<engine::UiImage>();
    popup->AddComponent<engine::AnimatedLayout>();
    // The pop-up starts switched off, so a test that finds it open knows that the side menu opened
    // it.
    popup->SetActive(false);
    side = engine::GameObject::Create("Side")->AddComponent<GameSettingsMenu>();
    side->noInternetBanner = popup->GetComponent<engine::AnimatedLayout>();
    // One frame runs once everything is wired, before a test acts on the scene.
    engine.Frame(frame);
  }
  static constexpr float frame = 1.0f / 60;
  PlayerGlobalSettings* profile = nullptr;
  engine::Button* button = nullptr;
  SettingButton* sw = nullptr;
  GameSettings* content = nullptr;
  GameSettingsMenu* side = nullptr;
};

TEST_F(SettingsTest, SwitchTogglesTheProfileAndSavesIt) {
  content->DrawMenu();
  button->Press();
  EXPECT_FALSE(profile->sound);
  button->Press();  // the re-armed handler turns it back on
  EXPECT_TRUE(profile->sound);
  // A third press leaves sound off, the opposite of its starting value, so a reload that gave only
  // defaults would fail below.
  button->Press();
  // With the old instance gone, the value read back can come only from what was saved.
  PlayerGlobalSettings::DestroyInstance();
  engine.Frame(frame);
  profile = PlayerGlobalSettings::CreateInstance();
  EXPECT_FALSE(profile->sound);
}

TEST_F(SettingsTest, QuestsWithoutDataOpenTheNoInternetPopUpWhichClosesItselfAfterTwoSeconds) {
  profile->tutorialsFinished = 2;
  profile->customMenu = 5;
  side->OpenQuests();
  EXPECT_TRUE(side->NoInternetOpen());
  engine.RunFrames(60, frame);
  side->OpenNoInternet();  // a new opening restarts the two seconds
  // 150 frames, or 2.5 seconds, have passed since the first opening but only 1.5 since the second,
  // so a timer that had not restarted would have closed the pop-up by now.
  engine.RunFrames(90, frame);
  EXPECT_TRUE(side->NoInternetOpen());
  engine.RunFrames(60, frame);
  EXPECT_FALSE(side->NoInternetOpen());
}

}  // namespace
}  // namespace Brawler

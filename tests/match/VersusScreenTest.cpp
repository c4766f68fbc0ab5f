// The versus screen of "Load" as a player sees it: each slot shows its hero's portrait, brought in
// by the slot's animator (a big pop in one-against-one, smaller in a deathmatch, the left side
// mirrored to face the middle), a story level shows its picture, and an online avatar of an
// unknown hero is refused.
#include <gtest/gtest.h>

#include <cmath>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "match/AvatarManager.h"
#include "match/MatchRegistration.h"
#include "match/MatchSettings.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkView.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

namespace Brawler::test {
namespace {

using Matches::AvatarManager;

// Works on the real "Load" scene instead of hand-made objects, so the tests cover the scene's
// wiring and animators along with the manager. Each test sets the session type and then calls
// SetLevelID, which fills the slots.
class VersusScreenTest : public FoundationTest {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    // The component types are registered before LoadScene, since the scene is built from them.
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterMatch();
    engine::ComponentRegistry::Register<engine::NetworkView>("NetworkView");  // the lobby's launcher and panel
    profile = PlayerGlobalSettings::CreateInstance();
    // The player's slot shows this hero, so the bot tests expect Ninja's portrait on the left.
    SaveFile::Instance()->heroSaveSettings.selectedHero = HeroType::Ninja;
    engine::SceneManager::LoadScene("Load");
    engine.Frame(0.0f);
    versus = engine::FindObjectOfType<AvatarManager>();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // manager.
    ASSERT_NE(versus, nullptr);
  }
  // The session type is static and would otherwise carry over into the next test.
  void TearDown() override { Matches::MatchSettings::SetSessionType(GameSessionType::None); }

  // Rounded to the nearest frame, so 1 s is 60 frames.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
  static std::string Portrait(const char* hero) { return std::string("sprites/Heroes/") + hero + ".png"; }

  PlayerGlobalSettings* profile = nullptr;
  AvatarManager* versus = nullptr;
};

// Starts at 1, so value 0 is not asked for a portrait. The enum value doubles as the index of its
// name, and the name is the file name: Ninja gives sprites/Heroes/Ninja.png.
TEST_F(VersusScreenTest, EveryHeroHasAPortrait) {
  for (size_t i = 1; i < EnumNames<HeroType>::names.size(); ++i)
    EXPECT_EQ(versus->SpriteOf(static_cast<HeroType>(i)), Portrait(EnumNames<HeroType>::names[i]));
}

TEST_F(VersusScreenTest, ABotMatchShowsBothPortraitsFacingEachOther) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEOneVSOne);
  // Set before SetLevelID, which takes the opponent from the profile.
  profile->randomBot = HeroType::Pirate;
  versus->SetLevelID();
  EXPECT_EQ(versus->player.avatar->spritePath(), Portrait("Ninja"));
  EXPECT_EQ(versus->enemy[0].avatar->spritePath(), Portrait("Pirate"));
  EXPECT_TRUE(versus->player.avatar->enabled() && versus->enemy[0].avatar->enabled());
  EXPECT_FALSE(versus->TextSearch->activeSelf());
  EXPECT_TRUE(versus->player.effect->activeSelf());
  // The animator drives the scale, so the sizes are read only once it has come to rest.
  Run(1.0f);
  // The pop has settled: full size, the left one mirrored.
  EXPECT_NEAR(versus->player.avatar->transform()->localScale().x, -1.0f, 1e-3f);
  EXPECT_NEAR(versus->enemy[0].avatar->transform()->localScale().x, 1.0f, 1e-3f);
  EXPECT_FALSE(versus->enemy[1].avatar->enabled());  // the deathmatch slots stay empty
}

// All three enemy slots are filled in the order of the profile's list. They settle at 0.55 and the
// player at 0.75, negative because the left side is mirrored.
TEST_F(VersusScreenTest, ADeathmatchShowsThreeSmallBots) {
  Matches::MatchSettings::SetSessionType(GameSessionType::PVEDeathmatch);
  profile->deathmatchBots = {HeroType::Robot, HeroType::Venom, HeroType::Joker};
  versus->SetLevelID();
  EXPECT_TRUE(versus->deathMatchLines->activeSelf());
  const char* bots[] = {"Robot", "Venom", "Joker"};
  Run(1.0f);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(versus->enemy[i].avatar->spritePath(), Portrait(bots[i]));
    EXPECT_NEAR(versus->enemy[i].avatar->transform()->localScale().x, 0.55f, 1e-3f);
  }
  EXPECT_NEAR(versus->player.avatar->transform()->localScale().x, -0.75f, 1e-3f);
}

// Shown(false) names what the opponent's side displays: the level's name in the story, a hero's
// name online, and an empty text when nothing is shown.
TEST_F(VersusScreenTest, AStoryLevelShowsItsPictureAndAnOnlineAvatarMustBeAHero) {
  Matches::MatchSettings::SetSessionType(GameSessionType::StoryMode1);
  versus->SetLevelID();
  const StoryLevel& first = Matches::MatchSettings::GameSettings().storyModeSettings.story.at(0);
  EXPECT_EQ(versus->enemy[0].avatar->spritePath(), first.levelSprite);
  EXPECT_EQ(versus->Shown(false), first.LevelName);

  // Clears the slots first, so that a refused avatar leaves an empty name and not the story
  // level's.
  versus->DisableAvatars();
  EXPECT_FALSE(versus->player.avatar->enabled());
  // The sender matches here, so only the unknown name can cause the refusal. The next call turns
  // this round, with a real hero and a sender that is not player 2; the last has both right and is
  // shown.
  versus->SetAvatar(2, "NoSuchHero", engine::RpcInfo{2, AvatarManager::kViewId});
  EXPECT_EQ(versus->Shown(false), "");
  versus->SetAvatar(2, "Venom", engine::RpcInfo{1, AvatarManager::kViewId});  // names another player
  EXPECT_EQ(versus->Shown(false), "");
  versus->SetAvatar(2, "Venom", engine::RpcInfo{2, AvatarManager::kViewId});
  EXPECT_EQ(versus->Shown(false), "Venom");
  EXPECT_EQ(versus->enemy[0].avatar->spritePath(), Portrait("Venom"));
}

}  // namespace
}  // namespace Brawler::test

// Once start-up and the menu ran, every link that a lower layer offers and start-up fills is filled,
// and each does what its owner expects: the ad input gate, the no-internet window, the scene's build
// index, the notch, a knocked-out gun's statistic, the reminders.
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "app/Game.h"
#include "fighters/GunPosition.h"
#include "foundation/DataObject.h"
#include "foundation/InputFilter.h"
#include "foundation/LevelSettings.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "progression/LocalStatsData.h"
#include "progression/UpgradesMenu.h"
#include "rewards/QuestHooks.h"
#include "services/AdHooks.h"
#include "services/AnalyticsController.h"
#include "services/InetChecker.h"
#include "services/ServiceContext.h"
#include "startup/GlobalController.h"
#include "ui/GameSettingsMenu.h"

namespace Brawler::test {
namespace {

class ProfileFile : public SavedFields<PlayerGlobalSettingsData> {};

TEST(HooksFilled, AfterStartUpAndTheMenuEveryHookIsFilledAndWorks) {
  TempDataFolder folder;
  {
    ProfileFile profile;
    profile.tutorialsFinished = 2;
    profile.customMenu = 5;
    profile.gdpr = true;
    ASSERT_TRUE(SaveManager(PlayerGlobalSettings::FileName).Save(profile));
  }
  engine::Engine engine;
  GameOptions options;
  options.headless = true;
  options.drawOnlyWhenAsked = true;
  options.online = false;
  RegisterGame(engine, options);
  engine::SceneManager::LoadScene(StartSceneName());
  engine.Frame(0.0f);
  for (int i = 0; i < 600 && engine::SceneManager::GetActiveScene()->name() != "Menu"; ++i) engine.Frame(1.0f / 60);
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Menu");
  engine.RunFrames(60, 1.0f / 60);

  EXPECT_TRUE(AdHooks::enableInput && AdHooks::openNoInternet && AdHooks::adStarted);
  EXPECT_TRUE(AnalyticsController::activeSceneBuildIndex && AnalyticsController::currentRank);
  EXPECT_TRUE(GameSettingsMenu::notched && GameSettingsMenu::notchOffset && GameSettingsMenu::questCount &&
              GameSettingsMenu::achievementCount);
  EXPECT_TRUE(Upgrades::UpgradesMenu::notched);
  EXPECT_TRUE(GunPosition::onWeaponKnockedOut && GunPosition::onLocalGunTaken);
  EXPECT_TRUE(Notifications::addNotification);
  EXPECT_NE(QuestHooks::reminder, nullptr);
  EXPECT_TRUE(InetChecker::statusChanged && ServiceContext::hasInet && ServiceContext::routineHost);
  ASSERT_NE(GlobalController::instance, nullptr);
  EXPECT_TRUE(GlobalController::instance->notifications);

  // An ad closes the interface's input gate and opens it again.
  AdHooks::EnableInput(false);
  EXPECT_TRUE(InputFilter::blocked);
  AdHooks::EnableInput(true);
  EXPECT_FALSE(InputFilter::blocked);
  // A video asked offline opens the menu's no-internet window.
  AdHooks::OpenNoInternet();
  engine.RunFrames(30, 1.0f / 60);
  ASSERT_NE(GameSettingsMenu::Find(), nullptr);
  EXPECT_TRUE(GameSettingsMenu::Find()->NoInternetOpen());
  EXPECT_EQ(AnalyticsController::activeSceneBuildIndex(), engine::SceneLibrary::BuildIndex("Menu"));
  // The notch follows the global controller's switch; its offset is the tuning asset's.
  EXPECT_FALSE(GameSettingsMenu::notched());
  GlobalController::instance->iphoneXTest = true;
  EXPECT_TRUE(GameSettingsMenu::notched() && Upgrades::UpgradesMenu::notched());
  EXPECT_EQ(GameSettingsMenu::notchOffset(), GlobalController::instance->gameSettings->notchOffset);
  GlobalController::instance->iphoneXTest = false;
  // A gun knocked out of an opponent's hands counts once.
  const int before = LocalStatsData::Instance()->GetLocalStat(LocalStat::koweapons);
  GunPosition::onWeaponKnockedOut();
  EXPECT_EQ(LocalStatsData::Instance()->GetLocalStat(LocalStat::koweapons), before + 1);
}

}  // namespace
}  // namespace Brawler::test

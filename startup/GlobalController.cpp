#include "startup/GlobalController.h"

#include <filesystem>
#include <vector>

#include "fighters/GunPosition.h"
#include "foundation/InputFilter.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Online.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RewardReminders.h"
#include "foundation/SaveManager.h"
#include "foundation/SavePoints.h"
#include "foundation/Screenshot.h"
#include "foundation/TimeManager.h"
#include "match/ResultsHandler.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/DataFolder.h"
#include "progression/AchievementListData.h"
#include "progression/AchievementStats.h"
#include "progression/LocalStat.h"
#include "progression/LocalStatsData.h"
#include "progression/ProgressionLinks.h"
#include "progression/UpgradesData.h"
#include "progression/UpgradesMenu.h"
#include "rewards/DailyQuestData.h"
#include "rewards/DailyQuestList.h"
#include "rewards/QuestHooks.h"
#include "services/AdHooks.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/InetChecker.h"
#include "services/NotificationWrapper.h"
#include "services/ServiceContext.h"
#include "startup/SaveErrorPanel.h"
#include "ui/GameSettingsMenu.h"

namespace Brawler {

namespace fs = std::filesystem;

namespace {

// Progression's statistics on their way to the daily quests.
class DailyQuestReports : public IDailyQuestStatistics {
 public:
  void AddStatistic(ProgressionDailyStat stat, int value) override {
    DailyQuestData* quests = DailyQuestData::Find();
    if (!quests) return;
    switch (stat) {
      case ProgressionDailyStat::coinsGot:
        quests->AddStatistic(DailyStatName::coinsGot, value);
        break;
      case ProgressionDailyStat::spendCoins:
        quests->AddStatistic(DailyStatName::spendCoins, value);
        break;
      case ProgressionDailyStat::upgrade:
        quests->AddStatistic(DailyStatName::upgrade, value);
        break;
      case ProgressionDailyStat::buyChar:
        quests->AddStatistic(DailyStatName::buyChar, value);
        break;
      case ProgressionDailyStat::getAchievement:
        quests->AddStatistic(DailyStatName::getAchievement, value);
        break;
      case ProgressionDailyStat::getRankLevel:
        quests->AddStatistic(DailyStatName::getRankLevel, value);
        break;
    }
  }
  // The energy's online catch-up hands in the local time: a new day of quests may begin.
  void SetThisLoadTime(engine::DateTime now) override {
    if (DailyQuestData* quests = DailyQuestData::Find()) quests->SetThisLoadTime(now);
  }
};

// The daily quests' reminder: the quest timer of the tuning asset's notifications.
class QuestReminder : public IQuestReminder {
 public:
  void QuestNotification(int minutes) override {
    if (const LevelSettings* settings = LevelSettings::Active()) settings->notifications.QuestNotification(minutes);
  }
};

// The timed gifts' reminders: the free-spin and daily-gift timers of the tuning asset's notifications.
class RewardReminder : public IRewardReminders {
 public:
  void RouletteReady(int minutes) override {
    if (const LevelSettings* settings = LevelSettings::Active()) settings->notifications.RouletteReady(minutes);
  }
  void ChestNotification(int minutes) override {
    if (const LevelSettings* settings = LevelSettings::Active()) settings->notifications.ChestNotification(minutes);
  }
};

// Progression's reports on their way to the analytics front end, when there is one.
class AnalyticsReports : public IProgressionAnalytics {
 public:
  void IncrementCoins(int coins) override {
    if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics()) analytics->IncrementCoins(coins);
  }
  void IncrementSouls(int souls) override {
    if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics()) analytics->IncrementSouls(souls);
  }
  void LogTutorialSteps(int step) override {
    if (AnalyticsController* analytics = AnalyticsModuleManager::Analytics())
      analytics->LogTutorialSteps(static_cast<AnalyticsController::TutorialSteps>(step));
  }
};

}  // namespace

bool GlobalController::JsonSaves() { return EncipheredRecordFiles::JsonSaves(); }

void GlobalController::ShowSaveError(const SaveFailure& failure) {
  if (!instance || !instance->saveError) return;
  if (auto* panel = instance->saveError->GetComponent<SaveErrorPanel>())
    panel->Show(failure);
  else
    instance->saveError->SetActive(true);
}

void GlobalController::ConnectLowerLayers() {
  // Each reads the controller of the moment, so they stay right when it is replaced or gone.
  LevelSettings::activeSource = []() -> LevelSettings* { return instance ? instance->gameSettings.get() : nullptr; };
  SaveManager::onSaveError = &GlobalController::ShowSaveError;
  Server::Time::TimeManager::hasInet = [] { return instance && instance->hasInet; };
  InetChecker::statusChanged = [](bool value) {
    if (instance) instance->hasInet = value;
  };
  DailyQuestData::questList = []() -> const DailyQuestList* { return instance ? instance->dailyQuest.get() : nullptr; };
  ServiceContext::routineHost = []() -> engine::Component* { return instance; };
  ServiceContext::hasInet = [] { return instance && instance->hasInet; };
  ServiceContext::inetChecker = []() -> InetChecker* { return instance ? instance->inet.get() : nullptr; };
  ServiceContext::resetAdTimer = [] {
    if (instance) instance->ResetAdTimer();
  };
  Matches::ResultsHandler::canShowAd = [] { return instance && instance->CanShowAd(); };
  // Every ad that starts counts for the daily quests.
  AdHooks::adStarted = [] {
    if (DailyQuestData* quests = DailyQuestData::Instance()) quests->AddStatistic(DailyStatName::watchAds, 1);
  };
  // The quests and achievements that the side panels list (they come with the online login).
  GameSettingsMenu::questCount = []() -> int {
    const DailyQuestList* list = instance ? instance->dailyQuest.get() : nullptr;
    return list ? static_cast<int>(list->questList.size()) : 0;
  };
  GameSettingsMenu::achievementCount = []() -> int {
    const AchievementListData* list = instance ? instance->achievements.get() : AchievementListData::instance;
    return list ? static_cast<int>(list->achievements.size()) : 0;
  };
  AnalyticsController::currentRank = []() -> int {
    const AchievementListData* list = instance ? instance->achievements.get() : AchievementListData::instance;
    return list ? list->GetRank() : 1;
  };
  // An ad closes the interface's input gate while it shows: the back key is held back. The event
  // system stays on, since the ad's own panel (with its close button) is on it; its backdrop takes
  // every touch, so nothing under the ad is pressed. A video asked offline opens the menu's
  // no-internet window when the scene has one.
  AdHooks::enableInput = [](bool on) { InputFilter::blocked = !on; };
  AdHooks::openNoInternet = [] {
    if (GameSettingsMenu* menu = GameSettingsMenu::Find()) menu->OpenNoInternet();
  };
  AnalyticsController::activeSceneBuildIndex = [] {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->buildIndex() : -1;
  };
  // The notch switch of the interface and its extra hide distance.
  GameSettingsMenu::notched = [] { return instance && instance->HasNotch(); };
  GameSettingsMenu::notchOffset = [] {
    return instance && instance->gameSettings ? instance->gameSettings->notchOffset : 0.0f;
  };
  Upgrades::UpgradesMenu::notched = [] { return instance && instance->HasNotch(); };
  // A gun knocked out of an opponent's hands counts in the statistics screen.
  GunPosition::onWeaponKnockedOut = [] {
    if (LocalStatsData* stats = LocalStatsData::Instance()) stats->AddLocalStat(LocalStat::koweapons);
  };
  Notifications::addNotification = [](NotificationType type, engine::DateTime time) {
    if (instance && instance->notifications) instance->notifications->AddNotification(type, time);
  };
  static QuestReminder questReminder;
  QuestHooks::reminder = &questReminder;
  static RewardReminder rewardReminder;
  RewardReminderHooks::reminders = &rewardReminder;
  GunPosition::onLocalGunTaken = [] {
    if (AchievementStats* stats = AchievementStats::instance) stats->IncrementLocalStat(StatName::takeGun, 1, true);
  };
  static DailyQuestReports dailyQuestReports;
  ProgressionLinks::dailyQuests = &dailyQuestReports;
  static AnalyticsReports analyticsReports;
  ProgressionLinks::analytics = &analyticsReports;
  ObjectPooler::onEffectEnabled = [](int activeEffects) {
    const GlobalController* global = instance;
    if (!global || !global->gameSettings || !global->screenshot) return;
    if (activeEffects == global->gameSettings->effectsForScreenshot1) global->screenshot->Take25Effects();
    if (activeEffects == global->gameSettings->effectsForScreenshot2) global->screenshot->Take30Effects();
  };
}

void GlobalController::Awake() {
  ConnectLowerLayers();
  if (!instance) {
    instance = this;
  } else if (instance != this) {
    // A second controller (a reloaded start scene) goes; the loads below still run and find every
    // record in place.
    engine::Object::Destroy(gameObject());
  }
  if (!gameSettings) gameSettings = LevelSettings::LoadAsset(gameSettingsAsset);
  LoadAllData();
  engine::Application::SetVSyncCount(1);
  engine::Application::SetTargetFrameRate(60);
  engine::Application::SetSleepTimeout(-1);
  LocalizationLoader::LoadLanguages();
}

void GlobalController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GlobalController::Update() {
  if (startAdTimer) adTimer += engine::Time::unscaledDeltaTime();
}

void GlobalController::LoadAllData() {
  LoadGamePrefs();
  LoadDailyQuestData();
  LoadUpgradesData();
  LoadLocalStats();
}

void GlobalController::LoadGamePrefs() {
  if (!PlayerGlobalSettings::Instance()) PlayerGlobalSettings::CreateInstance();
}

void GlobalController::LoadDailyQuestData() {
  if (!DailyQuestData::Find()) DailyQuestData::CreateInstance();
}

void GlobalController::LoadUpgradesData() {
  if (!Upgrades::UpgradesData::Instance()) Upgrades::UpgradesData::CreateInstance();
  Upgrades::UpgradesData::Instance()->SetBotUpgrades();
}

void GlobalController::LoadLocalStats() {
  if (!LocalStatsData::Instance()) LocalStatsData::CreateInstance();
}

void GlobalController::InitializeAds() { AdsModel::Instance(); }

bool GlobalController::ClearPersistentData() {
  const std::string root = engine::DataFolder::Path();
  std::error_code ec;
  if (root.empty() || !fs::is_directory(root, ec)) return true;

  // Files that could not be read were set aside for the player's sake; they outlive a wipe.
  std::vector<std::pair<std::string, std::string>> keep;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink(ec)) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(ec) || name.find(SaveManager::SetAsideSuffix) == std::string::npos) continue;
    if (auto bytes = engine::ReadWholeFile(it->path().string())) keep.emplace_back(it->path().string(), *bytes);
  }

  // Saves held for the files about to go are forgotten with them.
  SavePoints::DropHeld();
  std::string error;
  const bool wiped = engine::DataFolder::WipeContents(&error);
  if (!wiped) engine::Log::Error("The data folder was not cleared: " + error);
  for (const auto& [path, bytes] : keep) {
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string reason;
    if (!engine::AtomicFile::Write(path, bytes, &reason))
      engine::Log::Error("A set-aside file could not be kept: " + reason);
  }
  return wiped;
}

void GlobalController::CreateNewSaves() {
  PlayerGlobalSettings::DestroyInstance();
  PlayerGlobalSettings::CreateInstance();
  DailyQuestData::DestroyInstance();
  DailyQuestData::CreateInstance();
  if (auto* upgrades = Upgrades::UpgradesData::Instance()) upgrades->ClearData();
  if (auto* stats = LocalStatsData::Instance()) stats->Clear();
  LoadAllData();
  PlayerGlobalSettings::Instance()->Load();
  if (auto* upgrades = Upgrades::UpgradesData::Instance()) {
    upgrades->Load();
    // The load replaced the bot side with what was saved; the bot upgrade set goes back on top.
    upgrades->SetBotUpgrades();
  }
}

bool GlobalController::IsLocal(int id) const {
  if (Online::IsConnected()) return id == Online::Client()->LocalActorNumber();
  return id == 0;
}

}  // namespace Brawler

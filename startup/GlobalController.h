#pragma once

#include <memory>
#include <string>

#include "foundation/LevelSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "progression/AchievementListData.h"

namespace Brawler {

class DailyQuestList;
struct SaveFailure;
class InetChecker;
class NotificationWrapper;
class Screenshot;

/// The global controller: lives across scenes, loads the saved records at start-up, holds the tuning
/// asset, the save-error panel, the internet flag and the interstitial pacing timer.
class GlobalController : public engine::Component {
 public:
  static inline GlobalController* instance = nullptr;

  /// The tuning asset; read from `gameSettingsAsset` when the scene gives none.
  std::shared_ptr<LevelSettings> gameSettings;
  std::string gameSettingsAsset = LevelSettings::AssetPath;
  engine::Ref<DailyQuestList> dailyQuest;
  engine::Ref<AchievementListData> achievements;
  engine::Ref<Screenshot> screenshot;
  engine::Ref<engine::GameObject> saveError;
  bool iphoneXTest = false;
  engine::Ref<InetChecker> inet;
  engine::Ref<NotificationWrapper> notifications;
  bool hasInet = false;
  float adTimer = 200;
  float showAdTime = 90;
  bool startAdTimer = false;

  void LoadAllData();
  virtual void LoadGamePrefs();
  void LoadDailyQuestData();
  void LoadUpgradesData();
  void LoadLocalStats();
  void InitializeAds();
  /// Deletes every file and folder in the persistent data folder (stored preferences stay). Files set
  /// aside because they could not be read are kept. Refuses a folder that is not the game's.
  bool ClearPersistentData();
  /// New saves for a new player, after the folder was cleared.
  void CreateNewSaves();

  bool IsLocal(int id) const;
  bool CanShowAd() const { return adTimer >= showAdTime; }
  void ResetAdTimer() { adTimer = 0; }
  bool HasNotch() const { return iphoneXTest; }

  /// Whether the profile, the upgrades and the local statistics are kept as plain JSON files.
  static bool JsonSaves();
  /// Shows the save-error panel with the failure, when there is a global controller.
  static void ShowSaveError(const SaveFailure& failure);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Fills in what the savers, the records and the services below start-up ask of the running game
  /// (the tuning asset, the save-error panel, the internet flag, the quest list, the ad start-up's
  /// host, the effect screenshots). Awake does it; it is safe to repeat.
  static void ConnectLowerLayers();

  template <class V>
  void Fields(V& v) {
    v("gameSettingsAsset", gameSettingsAsset);
    v("dailyQuest", dailyQuest);
    v("achievements", achievements);
    v("screenshot", screenshot);
    v("saveError", saveError);
    v("iphoneXTest", iphoneXTest);
    v("inet", inet);
    v("notifications", notifications);
    v("adTimer", adTimer);
    v("showAdTime", showAdTime);
  }
};

}  // namespace Brawler

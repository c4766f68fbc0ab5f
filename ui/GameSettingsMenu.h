#pragma once
// The side panels of the menu and of a battle: the settings panel, the daily quests, achievements
// and statistics panels, the no-internet pop-up that closes by itself, and the slide of the side
// buttons that make room for them. The back key closes what is open; in a battle it pauses.
#include <functional>
#include <vector>

#include "match/IMatchSettingsMenu.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "progression/LocalStatsMenu.h"
#include "progression/ProgressionLinks.h"
#include "ui/GameSettings.h"

namespace Brawler {

class Menu;
class IUIPooler;

class GameSettingsMenu : public engine::Component, public ISideButtons, public Matches::IMatchSettingsMenu {
 public:
  engine::Ref<engine::AnimatedLayout> blocker;
  /// The side buttons: settings, three further side buttons, the hero store's back button.
  std::vector<engine::Ref<engine::AnimatedLayout>> buttonsToHide;
  float hideAnimTime = 0.25f;
  float widthOffset = 20.0f;
  engine::Ref<engine::AnimatedLayout> settingsBanner;
  engine::Ref<engine::AnimatedLayout> achievementsBanner;
  engine::Ref<engine::Button> achButton;
  engine::Ref<engine::AnimatedLayout> questsBaner;
  engine::Ref<engine::Button> questButton;
  engine::Ref<engine::Button> statsButton;
  engine::Ref<engine::AnimatedLayout> noInternetBanner;
  engine::Ref<engine::AnimatedLayout> noInternetInner;
  engine::Ref<engine::Button> closeNoInternet;
  float scaleAnimTime = 0.2f;
  engine::Ref<engine::AnimatedLayout> localStatsPanel;
  engine::Ref<LocalStatsMenu> localStats;     // the statistics panel's content
  engine::Ref<engine::GameObject> redButton;  // the achievements red dot
  engine::PrefabRef questPanel;               // the template of a quest row
  engine::Ref<engine::Transform> questPanelParent;
  engine::Ref<engine::GameObject> questRedButton;
  // The close buttons of the quests, achievements and statistics panels.
  engine::Ref<engine::Button> questsClose, achievementsClose, statsClose;
  engine::Ref<GameSettings> settings;
  engine::Ref<engine::Button> settingsClose;  // the settings panel's own close button
  engine::Ref<engine::Button> openButton;     // a battle's pause button (the menu's is the menu's own)

  float startButX = 0;
  float startSettingsY = 0;
  bool propsSet = false;
  bool notificatorQuest = false;
  bool notificatorAchievments = false;
  Menu* menu = nullptr;

  /// How many quests and achievements there are (they come with the online login); filled in above.
  static inline std::function<int()> questCount;
  static inline std::function<int()> achievementCount;
  /// The game is on a notched device (the interface's notch switch); filled in by start-up.
  static inline std::function<bool()> notched;
  static inline std::function<float()> notchOffset;

  template <class V>
  void Fields(V& v) {
    v("blocker", blocker);
    v("buttonsToHide", buttonsToHide);
    v("hideAnimTime", hideAnimTime);
    v("widthOffset", widthOffset);
    v("settingsBanner", settingsBanner);
    v("achievementsBanner", achievementsBanner);
    v("achButton", achButton);
    v("questsBaner", questsBaner);
    v("questButton", questButton);
    v("statsButton", statsButton);
    v("noInternetBanner", noInternetBanner);
    v("noInternetInner", noInternetInner);
    v("closeNoInternet", closeNoInternet);
    v("scaleAnimTime", scaleAnimTime);
    v("localStatsPanel", localStatsPanel);
    v("localStats", localStats);
    v("redButton", redButton);
    v("questPanel", questPanel);
    v("questPanelParent", questPanelParent);
    v("questRedButton", questRedButton);
    v("questsClose", questsClose);
    v("achievementsClose", achievementsClose);
    v("statsClose", statsClose);
    v("settings", settings);
    v("settingsClose", settingsClose);
    v("openButton", openButton);
  }

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;

  void SetButtonProps();
  float GetWidthOffset() const;
  void HideButtons() override;
  void ShowButtons() override;
  void OpenBanner(engine::AnimatedLayout* panel);
  void CloseBanner(engine::AnimatedLayout* panel, bool disableBanner);

  void OpenSettings();
  void OpenSettingsFromGame();
  void CloseSettings();
  void OpenQuests();
  void CloseQuests();
  void OpenAchievements();
  void CloseAchievements();
  void OpenLocalStats();
  void CloseLocalStats();
  void OpenNoInternet();
  void CloseNoInternet();
  void ClosePanels() override;
  bool HoldsBackKey() const override;
  /// The finished look of the side buttons, once both tutorials and the guided menu are over: the
  /// quests button takes the achievements button's colours, both with white as their disabled colour.
  /// Before that both keep their scene colours. Called at start and when the guided menu finishes.
  void SetButtons();
  /// The achievements red dot: shown while a reached tier waits to be claimed.
  void CheckRedButton();
  /// The quests red dot: shown while one of today's achieved quests has a claim open.
  void CheckRedQuestButton();
  /// One quest row per quest of the list that is among today's, in list order.
  void SetQuests();

  bool SettingsOpen() const;
  bool NoInternetOpen() const;
  /// Which panel is open: "settings", "quests", "achievements", "statistics", "noInternet" or "".
  const char* OpenPanel() const;

  static GameSettingsMenu* Find();

 private:
  /// The achievements list's row pool beside this controller, when there is one.
  IUIPooler* Pool() const;
  bool InMenu() const;
  bool InTutorial() const;
  bool InBattle() const;
};

}  // namespace Brawler

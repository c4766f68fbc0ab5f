#pragma once
// The menu's gate to online play. It logs in nowhere: a login is the local decision that the game may
// count itself online. At every menu start it logs in at once (loading the achievements and letting
// the energy catch up), then polls the network every `updateRate` seconds. It also owns the menu's
// online button, which stays off until 5 matches outside the tutorial are finished; its caption counts
// them ("3/5").
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Brawler {

class AchievementList;
class EnergyHandler;
class GameSettingsMenu;

class OnlineLogin : public engine::Component {
 public:
  static OnlineLogin* Find();
  static inline OnlineLogin* instance = nullptr;

  engine::Ref<engine::Button> mpButton;
  engine::Ref<engine::Text> mpText;
  engine::Ref<AchievementList> achievementList;
  engine::Ref<GameSettingsMenu> settingsMenu;
  float updateRate = 10;
  engine::Ref<EnergyHandler> energy;
  bool openedOnce = false;
  bool isLogedIn = false;
  int prevWinCount = 0;

  template <class V>
  void Fields(V& v) {
    v("mpButton", mpButton);
    v("mpText", mpText);
    v("achievementList", achievementList);
    v("settingsMenu", settingsMenu);
    v("updateRate", updateRate);
  }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SetMpButton(bool b);
  void SetMPText();
  void StartMethod();
  void Login();
  void OnLoginSuccess();
  void OnLoginFailure();

  static int MatchCount();
  static constexpr int MatchesToUnlock = 5;

 private:
  engine::Routine Poll();
};

}  // namespace Brawler

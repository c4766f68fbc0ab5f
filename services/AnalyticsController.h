#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Brawler {

/// The analytics front end: turns game facts into event texts. Of it, start-up uses the tutorial
/// funnel steps; the rest of the event vocabulary comes with the outside services.
class AnalyticsController : public engine::Component {
 public:
  /// The tutorial funnel, numbered 1 to 32.
  enum class TutorialSteps : int {
    Accept_GDPR = 1,
    Start_Tutorial_Level_01,
    Move,
    Jump,
    Fire,
    Start_Tutorial_Level_02,
    Grab_Weapon,
    Kill_WavyJoe,
    Kill_DeadSuit,
    Claim_Reward_Tutorial_Level_02,
    Lobby,
    Open_Daily_Reward,
    Claim_Daily_Reward,
    Open_Roulette,
    Claim_Roulette,
    Buy_KawaiiPrincess,
    Press_Start,
    Start_Tutorial_Level_03,
    Close_Tip_Disarm,
    Disarm,
    Start_Tutorial_Level_04,
    Teleport,
    Kill_C_3PP,
    Claim_Reward_Tutorial_Level_04,
    Open_UpgradeScreen,
    Open_Pistol_Upgrade,
    Upgrade_Pistol,
    Close_UpgradeScreen,
    Press_Home,
    SeconLobby,
    Open_Roulette_Energy,
    Claim_Roulette_Energy
  };
  static constexpr std::array<const char*, 32> TutorialStepNames = {
      "Accept_GDPR",
      "Start_Tutorial_Level_01",
      "Move",
      "Jump",
      "Fire",
      "Start_Tutorial_Level_02",
      "Grab_Weapon",
      "Kill_WavyJoe",
      "Kill_DeadSuit",
      "Claim_Reward_Tutorial_Level_02",
      "Lobby",
      "Open_Daily_Reward",
      "Claim_Daily_Reward",
      "Open_Roulette",
      "Claim_Roulette",
      "Buy_KawaiiPrincess",
      "Press_Start",
      "Start_Tutorial_Level_03",
      "Close_Tip_Disarm",
      "Disarm",
      "Start_Tutorial_Level_04",
      "Teleport",
      "Kill_C_3PP",
      "Claim_Reward_Tutorial_Level_04",
      "Open_UpgradeScreen",
      "Open_Pistol_Upgrade",
      "Upgrade_Pistol",
      "Close_UpgradeScreen",
      "Press_Home",
      "SeconLobby",
      "Open_Roulette_Energy",
      "Claim_Roulette_Energy"
  };

  /// Sends the design event "Tutorial:" + two-digit step number + "_" + the step's name.
  void LogTutorialSteps(TutorialSteps step);
  /// "Tutorial:01_Accept_GDPR" and the like.
  static std::string TutorialStepText(TutorialSteps step);

  /// The design events sent so far (until the analytics service takes them).
  const std::vector<std::string>& SentEvents() const { return sentEvents; }

 private:
  void SendDesignEvent(const std::string& text);
  std::vector<std::string> sentEvents;
};

}  // namespace Brawler

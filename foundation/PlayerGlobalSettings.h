#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/EncipheredRecord.h"
#include "foundation/HeroType.h"
#include "foundation/InputType.h"
#include "foundation/Languages.h"
#include "platform/core/DateTime.h"

namespace Brawler {

/// The saved fields of the player profile, in file order, with a new player's values.
struct PlayerGlobalSettingsData {
  int points = 500;
  int energy = 5;
  int souls = 0;
  engine::DateTime timeEnergy = engine::DateTime::MaxValue;
  std::optional<std::vector<int>> openedPacks;
  int controlsType = 0;
  bool sound = true;
  bool music = true;
  bool vibro = true;
  int tutorialsFinished = 0;
  int customMenu = 0;
  /// The highest values of the tutorial progress and the guided-menu step; a file's value outside is
  /// read as the nearest valid one.
  static constexpr int kTutorialsFinishedMax = 2;
  static constexpr int kCustomMenuMax = 5;
  bool noAds = false;
  int winCountForAds = 0;
  int winCountForAdsPvP = 0;
  bool gdpr = false;
  int EnteringInMenuCount = 0;
  engine::DateTime StarterPackStart = engine::DateTime::MinValue;
  bool isStarterShowed = false;
  bool isStarterPurchased = false;
  bool isMasterPurchased = false;
  engine::DateTime MasterPackStart = engine::DateTime::MinValue;
  bool isMasterShowed = false;
  engine::DateTime VIPPackStart = engine::DateTime::MinValue;
  engine::DateTime firstPlay = engine::DateTime::MinValue;
  bool firstPlayDateSaved = false;
  bool ShowMasterBannerFirstTimeOnGO = false;
  bool rateFirstTimeShowed = false;
  int winCountForStarterPack = 0;
  std::vector<std::string> easyLevelsPlays;
  std::vector<std::string> levelsPlays;
  HeroType randomBot = HeroType::Man;
  Languages language = Languages::none;
  bool firstOfferShown = false;
  engine::DateTime chestTime = engine::DateTime::MinValue;
  engine::DateTime questTime = engine::DateTime::MinValue;
  engine::DateTime rouletteTime = engine::DateTime::MinValue;
  bool premium = false;
  engine::DateTime premiumTime = engine::DateTime::MinValue;  // when premium ends

  template <class V>
  void Fields(V& v) {
    v("points", points);
    v("energy", energy);
    v("souls", souls);
    v("timeEnergy", timeEnergy);
    v("openedPacks", openedPacks);
    v("controlsType", controlsType);
    v("sound", sound);
    v("music", music);
    v("vibro", vibro);
    v("tutorialsFinished", tutorialsFinished);
    v("customMenu", customMenu);
    v("noAds", noAds);
    v("winCountForAds", winCountForAds);
    v("winCountForAdsPvP", winCountForAdsPvP);
    v("gdpr", gdpr);
    v("EnteringInMenuCount", EnteringInMenuCount);
    v("StarterPackStart", StarterPackStart);
    v("isStarterShowed", isStarterShowed);
    v("isStarterPurchased", isStarterPurchased);
    v("isMasterPurchased", isMasterPurchased);
    v("MasterPackStart", MasterPackStart);
    v("isMasterShowed", isMasterShowed);
    v("VIPPackStart", VIPPackStart);
    v("firstPlay", firstPlay);
    v("firstPlayDateSaved", firstPlayDateSaved);
    v("ShowMasterBannerFirstTimeOnGO", ShowMasterBannerFirstTimeOnGO);
    v("rateFirstTimeShowed", rateFirstTimeShowed);
    v("winCountForStarterPack", winCountForStarterPack);
    v("easyLevelsPlays", easyLevelsPlays);
    v("levelsPlays", levelsPlays);
    v("randomBot", randomBot);
    v("language", language);
    v("firstOfferShown", firstOfferShown);
    v("chestTime", chestTime);
    v("questTime", questTime);
    v("rouletteTime", rouletteTime);
    v("premium", premium);
    v("premiumTime", premiumTime);
  }
};

/// The player profile and options. Made only by the global controller at start-up; reached through
/// Instance(). Every change is followed by SaveToDefaultPath(). Loading moves a JSON-saves profile
/// into the enciphered file once, repairs a consent that was never stored and picks up the selected
/// hero; a profile that exists but cannot be read is reported as Unreadable, never as a new player.
class PlayerGlobalSettings : public EncipheredRecord<PlayerGlobalSettings, PlayerGlobalSettingsData> {
 public:
  static constexpr const char* DataObjectName = "PlayerGlobalSettings";
  static constexpr const char* FileName = "PlayerGlobalSettings";
  static constexpr const char* JsonFileName = "/settings.json";
  static constexpr EncipheredRecordTexts Texts{.savingEnciphered = "Saving encrypted player global settings",
                                               .savingJson = "Saving json game settings to ",
                                               .jsonLoaded = "Player Settings from json loaded",
                                               .encipheredLoaded = "Player Settings encrypted loaded"};

  /// The profile, or null when none was made; never makes one.
  static PlayerGlobalSettings* Instance() { return Find(); }

  // Run-time state of the current match or menu; never saved.
  std::vector<HeroType> deathmatchBots;
  std::map<int, int> matchData;
  int matchPoints = 0;
  std::string levelToLoad;
  int botLevel = 0;
  bool isFromPvp = false;
  std::vector<int> pvpPlayedLevels;
  HeroType currentData = HeroType::None;

  void LoadSelectedCharacter();
  /// Brings the tutorial progress and the guided-menu step into their ranges (logged when it must).
  void ClampProgress();
  HeroType GetCurrentType();

  // Properties.
  int Points() const { return points; }
  void SetPoints(int value) { points = value; }
  int Energy() const { return energy; }
  void SetEnergy(int value) { energy = value < 0 ? 0 : value; }
  int Souls() const { return souls; }
  void SetSouls(int value) { souls = value; }
  /// The energy timer; a least date-time becomes the current local time (and is saved).
  engine::DateTime TimeEnergy();
  void SetTimeEnergy(engine::DateTime value) { timeEnergy = value; }
  std::vector<int>& OpenedPacks();
  InputType ControlsType() const;
  void SetControlsType(InputType value) { controlsType = static_cast<int>(value); }
  bool Sound() const { return sound; }
  void SetSound(bool value) { sound = value; }
  bool Music() const { return music; }
  void SetMusic(bool value) { music = value; }
  bool Vibro() const { return vibro; }
  void SetVibro(bool value) { vibro = value; }
  int TutorialsFinished() const { return tutorialsFinished; }
  void SetTutorialsFinished(int value) { tutorialsFinished = value; }
  int CustomMenu() const { return customMenu; }
  void SetCustomMenu(int value) { customMenu = value; }
  bool NoAds() const { return noAds; }
  void SetNoAds(bool value) { noAds = value; }
  int WinCountForAds() const { return winCountForAds; }
  void SetWinCountForAds(int value) { winCountForAds = value; }
  int WinCountForAdsPvP() const { return winCountForAdsPvP; }
  void SetWinCountForAdsPvP(int value) { winCountForAdsPvP = value; }
  bool Premium() const { return premium; }
  void SetPremium(bool value) { premium = value; }
  engine::DateTime PremiumTime() const { return premiumTime; }
  void SetPremiumTime(engine::DateTime value) { premiumTime = value; }
  bool Gdpr() const { return gdpr; }
  void SetGdpr(bool value) { gdpr = value; }
  bool FirstPlayDateSaved() const { return firstPlayDateSaved; }
  void SetFirstPlayDateSaved(bool value) { firstPlayDateSaved = value; }
  engine::DateTime FirstPlay() const { return firstPlay; }
  void SetFirstPlay(engine::DateTime value) { firstPlay = value; }

 protected:
  void AfterLoad(const LoadResult& result) override;
};

}  // namespace Brawler

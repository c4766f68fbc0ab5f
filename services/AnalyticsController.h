/*
 * Declares the analytics front end together with the enums that describe game facts and the arrays
 * that hold their event texts. Where an enum has a name array, its value is the index into it, so
 * the two have to change together; the tutorial steps are shifted by one because they start at 1.
 * Callers report a fact through a public method, which passes it to a sender or straight to a
 * receiver found by one of the private lookups. Two static functions, set from outside, supply the
 * rank and the scene index, so this class needs no knowledge of where they come from.
 */
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/AnalyticsService.h"

namespace Brawler {

namespace AnalyticsModule {
// A forward declaration is enough here, since the header only uses a pointer to the class; its
// methods are called where the full type is included.
class FacebookController;
}
// Needed just for the pointer that Attribution() returns.
class AttributionController;

/// A finished real-money purchase as the store hands it over.
struct PurchasedProduct {
  // Names the product to both receivers of LogIAP.
  std::string definitionId;
  // In whole currency units, so 4.99 and not 499; LogIAP works out the hundredths itself and
  // treats a value that is not finite as 0.
  double localizedPrice = 0;
  // The currency of localizedPrice. LogIAP converts nothing, so the two must belong together.
  std::string isoCurrencyCode;
};

/// The analytics front end: turns game facts into the game's event texts and sends them to the
/// analytics service; forwards some facts to the social and attribution controllers.
class AnalyticsController : public engine::Component {
 public:
  // Resource item types.
  static constexpr const char* Roulette = "Roulette";
  // Goes with the day number as item id.
  static constexpr const char* Daily = "Daily";
  // Marks currency that came with a real-money purchase, with the purchase's id as item id.
  static constexpr const char* IAP = "IAP";
  static constexpr const char* League = "League";
  // Shared by league, free and PvP fights; the item id is what tells them apart.
  static constexpr const char* Fight = "Fight";
  static constexpr const char* Quest = "Quest";
  static constexpr const char* Achievement = "Achievement";
  // Goes with the name of an ad placement as item id.
  static constexpr const char* Ad = "Ad";
  // This type and the next two go with spent currency and the number of the upgraded item.
  static constexpr const char* Weapon = "Weapon";
  static constexpr const char* Shield = "Shield";
  static constexpr const char* Bonus = "Bonus";
  static constexpr const char* Character = "Character";
  // Serves twice in LogBuyEnergy: as the item type and as the start of the item id.
  static constexpr const char* Energy = "Energy";

  /// The tutorial funnel, numbered 1 to 32.
  enum class TutorialSteps : int {
    // The steps after this one count on without gaps. Putting a step in the middle would renumber
    // those behind it, and the number is part of the event text.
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
    // Step 32. The upper bound in TutorialStepText is the size of the name array, so a step added
    // after this one is sent without a name until the array grows too.
    Claim_Roulette_Energy
  };
  // Entry n - 1 belongs to step n, so entry 0 is step 1. The size is fixed: too many names fail to
  // compile, but too few would compile and leave null pointers at the end.
  static constexpr std::array<const char*, 32> TutorialStepNames = {"Accept_GDPR",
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
                                                                    "Claim_Roulette_Energy"};

  // How a hero was obtained; it forms the last part of LogGetCharacter's text.
  enum class CharacterSource : int { Coins, Souls, Roulette, Daily, League, AD, IAP, Share_FB, Share_Inst };
  // Read by the enum's number, League being 4. A source added without a name here would show up in
  // events as its number.
  static constexpr std::array<const char*, 9> CharacterSourceNames = {
      "Coins", "Souls", "Roulette", "Daily", "League", "AD", "IAP", "Share_FB", "Share_Inst"};
  // The stage of a fight, shared by the PvP, free and league texts.
  enum class Status : int { Start, Win, Loose };
  static constexpr std::array<const char*, 3> StatusNames = {"Start", "Win", "Loose"};
  // The answer given on the rate screen, sent by LogRateScreenButtonPress.
  enum class RateEnum : int { Yes, No, Cansel };
  static constexpr std::array<const char*, 3> RateEnumNames = {"Yes", "No", "Cansel"};
  // The kinds of item UpgradeAnItem reports. The currency spent on an upgrade has one method per
  // kind instead of this enum.
  enum class ItemType : int { Weapon, Shield, Bonus };
  static constexpr std::array<const char*, 3> ItemTypeNames = {"Weapon", "Shield", "Bonus"};
  // What happened to a daily quest; a reward taken with an ad has its own value, apart from the
  // plain one.
  enum class QuestsEnum : int { Get, Skip_AD, Complete, Get_Reward, Get_AD_Reward };
  static constexpr std::array<const char*, 5> QuestsEnumNames = {"Get", "Skip_AD", "Complete", "Get_Reward",
                                                                 "Get_AD_Reward"};
  // ON is 0 and OFF is 1, so a bool must not be cast to this type: true would come out as OFF.
  enum class GameSettingsButtonsState : int { ON, OFF };
  static constexpr std::array<const char*, 2> GameSettingsButtonsStateNames = {"ON", "OFF"};
  // The modes LogJoystickSwitch can report; Visible_Joystick is 1 and reads the second name.
  enum class ControlsState : int { Native, Visible_Joystick, Float_Joystic };
  static constexpr std::array<const char*, 3> ControlsStateNames = {"Native", "Visible_Joystick", "Float_Joystic"};
  // LogLobbyPress treats Daily_Quests, Achivements and Surprise specially; a new button needs only
  // a name unless its text should get an extra part.
  enum class Lobby_Button : int {
    Game_Settings,
    Daily_Quests,
    Achivements,
    Statistics,
    Surprise,
    No_Ads,
    Shop,
    Energy,
    Play,
    Free_Fight,
    PvP_Mode,
    Upgrade
  };
  // Follows the enum's order row by row: Surprise is 4 and Shop is 6.
  static constexpr std::array<const char*, 12> Lobby_ButtonNames = {
      "Game_Settings", "Daily_Quests", "Achivements", "Statistics", "Surprise", "No_Ads",
      "Shop",          "Energy",       "Play",        "Free_Fight", "PvP_Mode", "Upgrade"};
  // Matters only together with Lobby_Button::Surprise. None is sent like the other kinds, so
  // leaving the argument out there gives "Lobby_Press_Button:Surprise:None".
  enum class SurpriseType : int { None, StarterPack, MasterPack, Roulette, Daily };
  static constexpr std::array<const char*, 5> SurpriseTypeNames = {"None", "StarterPack", "MasterPack", "Roulette",
                                                                   "Daily"};
  // Its name goes with each resource event, and in LogCurrencyFromLeague it also decides the form
  // of the item id.
  enum class Currency : int { Coins, Souls };
  static constexpr std::array<const char*, 2> CurrencyNames = {"Coins", "Souls"};
  // The ad placement that earned currency; its name is sent in exactly this spelling as the item
  // id.
  enum class AdvertisementPlacementID : int { reward, video, rewardedVideo };
  static constexpr std::array<const char*, 3> AdvertisementPlacementIDNames = {"reward", "video", "rewardedVideo"};
  // Where in the game a purchase was made; LogIAP gives it to the attribution controller only.
  enum class PurchaseOrigin : int { IAP, OFFER, MINIBANK };
  static constexpr std::array<const char*, 3> PurchaseOriginNames = {"IAP", "OFFER", "MINIBANK"};
  /// The status handed on with a tutorial step (the session starter sends Undefined).
  enum class TutorialStatus : int { Undefined, Start, Complete };

  /// The ad network's name carried by every ad event, the same for both ad services.
  std::string adNetworkName = "SimulatedAds";
  /// The build text given to the analytics service.
  std::string appVersion = "1.0";

  /// The player's current rank (1 to 25) for the fight events; start-up fills it in from the
  /// achievement data. Without it the rank reads 1.
  static inline std::function<int()> currentRank;
  /// The build index of the active scene for the drop events; start-up fills it in. Without it
  /// the index reads -1.
  static inline std::function<int()> activeSceneBuildIndex;

  // This class queues nothing itself: events reported before consent are still handed to the
  // service, which holds them until Initialize.
  void Awake() override;
  /// Starts sending (with the events held so far) once the player has consented.
  engine::Routine InitializeOnConsent();

  // Design events with a fixed text.
  void IncrementPVPPlays();
  // The win and the loss also reach Facebook, while IncrementPVPPlays is a design event only.
  void IncrementPvpWins();
  void IncrementPvpLoses();
  void LobbyPressButtonStart_Character_Choosen();
  void LeaguemodePressButtonStart1();
  void StartLeagueFight1();
  void LogRateScreenViewed();
  void LogGSInfo();
  void LogGSNoAds();
  void LogLevelUp(int newLevel);

  // Watched ads and offered ad buttons.
  void Log_rv_Quest_Next();
  void Log_rv_Quest_More_reward();
  void Log_rv_Achivement_More_reward();
  void Log_rv_Roulette_2x_reward();
  void Log_rv_Daily_2x_reward();
  void Log_rv_Daily_Nextday_reward();
  void Log_rv_Energy();
  void Log_rv_Character_MonsterSlayer();
  void Log_rv_Character_EpicWoman();
  void Log_rv_Battle_End_2x_reward();
  void Log_int_Main_screen_from_settings();
  void Log_int_Main_screen_from_battle();
  void Log_int_Free_Battle_End();
  void Log_rv_TryCharacter_Aquaman();
  void Log_int_League_Before_reward();
  void Log_int_League_Win();
  void Log_rv_League_Checkpoint();
  void Log_ShowButton_rv_Quest_Next();
  void Log_ShowButton_rv_Quest_More_reward();
  void Log_ShowButton_rv_Achivement_More_reward();
  void Log_ShowButton_rv_Roulette_2x_reward();
  void Log_ShowButton_rv_Daily_2x_reward();
  void Log_ShowButton_rv_Daily_Nextday_reward();
  void Log_ShowButton_rv_Energy();
  void Log_ShowButton_rv_Character_MonsterSlayer();
  void Log_ShowButton_rv_Character_EpicWoman();
  void Log_ShowButton_rv_Battle_End_2x_reward();
  void Log_ShowButton_rv_TryCharacter_Aquaman();
  void Log_ShowButton_rv_League_Checkpoint();

  // Design events built from parts. Heroes are named by their hero type's name.
  void LogTutorialSteps(TutorialSteps step);
  // The id stands between two colons in the text, so a colon inside it would add a part to the
  // event.
  void LogGetCharacter(CharacterSource source, const std::string& characterID);
  void LogChooseCharacter(const std::string& characterID);
  void StoryCheckpoint(const std::string& lastLevel);
  // The rank is read during the call. When a win raises the rank, the order of reporting and
  // raising decides which rank the event carries.
  void LogPVPDesign(Status status);
  void LogPVEDesign(Status status);
  void LogLeagueDesign(Status status, int LevelNumber);
  void LogAchievementComplete(const std::string& id, int level);
  void LogAchievementGetReward(const std::string& id, int level);
  void LogAchievementGetAdReward(const std::string& id, int level);
  void LogRateScreenButtonPress(RateEnum rateEnum);
  void UpgradeAnItem(ItemType type, int itemID, int level);
  void LogQuests(QuestsEnum action, const std::string& questID);
  void LogOfferForced(const std::string& offerID);
  void LogOfferPressIcon(const std::string& offerID);
  void LogOfferBuy(const std::string& offerID);
  void LogOfferClose(const std::string& offerID);
  void LogMusicSwitch(GameSettingsButtonsState state);
  void LogSoundSwitch(GameSettingsButtonsState state);
  void LogVibrationSwitch(GameSettingsButtonsState state);
  void LogJoystickSwitch(ControlsState state);
  // The defaults suit buttons without an extra part: Play alone gives "Lobby_Press_Button:Play".
  // For Daily_Quests and Achivements the state should be passed, since the text otherwise ends in
  // OFF.
  void LogLobbyPress(Lobby_Button button, bool notificatorState = false, SurpriseType surprise = SurpriseType::None);

  // Resource events.
  void LogRouletteRewardCurrency(Currency currency, int amount, int RoulettePlaceID);
  void LogDailyRewardCurrency(Currency currency, int amount, int dayNumber);
  // Reports the currency received; the money paid for it is a separate event, sent by LogIAP.
  void LogIAPCurrency(Currency currency, int amount, const std::string& iap_id);
  /// Coins of a won story match carry the story league's name; souls of the ladder the level's
  /// index in the ladder, counted from 0.
  void LogCurrencyFromLeague(Currency currency, int amount, int LeagueLevelNumber);
  void LogCoinsFromFreeFight(int amount, const std::string& FreeFightLevelNumber);
  void LogCoinsFromPVPFight(int amount, const std::string& PVPFightLevelNumber);
  void LogCurrencyFromAchievment(Currency currency, int amount, const std::string& AchievementID);
  void LogCurrencyFromAd(Currency currency, int amount, AdvertisementPlacementID placementID);
  // This method and those down to LogBuyEnergy report currency spent; the resource methods above
  // report currency gained. The amount is a plain count in both cases.
  void LogUpgradeWeapon(Currency currency, int amount, int WeaponID);
  void LogUpgradeShield(Currency currency, int amount, int ShieldID);
  void LogUpgradeBonus(Currency currency, int amount, int BonusID);
  void LogBuyCharacter(Currency currency, int amount, const std::string& CharacterID);
  void LogBuyEnergy(Currency currency, int amount, int EnergyPackID);

  // The status is the engine's own type, not the Status enum of the fight texts, so a league fight
  // can be reported in both ways.
  void LogLeagueProgression(engine::AnalyticsProgressionStatus status, int levelNumber);
  void LogIAP(const PurchasedProduct& product, const std::string& itemType, PurchaseOrigin origin);
  // True reports a PvP drop, false a PvE drop.
  void LogDrop(bool isNetwork);

  // Ad events of the ad services.
  void LogAdErrorRewarded(const std::string& placement);
  void LogAdErrorInterstitial(const std::string& placement);
  void LogUserEarnedReward(const std::string& placement);
  void HandleInterstitialOpened(const std::string& placement);
  /// One ad event under the ad network's name (the ad services' timed show event goes here too).
  void SendAdEvent(engine::AnalyticsAdAction action, engine::AnalyticsAdType type, const std::string& placement,
                   std::optional<long long> durationMs = std::nullopt);
  /// A banner's ad event under the banner network's own name, with the slot's ad-unit id.
  void SendBannerEvent(engine::AnalyticsAdAction action, const std::string& network, const std::string& id);

  // Forwarded to the social and attribution controllers; no analytics event.
  void IncrementPveWins();
  void IncrementPveLoses();
  void IncrementDPRoulette();
  void IncrementDPBattle();
  void IncrementDPAchievements();
  void IncrementDPDailyQuests();
  void IncrementDailyReward();
  void IncrementCoins(int coins);
  void IncrementSouls(int souls);
  void LogTutorialStep(TutorialStatus status, int tutorialStep);
  void LogUpgradePurchase(const std::string& upgradeName, int coinsLeft, int soulsLeft, int currentTier);
  void LogGetAchievement(const std::string& id, int tier);
  void LogDailyQuestTaken();
  void LogShare();
  void LogRate(int rate);
  void LogPurchaseCharacter(const std::string& character);
  void StoryPlayPressed();
  void StoryFinished();
  void StoryRollback(int lastLevel);
  void StoryWin();
  void StoryLose();
  void StatsOpen();

  /// "Tutorial:01_Accept_GDPR" and the like.
  static std::string TutorialStepText(TutorialSteps step);
  /// A two-digit field: a leading "0" for 9 and less.
  static std::string TwoDigits(int number);

  /// The last design event texts sent (a short history, newest last).
  const std::vector<std::string>& SentEvents() const { return sentEvents; }

  // Hands each field to the visitor under a key and by reference, so a visitor can read the value
  // or replace it. A key has to stay the same for data stored under it to be found again. The
  // event history is left out.
  template <class V>
  void Fields(V& v) {
    v("adNetworkName", adNetworkName);
    v("appVersion", appVersion);
  }

 private:
  // Leaving the value out sends an empty optional, which is not the same as sending 0.
  void SendDesignEvent(const std::string& text, std::optional<double> value = std::nullopt);
  // The item type is one of the constants at the top of the class; the id separates gains or costs
  // of the same type.
  void SendResource(engine::AnalyticsResourceFlow flow, Currency currency, int amount, const char* itemType,
                    const std::string& itemId);
  // Static, like the two lookups below, because the result does not depend on this object. Each of
  // the three can be null and is tested before use.
  static AnalyticsModule::FacebookController* Facebook();
  static AttributionController* Attribution();
  static engine::AnalyticsService* Service();
  // Oldest first and at most 64 entries once SendDesignEvent has returned. It lives in memory only
  // and starts empty with each new controller.
  std::vector<std::string> sentEvents;
};

}  // namespace Brawler

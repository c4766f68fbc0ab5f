/*
 * Turns game facts into event texts and amounts and hands them to the analytics service, the
 * Facebook controller and the attribution controller. Design, resource and ad events go through
 * shared senders, which look the service up on each call and drop the event for it when there is
 * none. Awake configures the service and starts it at once or, through a coroutine, after consent.
 * Design events are also kept in a short in-memory history, whether or not a service took them.
 * Each receiver is checked separately, so a missing one does not stop the others.
 */
#include "services/AnalyticsController.h"

#include <cmath>

#include "foundation/SaveFile.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "services/AnalyticsModuleManager.h"
#include "services/AttributionController.h"
#include "services/FacebookController.h"
#include "services/ServiceContext.h"

namespace Brawler {

namespace {
// Looks up an enum value's text by its number, so the name array must keep the enum's order. A
// value outside the array gives its number as text: 7 with three names gives "7". A negative value
// becomes a huge index in the cast to size_t and ends the same way.
template <class Names, class E>
std::string NameOf(const Names& names, E value) {
  const auto index = static_cast<size_t>(value);
  return index < names.size() ? names[index] : std::to_string(static_cast<int>(value));
}

// Number of design event texts kept; the 65th pushes out the oldest.
constexpr size_t kHistory = 64;
}  // namespace

// Pads 0 to 9 only: 7 gives "07", 12 stays "12", and a negative number keeps its plain form.
std::string AnalyticsController::TwoDigits(int number) {
  std::string digits = std::to_string(number);
  if (number >= 0 && number <= 9) digits.insert(0, 1, '0');
  return digits;
}

// Steps count from 1 and the names from 0, hence the shift by one: Jump is 4, so it reads entry 3
// and gives "Tutorial:04_Jump". A number outside 1 to 32 gets neither name nor padding, so 40
// gives "Tutorial:40".
std::string AnalyticsController::TutorialStepText(TutorialSteps step) {
  const int number = static_cast<int>(step);
  // Tested before the subtraction and the cast, because step 0 would otherwise turn into a huge
  // index.
  if (number < 1 || number > static_cast<int>(TutorialStepNames.size())) return "Tutorial:" + std::to_string(number);
  return "Tutorial:" + TwoDigits(number) + "_" + TutorialStepNames[static_cast<size_t>(number - 1)];
}

// The result is not kept in a member, so each caller gets whatever service the context holds at
// that moment and has to check it for null.
engine::AnalyticsService* AnalyticsController::Service() { return ServiceContext::AnalyticsService(); }

// Hands out a plain pointer to an object the manager's smart pointer holds, so callers use it at
// once and do not store it. Null when there is no manager or the manager has no such controller.
AnalyticsModule::FacebookController* AnalyticsController::Facebook() {
  AnalyticsModuleManager* holder = AnalyticsModuleManager::instance();
  return holder ? holder->facebook.get() : nullptr;
}

// Follows the same rule as Facebook(): null without a manager or without the controller, and meant
// for immediate use.
AttributionController* AnalyticsController::Attribution() {
  AnalyticsModuleManager* holder = AnalyticsModuleManager::instance();
  return holder ? holder->attribution.get() : nullptr;
}

// The dimensions and the build are set before Initialize on both paths, so they are in place when
// the service starts. Without a service the method returns early, and no coroutine is left waiting
// for one that appears later.
void AnalyticsController::Awake() {
  engine::AnalyticsService* service = Service();
  if (!service) return;
  // Each call replaces the value before it: 20 and 25 are the ones in force.
  for (int rank = 1; rank <= 20; ++rank) service->SetCustomDimension01("PVPRank_" + TwoDigits(rank));
  for (int rank = 21; rank <= 25; ++rank) service->SetCustomDimension02("PVPRank_" + TwoDigits(rank));
  // Read here once, so appVersion has to hold its final value before Awake runs.
  service->SetBuild(appVersion);
  // Nothing is sent before the player consents: until then the events wait in memory.
  if (ServiceContext::ConsentGiven())
    service->Initialize();
  else
    StartCoroutine(InitializeOnConsent());
}

// Waits for consent, then starts the service. It is looked up again after the wait, since the one
// Awake saw may have been replaced or removed by then.
engine::Routine AnalyticsController::InitializeOnConsent() {
  co_await engine::Until([] { return ServiceContext::ConsentGiven(); });
  engine::Log::Info("AnalyticsController: consent given; the events are sent from now on");
  if (engine::AnalyticsService* service = Service()) service->Initialize();
}

// The one path for design events. The text enters the history first, so SentEvents shows it even
// when no service takes it. The optional value goes to the service but not into the history:
// LogLevelUp(5) leaves just "Level Up" there.
void AnalyticsController::SendDesignEvent(const std::string& text, std::optional<double> value) {
  sentEvents.push_back(text);
  // One text is added per call, so removing one is enough to get back to the limit. Erasing at the
  // front shifts the others, which costs little for so short a list and keeps the newest last.
  if (sentEvents.size() > kHistory) sentEvents.erase(sentEvents.begin());
  if (engine::AnalyticsService* service = Service()) service->NewDesignEvent(text, value);
}

// Passes the amount on unchanged for gains and costs alike; the flow argument says which it is, so
// callers do not negate a spent amount. Resource events do not enter the history.
void AnalyticsController::SendResource(engine::AnalyticsResourceFlow flow, Currency currency, int amount,
                                       const char* itemType, const std::string& itemId) {
  if (engine::AnalyticsService* service = Service())
    service->NewResourceEvent(flow, NameOf(CurrencyNames, currency), amount, itemType, itemId);
}

// Puts the shared network name on the event. Without a duration the service receives an empty
// optional, which keeps "not measured" apart from a duration of 0 ms.
void AnalyticsController::SendAdEvent(engine::AnalyticsAdAction action, engine::AnalyticsAdType type,
                                      const std::string& placement, std::optional<long long> durationMs) {
  if (engine::AnalyticsService* service = Service())
    service->NewAdEvent(action, type, adNetworkName, placement, durationMs);
}

// Takes the network from the caller instead of adNetworkName, fixes the type to banner and sends
// no duration.
void AnalyticsController::SendBannerEvent(engine::AnalyticsAdAction action, const std::string& network,
                                          const std::string& id) {
  if (engine::AnalyticsService* service = Service())
    service->NewAdEvent(action, engine::AnalyticsAdType::Banner, network, id, std::nullopt);
}

// --- Design events with a fixed text ---
void AnalyticsController::IncrementPVPPlays() { SendDesignEvent("Battles played PvP"); }
// Reports to two places: the analytics service by a design event, and Facebook with false, the
// flag for a win.
void AnalyticsController::IncrementPvpWins() {
  SendDesignEvent("Wins PvP (Battles)");
  if (auto* facebook = Facebook()) facebook->LogPvP(false);
}
// Here the flag is true, for a loss. Swapping the two flags would turn wins into losses for
// Facebook while the design events stayed right.
void AnalyticsController::IncrementPvpLoses() {
  SendDesignEvent("Loses PvP (Battles)");
  if (auto* facebook = Facebook()) facebook->LogPvP(true);
}
void AnalyticsController::LobbyPressButtonStart_Character_Choosen() {
  SendDesignEvent("Lobby_Press_Button:Start_character_choosen");
}
void AnalyticsController::LeaguemodePressButtonStart1() { SendDesignEvent("Leaguemode_Press_Button:Start:1"); }
// This text has no space after "Fight:", unlike the one LogLeagueDesign builds, so the two are
// different strings.
void AnalyticsController::StartLeagueFight1() { SendDesignEvent("Fight:Start:League:1"); }
void AnalyticsController::LogRateScreenViewed() { SendDesignEvent("Rate_Screen:Viewed"); }
void AnalyticsController::LogGSInfo() { SendDesignEvent("Game_Settings:Info"); }
void AnalyticsController::LogGSNoAds() { SendDesignEvent("Game_Settings:NO_Ads"); }
// The new level travels as the event's number and not in its text, so level-ups share one text
// whatever the level.
void AnalyticsController::LogLevelUp(int newLevel) { SendDesignEvent("Level Up", newLevel); }

// --- Watched ads and offered ad buttons ---
void AnalyticsController::Log_rv_Quest_Next() { SendDesignEvent("Ad:rv_Quest_Next"); }
void AnalyticsController::Log_rv_Quest_More_reward() { SendDesignEvent("Ad:rv_Quest_More_reward"); }
// The space after the colon is part of the text. The text is what identifies an event, so changing
// even one character in these methods sends a different event.
void AnalyticsController::Log_rv_Achivement_More_reward() { SendDesignEvent("Ad: rv_Achivement_More_reward"); }
void AnalyticsController::Log_rv_Roulette_2x_reward() { SendDesignEvent("Ad:rv_Roulette_2x_reward"); }
void AnalyticsController::Log_rv_Daily_2x_reward() { SendDesignEvent("Ad:rv_Daily_2x_reward"); }
void AnalyticsController::Log_rv_Daily_Nextday_reward() { SendDesignEvent("Ad:rv_Daily_Nextday_reward"); }
void AnalyticsController::Log_rv_Energy() { SendDesignEvent("Ad:rv_Energy"); }
void AnalyticsController::Log_rv_Character_MonsterSlayer() { SendDesignEvent("Ad:rv_Character_MonsterSlayer"); }
void AnalyticsController::Log_rv_Character_EpicWoman() { SendDesignEvent("Ad:rv_Character_EpicWoman"); }
void AnalyticsController::Log_rv_Battle_End_2x_reward() { SendDesignEvent("Ad:rv_Battle_End_2x_reward"); }
void AnalyticsController::Log_int_Main_screen_from_settings() { SendDesignEvent("Ad:int_Main_screen_from_settings"); }
void AnalyticsController::Log_int_Main_screen_from_battle() { SendDesignEvent("Ad:int_Main_screen_from_battle"); }
void AnalyticsController::Log_int_Free_Battle_End() { SendDesignEvent("Ad:int_Free_Battle_End"); }
void AnalyticsController::Log_rv_TryCharacter_Aquaman() { SendDesignEvent("Ad:rv_TryCharacter_Aquaman"); }
void AnalyticsController::Log_int_League_Before_reward() { SendDesignEvent("Ad:int_League_Before_reward"); }
void AnalyticsController::Log_int_League_Win() { SendDesignEvent("Ad:int_League_Win"); }
void AnalyticsController::Log_rv_League_Checkpoint() { SendDesignEvent("Ad:rv_League_Checkpoint"); }
// The ending is the same as in the matching "Ad:" text, so how often a button was shown can be set
// against how often its ad was reported: rv_Energy, for one, appears in both groups.
void AnalyticsController::Log_ShowButton_rv_Quest_Next() { SendDesignEvent("Ad_Show_Button:rv_Quest_Next"); }
void AnalyticsController::Log_ShowButton_rv_Quest_More_reward() {
  SendDesignEvent("Ad_Show_Button:rv_Quest_More_reward");
}
void AnalyticsController::Log_ShowButton_rv_Achivement_More_reward() {
  SendDesignEvent("Ad_Show_Button: rv_Achivement_More_reward");
}
void AnalyticsController::Log_ShowButton_rv_Roulette_2x_reward() {
  SendDesignEvent("Ad_Show_Button:rv_Roulette_2x_reward");
}
void AnalyticsController::Log_ShowButton_rv_Daily_2x_reward() { SendDesignEvent("Ad_Show_Button:rv_Daily_2x_reward"); }
void AnalyticsController::Log_ShowButton_rv_Daily_Nextday_reward() {
  SendDesignEvent("Ad_Show_Button:rv_Daily_Nextday_reward");
}
void AnalyticsController::Log_ShowButton_rv_Energy() { SendDesignEvent("Ad_Show_Button:rv_Energy"); }
void AnalyticsController::Log_ShowButton_rv_Character_MonsterSlayer() {
  SendDesignEvent("Ad_Show_Button:rv_Character_MonsterSlayer");
}
void AnalyticsController::Log_ShowButton_rv_Character_EpicWoman() {
  SendDesignEvent("Ad_Show_Button:rv_Character_EpicWoman");
}
void AnalyticsController::Log_ShowButton_rv_Battle_End_2x_reward() {
  SendDesignEvent("Ad_Show_Button:rv_Battle_End_2x_reward");
}
void AnalyticsController::Log_ShowButton_rv_TryCharacter_Aquaman() {
  SendDesignEvent("Ad_Show_Button:rv_TryCharacter_Aquaman");
}
void AnalyticsController::Log_ShowButton_rv_League_Checkpoint() {
  SendDesignEvent("Ad_Show_Button:rv_League_Checkpoint");
}

// --- Design events built from parts ---
void AnalyticsController::LogTutorialSteps(TutorialSteps step) { SendDesignEvent(TutorialStepText(step)); }

// The hero comes before the source: "Hero1" won on the roulette gives
// "Character:Get:Hero1:Roulette".
void AnalyticsController::LogGetCharacter(CharacterSource source, const std::string& characterID) {
  SendDesignEvent("Character:Get:" + characterID + ":" + NameOf(CharacterSourceNames, source));
}

void AnalyticsController::LogChooseCharacter(const std::string& characterID) {
  SendDesignEvent("Character:Choose:" + characterID);
}

// The same level text goes to the design event and to Facebook, each sent even if the other has no
// receiver.
void AnalyticsController::StoryCheckpoint(const std::string& lastLevel) {
  // One side of the first + has to be a std::string, because two string literals cannot be added.
  SendDesignEvent(std::string("Story_Checkpoint_button_pressed") + ":" + lastLevel);
  if (auto* facebook = Facebook()) facebook->StoryCheckpoint(lastLevel);
}

// The rank is padded to two digits, the form Awake uses for the dimensions: a win at rank 7 gives
// "Fight: Win:PVP:PVPRank_07".
void AnalyticsController::LogPVPDesign(Status status) {
  // Calling an empty std::function throws, so it is tested first; rank 1 stands in when start-up
  // has not set it.
  const int rank = currentRank ? currentRank() : 1;
  SendDesignEvent("Fight: " + NameOf(StatusNames, status) + ":PVP:PVPRank_" + TwoDigits(rank));
}

// A free fight carries no level or rank, so the status is the only part that varies.
void AnalyticsController::LogPVEDesign(Status status) {
  SendDesignEvent("Fight: " + NameOf(StatusNames, status) + ":Free");
}

// The level is written without padding, unlike the PvP rank: winning level 3 gives "Fight:
// Win:League:3".
void AnalyticsController::LogLeagueDesign(Status status, int LevelNumber) {
  SendDesignEvent("Fight: " + NameOf(StatusNames, status) + ":League:" + std::to_string(LevelNumber));
}

// An achievement "kills" at level 2 gives "Achievement: Complete:kills:Level:2". The two reward
// methods below build the same shape and differ only in the second part.
void AnalyticsController::LogAchievementComplete(const std::string& id, int level) {
  SendDesignEvent("Achievement: Complete:" + id + ":Level:" + std::to_string(level));
}

void AnalyticsController::LogAchievementGetReward(const std::string& id, int level) {
  SendDesignEvent("Achievement: GET_Reward:" + id + ":Level:" + std::to_string(level));
}

void AnalyticsController::LogAchievementGetAdReward(const std::string& id, int level) {
  SendDesignEvent("Achievement: Get_AD_Reward:" + id + ":Level:" + std::to_string(level));
}

void AnalyticsController::LogRateScreenButtonPress(RateEnum rateEnum) {
  SendDesignEvent("Rate_Screen: Button_Press:" + NameOf(RateEnumNames, rateEnum));
}

// Item 4 of type Weapon at level 2 gives "Upgrade:Weapon:4:2". This reports the upgrade itself;
// the currency spent on it is a separate resource event, sent by LogUpgradeWeapon and its
// siblings.
void AnalyticsController::UpgradeAnItem(ItemType type, int itemID, int level) {
  SendDesignEvent("Upgrade:" + NameOf(ItemTypeNames, type) + ":" + std::to_string(itemID) + ":" +
                  std::to_string(level));
}

// The action comes before the quest, so Skip_AD for "q3" gives "Daily_Quests:Skip_AD:q3".
void AnalyticsController::LogQuests(QuestsEnum action, const std::string& questID) {
  SendDesignEvent("Daily_Quests:" + NameOf(QuestsEnumNames, action) + ":" + questID);
}

// The third part says how the offer came into view: forced here, by a press on its icon in the
// next method.
void AnalyticsController::LogOfferForced(const std::string& offerID) {
  SendDesignEvent("Offer: Saw: Forced:" + offerID);
}
void AnalyticsController::LogOfferPressIcon(const std::string& offerID) {
  SendDesignEvent("Offer: Saw: Press_Icon:" + offerID);
}
void AnalyticsController::LogOfferBuy(const std::string& offerID) { SendDesignEvent("Offer: Buy:" + offerID); }
void AnalyticsController::LogOfferClose(const std::string& offerID) { SendDesignEvent("Offer: Close:" + offerID); }

// The music, sound and vibration switches share one state enum, so turning music off gives
// "Game_Settings:Music:OFF".
void AnalyticsController::LogMusicSwitch(GameSettingsButtonsState state) {
  SendDesignEvent("Game_Settings:Music:" + NameOf(GameSettingsButtonsStateNames, state));
}
void AnalyticsController::LogSoundSwitch(GameSettingsButtonsState state) {
  SendDesignEvent("Game_Settings:Sound:" + NameOf(GameSettingsButtonsStateNames, state));
}
void AnalyticsController::LogVibrationSwitch(GameSettingsButtonsState state) {
  SendDesignEvent("Game_Settings:Vibration:" + NameOf(GameSettingsButtonsStateNames, state));
}
// Uses its own enum because the controls have three modes instead of on and off.
void AnalyticsController::LogJoystickSwitch(ControlsState state) {
  SendDesignEvent("Game_Settings:Controls:" + NameOf(ControlsStateNames, state));
}

// Adds a last part for three buttons only. Daily_Quests and Achivements add the notification
// state, so Daily_Quests with true gives "Lobby_Press_Button:Daily_Quests:ON"; Surprise adds its
// kind, as in "Lobby_Press_Button:Surprise:Roulette". For the other buttons both extra arguments
// are ignored.
void AnalyticsController::LogLobbyPress(Lobby_Button button, bool notificatorState, SurpriseType surprise) {
  std::string text = "Lobby_Press_Button:" + NameOf(Lobby_ButtonNames, button);
  if (button == Lobby_Button::Daily_Quests || button == Lobby_Button::Achivements)
    text += std::string(":") + (notificatorState ? "ON" : "OFF");
  else if (button == Lobby_Button::Surprise)
    text += ":" + NameOf(SurpriseTypeNames, surprise);
  SendDesignEvent(text);
}

// --- Resource events ---
using Flow = engine::AnalyticsResourceFlow;

// The place on the roulette becomes the item id: 50 coins from place 3 go out as a source of 50
// "Coins" with type "Roulette" and id "3".
void AnalyticsController::LogRouletteRewardCurrency(Currency currency, int amount, int RoulettePlaceID) {
  SendResource(Flow::Source, currency, amount, Roulette, std::to_string(RoulettePlaceID));
}
// The day number is the item id, so gains can be split by day.
void AnalyticsController::LogDailyRewardCurrency(Currency currency, int amount, int dayNumber) {
  SendResource(Flow::Source, currency, amount, Daily, std::to_string(dayNumber));
}
void AnalyticsController::LogIAPCurrency(Currency currency, int amount, const std::string& iap_id) {
  SendResource(Flow::Source, currency, amount, IAP, iap_id);
}
// The currency decides the form of the item id: coins get a league name worked out from the save,
// any other currency gets the level number as text.
void AnalyticsController::LogCurrencyFromLeague(Currency currency, int amount, int LeagueLevelNumber) {
  std::string itemId;
  if (currency == Currency::Coins) {
    const SaveFile* save = SaveFile::Find();
    // Without a save file the story counts as not played, which leads to the first league's name.
    const size_t played = save ? save->storySaveSettings.lastPlayedStory.size() : 0;
    // Goes by the number of entries in lastPlayedStory: 9 gives "Banana League", 10 gives
    // "OnePunch League". LeagueLevelNumber plays no part for coins.
    itemId = played > 9 ? "OnePunch League" : "Banana League";
  } else {
    itemId = std::to_string(LeagueLevelNumber);
  }
  // League gains go out under the type Fight, like those of free and PvP fights.
  SendResource(Flow::Source, currency, amount, Fight, itemId);
}
void AnalyticsController::LogCoinsFromFreeFight(int amount, const std::string& FreeFightLevelNumber) {
  SendResource(Flow::Source, Currency::Coins, amount, Fight, FreeFightLevelNumber);
}
// Has the same type and currency as a free fight, so only the text the caller passes as the id can
// tell the two modes apart.
void AnalyticsController::LogCoinsFromPVPFight(int amount, const std::string& PVPFightLevelNumber) {
  SendResource(Flow::Source, Currency::Coins, amount, Fight, PVPFightLevelNumber);
}
void AnalyticsController::LogCurrencyFromAchievment(Currency currency, int amount, const std::string& AchievementID) {
  SendResource(Flow::Source, currency, amount, Achievement, AchievementID);
}
// The placement's name serves as the id; a value outside the name array would appear as its
// number.
void AnalyticsController::LogCurrencyFromAd(Currency currency, int amount, AdvertisementPlacementID placementID) {
  SendResource(Flow::Source, currency, amount, Ad, NameOf(AdvertisementPlacementIDNames, placementID));
}
// From here to LogBuyEnergy the flow is Sink: the player spends currency. For weapons, shields and
// bonuses the id is the item's number as text.
void AnalyticsController::LogUpgradeWeapon(Currency currency, int amount, int WeaponID) {
  SendResource(Flow::Sink, currency, amount, Weapon, std::to_string(WeaponID));
}
void AnalyticsController::LogUpgradeShield(Currency currency, int amount, int ShieldID) {
  SendResource(Flow::Sink, currency, amount, Shield, std::to_string(ShieldID));
}
void AnalyticsController::LogUpgradeBonus(Currency currency, int amount, int BonusID) {
  SendResource(Flow::Sink, currency, amount, Bonus, std::to_string(BonusID));
}
// Covers the cost of a hero; how the hero was obtained is a design event, sent by LogGetCharacter.
void AnalyticsController::LogBuyCharacter(Currency currency, int amount, const std::string& CharacterID) {
  SendResource(Flow::Sink, currency, amount, Character, CharacterID);
}
// The id repeats the type in front of the number, so pack 2 goes out with type "Energy" and id
// "Energy2".
void AnalyticsController::LogBuyEnergy(Currency currency, int amount, int EnergyPackID) {
  SendResource(Flow::Sink, currency, amount, Energy, std::string(Energy) + std::to_string(EnergyPackID));
}

// --- Progression, business and error events ---
void AnalyticsController::LogLeagueProgression(engine::AnalyticsProgressionStatus status, int levelNumber) {
  // Goes straight to the service, so it does not appear in SentEvents. The level is sent unpadded,
  // 7 as "7".
  if (engine::AnalyticsService* service = Service()) service->NewProgressionEvent(status, std::to_string(levelNumber));
}

// The analytics service gets the price in hundredths, attribution gets it in whole currency units.
// The item type goes to the first alone and the origin to the second alone.
void AnalyticsController::LogIAP(const PurchasedProduct& product, const std::string& itemType, PurchaseOrigin origin) {
  // A NaN or infinite price counts as 0, because rounding one to an integer has no defined result.
  const double price = std::isfinite(product.localizedPrice) ? product.localizedPrice : 0.0;
  // Rounds instead of cutting off: 19.99 * 100.0 comes out just below 1999 in a double, and a
  // plain cast would give 1998.
  const int amount = static_cast<int>(std::lround(price * 100.0));
  if (engine::AnalyticsService* service = Service())
    service->NewBusinessEvent(product.isoCurrencyCode, amount, itemType, product.definitionId, product.isoCurrencyCode);
  if (auto* attribution = Attribution())
    attribution->LogIAP(product.definitionId, price, product.isoCurrencyCode, NameOf(PurchaseOriginNames, origin));
}

// Without activeSceneBuildIndex the index is -1, so a network drop reads "Drop PvP Level: -1". The
// service gets mode and index in one message, Facebook gets them as two arguments.
void AnalyticsController::LogDrop(bool isNetwork) {
  const int index = activeSceneBuildIndex ? activeSceneBuildIndex() : -1;
  const std::string message = std::string(isNetwork ? "Drop PvP Level: " : "Drop PvE Level: ") + std::to_string(index);
  // A drop uses the error channel, and the Info severity marks it as a notice within that channel.
  if (engine::AnalyticsService* service = Service())
    service->NewErrorEvent(engine::AnalyticsErrorSeverity::Info, message);
  if (auto* facebook = Facebook()) facebook->LogDrop(isNetwork ? "PvP" : "PvE", index);
}

// --- Ad events ---
using Action = engine::AnalyticsAdAction;
using AdType = engine::AnalyticsAdType;

// The ad methods here fix the action and the type; SendAdEvent adds the network name, and the
// placement is passed on as given.
void AnalyticsController::LogAdErrorRewarded(const std::string& placement) {
  SendAdEvent(Action::FailedShow, AdType::RewardedVideo, placement);
}
void AnalyticsController::LogAdErrorInterstitial(const std::string& placement) {
  SendAdEvent(Action::FailedShow, AdType::Interstitial, placement);
}
void AnalyticsController::LogUserEarnedReward(const std::string& placement) {
  SendAdEvent(Action::RewardReceived, AdType::RewardedVideo, placement);
}
// No duration is given, so the event goes out with an empty one.
void AnalyticsController::HandleInterstitialOpened(const std::string& placement) {
  SendAdEvent(Action::Show, AdType::Interstitial, placement);
}

// --- Forwarded facts ---
void AnalyticsController::IncrementPveWins() {
  // As with PvP, false stands for a win and true for a loss, but here Facebook is the only
  // receiver.
  if (auto* facebook = Facebook()) facebook->LogPvE(false);
}
void AnalyticsController::IncrementPveLoses() {
  if (auto* facebook = Facebook()) facebook->LogPvE(true);
}
void AnalyticsController::IncrementDPRoulette() {
  // The four methods of this group differ only in the DoublePointsType they pass.
  if (auto* facebook = Facebook())
    facebook->LogDoublePoints(AnalyticsModule::FacebookController::DoublePointsType::Roulette);
}
void AnalyticsController::IncrementDPBattle() {
  if (auto* facebook = Facebook())
    facebook->LogDoublePoints(AnalyticsModule::FacebookController::DoublePointsType::Battle);
}
void AnalyticsController::IncrementDPAchievements() {
  if (auto* facebook = Facebook())
    facebook->LogDoublePoints(AnalyticsModule::FacebookController::DoublePointsType::Achievements);
}
void AnalyticsController::IncrementDPDailyQuests() {
  if (auto* facebook = Facebook())
    facebook->LogDoublePoints(AnalyticsModule::FacebookController::DoublePointsType::DailyQuests);
}
void AnalyticsController::IncrementDailyReward() {
  if (auto* facebook = Facebook()) facebook->LogDailyReward();
}
// The number goes out as credits spent, not as a gain or a new balance; IncrementSouls does the
// same under the name "Souls".
void AnalyticsController::IncrementCoins(int coins) {
  if (auto* facebook = Facebook()) facebook->LogSpentCreditsEvent("Coins", coins);
}
void AnalyticsController::IncrementSouls(int souls) {
  if (auto* facebook = Facebook()) facebook->LogSpentCreditsEvent("Souls", souls);
}
// The status parameter has no name because it is not passed on; both receivers get the step number
// alone.
void AnalyticsController::LogTutorialStep(TutorialStatus, int tutorialStep) {
  if (auto* attribution = Attribution()) attribution->LogTutorial(tutorialStep);
  if (auto* facebook = Facebook()) facebook->LogCompletedTutorialEvent(tutorialStep);
}
// The remaining balances and the tier are passed as given. Nothing is read from the save here, so
// the caller decides whether they are taken before or after the upgrade.
void AnalyticsController::LogUpgradePurchase(const std::string& upgradeName, int coinsLeft, int soulsLeft,
                                             int currentTier) {
  if (auto* facebook = Facebook()) facebook->LogUpgrade(upgradeName, coinsLeft, soulsLeft, currentTier);
}
void AnalyticsController::LogGetAchievement(const std::string& id, int tier) {
  if (auto* facebook = Facebook()) facebook->LogUnlockedAchievementEvent(id, tier);
}
void AnalyticsController::LogDailyQuestTaken() {
  if (auto* facebook = Facebook()) facebook->LogDailyQuestTaken();
}
void AnalyticsController::LogShare() {
  if (auto* facebook = Facebook()) facebook->LogShare();
}
void AnalyticsController::LogRate(int rate) {
  if (auto* facebook = Facebook()) facebook->LogRatedEvent(rate);
}
void AnalyticsController::LogPurchaseCharacter(const std::string& character) {
  if (auto* facebook = Facebook()) facebook->LogPurchaseCharacter(character);
}
void AnalyticsController::StoryPlayPressed() {
  if (auto* facebook = Facebook()) facebook->StoryPlayPressed();
}
void AnalyticsController::StoryFinished() {
  if (auto* facebook = Facebook()) facebook->StoryFinished();
}
// Takes the level as a number, while StoryCheckpoint takes it as text.
void AnalyticsController::StoryRollback(int lastLevel) {
  if (auto* facebook = Facebook()) facebook->StoryRollback(lastLevel);
}
void AnalyticsController::StoryWin() {
  if (auto* facebook = Facebook()) facebook->StoryWin();
}
void AnalyticsController::StoryLose() {
  if (auto* facebook = Facebook()) facebook->StoryLose();
}
void AnalyticsController::StatsOpen() {
  if (auto* facebook = Facebook()) facebook->StatsOpen();
}

}  // namespace Brawler

/*
 * Keeps a history of what the player has done and missed, and turns it into extra chance that the
 * roulette table adds to prize weights. Awake loads or creates the records, counts this start for
 * the premium goals and then publishes the manager through its links. After that, events and
 * resets change one field at a time and save the record at once, keeping the copy that the save
 * returns. The chance methods read the records and the clock but change nothing, so a new value
 * shows up at the next draw.
 */
#include "rewards/RouletteModManager.h"

#include "foundation/GameLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimeSpan.h"
#include "services/AdHooks.h"

namespace Brawler::Roulette {

namespace {

/// The record from its file, or a fresh one (made by `fresh`) written to it when there is none.
template <class T, class Load, class Save, class Fresh>
T Initialize(const std::string& path, Load load, Save save, Fresh fresh) {
  // A record already on disk wins over defaults. Otherwise the member gets what `save` returns,
  // not the fresh object itself, as after later saves.
  if (SaveAndLoad::FileExists(path)) return load();
  return save(fresh());
}

// Whole days only, as an int, so the callers' divisions drop an unfinished step.
int DaysSince(engine::DateTime stamp) {
  return DateAndTimeExtensions::WholeDaysBetween(stamp, RouletteModManager::currentDate());
}

}  // namespace

engine::DateTime RouletteModManager::currentDate() { return clock ? clock() : engine::DateTime::UtcNow(); }

void RouletteModManager::Awake() {
  // Tested before anything is loaded or linked, so a second copy leaves the first one's records
  // and hooks alone.
  if (Instance && Instance != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  CoinAssetInitialization();
  SoulAssetInitialization();
  SkinAssetInitialization();
  EnergyAssetInitialization();
  EliteGiftAssetInitialization();
  PremiumAccountAssetInitialization();
  DonationAssetInitialization();
  // Needs the premium record loaded above, since it reads and updates its counters.
  OnCheckPremium();
  ProgressionLinks::roulette = this;
  // The lambda captures nothing and looks up `Instance` when an ad ends, so it holds no pointer to
  // a destroyed manager.
  AdHooks::adFinished = [] {
    if (Instance) Instance->OnAdsShowed();
  };
  // Tells OnDestroy that the links were set and have to be taken down.
  hooked_ = true;
}

void RouletteModManager::OnDestroy() {
  // A duplicate leaves here, so its destruction does not cut the links of the manager that stays.
  if (Instance != this) return;
  Instance = nullptr;
  if (!hooked_) return;
  if (ProgressionLinks::roulette == this) ProgressionLinks::roulette = nullptr;
  AdHooks::adFinished = nullptr;
}

// --- start-up ---

void RouletteModManager::CoinAssetInitialization() {
  coinData = Initialize<CoinData>(PathsAndNames::CoinModPath(), SaveAndLoad::LoadCoinMod, SaveAndLoad::SaveCoinMod,
                                  [] { return CoinData{}; });
}

void RouletteModManager::SoulAssetInitialization() {
  soulsData = Initialize<SoulsData>(PathsAndNames::SoulModPath(), SaveAndLoad::LoadSoulMod, SaveAndLoad::SaveSoulMod,
                                    [] { return SoulsData{}; });
}

// The day bonuses of a new player count from the first start, not from the year 1.
void RouletteModManager::SkinAssetInitialization() {
  skinData = Initialize<SkinData>(PathsAndNames::SkinModPath(), SaveAndLoad::LoadSkinMod, SaveAndLoad::SaveSkinMod, [] {
    // With the present as the purchase date SkinChance starts at 0, and its first step comes after
    // 5 whole days.
    return SkinData{currentDate(), 0};
  });
}

void RouletteModManager::EnergyAssetInitialization() {
  energyData = Initialize<EnergyData>(PathsAndNames::EnergyModPath(), SaveAndLoad::LoadEnergyMod,
                                      SaveAndLoad::SaveEnergyMod, [] { return EnergyData{}; });
}

void RouletteModManager::EliteGiftAssetInitialization() {
  eliteGiftsData = Initialize<EliteGiftsData>(PathsAndNames::EliteGiftModPath(), SaveAndLoad::LoadEliteGiftsMod,
                                              SaveAndLoad::SaveEliteGiftsMod, [] {
                                                // EliteChance likewise starts at 0 and makes its
                                                // first step after 14 whole days.
                                                return EliteGiftsData{currentDate(), 0};
                                              });
}

void RouletteModManager::PremiumAccountAssetInitialization() {
  premiumAccountData =
      Initialize<PremiumAccountData>(PathsAndNames::PremiumAccountModPath(), SaveAndLoad::LoadPremiumMod,
                                     SaveAndLoad::SavePremiumMod, [] { return PremiumAccountData{}; });
}

void RouletteModManager::DonationAssetInitialization() {
  donationData = Initialize<DonationData>(PathsAndNames::DonationPath(), SaveAndLoad::LoadDonationAsset,
                                          SaveAndLoad::SaveDonationAsset, [] { return DonationData{}; });
}

void RouletteModManager::OnCheckPremium() {
  // One reading of the clock serves both blocks, so week and month are judged at the same moment.
  const engine::DateTime now = currentDate();
  PremiumAccountData& p = premiumAccountData;
  // The week's entries are counted only until the first one-day premium is won.
  if (p.WonOneDayTime <= 0) {
    const int d = DateAndTimeExtensions::WholeDaysBetween(p.firstDayOfGameWeek, now);
    // Day 0 is not counted, and a second start on the same day is skipped because `d` equals the
    // stored day number. Starts on days 1, 3, 3 and 4 add 3 entries, which is the number
    // PremiumChance asks for.
    if (d >= 1 && d <= 6 && d != p.lastDayNumberOfEnteringGameWeek &&
        DateAndTimeExtensions::IsDayContainsInThisWeek(now, p.firstDayOfGameWeek)) {
      ++p.timesPlayerEnteringTheGameInWeek;
      p.lastDayNumberOfEnteringGameWeek = d;
    }
    // `p` refers to the member, so the month block below works on the record this save returned.
    p = SaveAndLoad::SavePremiumMod(p);
  }
  if (p.WonThreeDayTime <= 0) {
    // The month has its own first day, last day number and counter, so a start may count for the
    // week, the month, both or neither.
    const int d = DateAndTimeExtensions::WholeDaysBetween(p.firstDayOfGameMonth, now);
    if (d != p.lastDayNumberOfEnteringGameMonth &&
        DateAndTimeExtensions::IsDayExistInGameMonth(now, p.firstDayOfGameMonth)) {
      ++p.timesPlayerEnteringTheGameInMonth;
      p.lastDayNumberOfEnteringGameMonth = d;
    }
    p = SaveAndLoad::SavePremiumMod(p);
  }
}

// --- inputs ---

void RouletteModManager::OnAdsShowed() {
  // One ad raises a separate counter in six records. They are separate so that
  // DecreaseShowedAdsChance can clear one group and leave the other five. The donation record
  // takes no part.
  ++coinData.ShowedAds;
  coinData = SaveAndLoad::SaveCoinMod(coinData);
  ++soulsData.ShowedAds;
  soulsData = SaveAndLoad::SaveSoulMod(soulsData);
  ++skinData.ShowedAds;
  skinData = SaveAndLoad::SaveSkinMod(skinData);
  ++energyData.ShowedAds;
  energyData = SaveAndLoad::SaveEnergyMod(energyData);
  ++eliteGiftsData.ShowedAds;
  eliteGiftsData = SaveAndLoad::SaveEliteGiftsMod(eliteGiftsData);
  ++premiumAccountData.ShowedAds;
  premiumAccountData = SaveAndLoad::SavePremiumMod(premiumAccountData);
}

// A bought hero restarts the same wait as a reset does: SkinChance falls to 0 for the next 5 days.
void RouletteModManager::OnPurchaseCharacter() { DecreaseSkin(); }

// An online match stamps the present, so EliteChance falls to 0 for the next 14 days.
void RouletteModManager::OnPlayWithPeople() { DecreaseElite(); }

// Only losses in a row count, as one call with false clears the streak. EnergyChance gives 10 for
// every full five: 4 losses give 0, 5 give 10 and 12 give 20.
void RouletteModManager::OnLooseCount(bool isLoose) {
  energyData.losesCount = isLoose ? energyData.losesCount + 1 : 0;
  energyData = SaveAndLoad::SaveEnergyMod(energyData);
}

// Starts the 14-day window that IsDonateActual tests; a new donation restarts it and does not add
// to it.
void RouletteModManager::OnDonate() {
  donationData.dateTimeOfLastDonation = currentDate();
  donationData = SaveAndLoad::SaveDonationAsset(donationData);
}

// --- bonuses ---

float RouletteModManager::EnergyChance() const { return 10.0f * static_cast<float>(energyData.losesCount / 5); }

// The integer division makes this a staircase: 4 days give 0, 5 give 2 and 12 give 4. It has no
// upper limit.
float RouletteModManager::SkinChance() const {
  return 2.0f * static_cast<float>(DaysSince(skinData.DateOfTheLastCharacterPurchase) / 5);
}

// Here a step takes 14 days: 13 days give 0, 14 give 4 and 30 give 8.
float RouletteModManager::EliteChance() const {
  return 4.0f * static_cast<float>(DaysSince(eliteGiftsData.LastOnlinePlayDate) / 14);
}

// The two goals do not add up: meeting one or both gives 80. Each goal stops counting once its own
// premium has been won.
float RouletteModManager::PremiumChance() const {
  const PremiumAccountData& p = premiumAccountData;
  if (p.timesPlayerEnteringTheGameInWeek >= 3 && p.WonOneDayTime <= 0) return 80;
  if (p.timesPlayerEnteringTheGameInMonth >= 8 && p.WonThreeDayTime <= 0) return 80;
  return 0;
}

// Each ad watched since the group's last reset is worth one point of weight. The table adds it to
// rare prizes only.
float RouletteModManager::AddShowedAdsChanceToRare(GroupType type) const {
  switch (type) {
    case GroupType::coins:
      return static_cast<float>(coinData.ShowedAds);
    case GroupType::skins:
      return static_cast<float>(skinData.ShowedAds);
    case GroupType::epickSkinsAndLevelPacks:
      return static_cast<float>(eliteGiftsData.ShowedAds);
    case GroupType::energy:
      return static_cast<float>(energyData.ShowedAds);
    case GroupType::premium:
      return static_cast<float>(premiumAccountData.ShowedAds);
    case GroupType::souls:
      return static_cast<float>(soulsData.ShowedAds);
  }
  // Reached only by a value outside the enum.
  return 0;
}

bool RouletteModManager::IsDonateActual() const {
  const engine::DateTime donation = donationData.dateTimeOfLastDonation;
  // The smallest date stands for no donation so far.
  if (donation.Ticks() == engine::DateTime::MinTicks) return false;
  const int64_t until = donation.Ticks() + 14 * engine::TimeSpan::TicksPerDay;
  // The end is included: a donation exactly 14 days old still counts, one tick more and it does
  // not.
  return until >= currentDate().Ticks();
}

// --- resets ---

void RouletteModManager::DecreaseShowedAdsChance(GroupType type) {
  // Clears one group's counter only, so ads keep working for rare prizes of the other groups.
  switch (type) {
    case GroupType::coins:
      coinData.ShowedAds = 0;
      coinData = SaveAndLoad::SaveCoinMod(coinData);
      break;
    case GroupType::skins:
      skinData.ShowedAds = 0;
      skinData = SaveAndLoad::SaveSkinMod(skinData);
      break;
    case GroupType::epickSkinsAndLevelPacks:
      eliteGiftsData.ShowedAds = 0;
      eliteGiftsData = SaveAndLoad::SaveEliteGiftsMod(eliteGiftsData);
      break;
    case GroupType::energy:
      energyData.ShowedAds = 0;
      energyData = SaveAndLoad::SaveEnergyMod(energyData);
      break;
    case GroupType::premium:
      premiumAccountData.ShowedAds = 0;
      premiumAccountData = SaveAndLoad::SavePremiumMod(premiumAccountData);
      break;
    case GroupType::souls:
      soulsData.ShowedAds = 0;
      soulsData = SaveAndLoad::SaveSoulMod(soulsData);
      break;
  }
}

// A win count above 0 switches off the weekly goal in PremiumChance and the week's counting in
// OnCheckPremium.
void RouletteModManager::DecreaseOnePremium() {
  ++premiumAccountData.WonOneDayTime;
  premiumAccountData = SaveAndLoad::SavePremiumMod(premiumAccountData);
}

// Does the same for the monthly goal and leaves the weekly one as it is.
void RouletteModManager::DecreaseThreePremium() {
  ++premiumAccountData.WonThreeDayTime;
  premiumAccountData = SaveAndLoad::SavePremiumMod(premiumAccountData);
}

// After this, five new losses in a row are needed before EnergyChance rises above 0.
void RouletteModManager::DecreaseEnergy() {
  energyData.losesCount = 0;
  energyData = SaveAndLoad::SaveEnergyMod(energyData);
}

// Shared with OnPlayWithPeople, so both restart the same 14-day steps.
void RouletteModManager::DecreaseElite() {
  eliteGiftsData.LastOnlinePlayDate = currentDate();
  eliteGiftsData = SaveAndLoad::SaveEliteGiftsMod(eliteGiftsData);
}

// Shared with OnPurchaseCharacter, so a reset and a purchase leave the record in the same state.
void RouletteModManager::DecreaseSkin() {
  skinData.DateOfTheLastCharacterPurchase = currentDate();
  skinData = SaveAndLoad::SaveSkinMod(skinData);
}

}  // namespace Brawler::Roulette

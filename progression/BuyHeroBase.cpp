/*
 * Takes payment for a locked hero and passes the hero on to the unlock event. The coin and souls
 * routes run the same sequence: find the card, stop for an owned hero, compare the balance, tell
 * the roulette, pay, log and unlock. The video route spends no balance: BuyHero unlocks on a count
 * already reached or shows a video, whose reward calls SaveOneAds to raise the saved count.
 * Construct has to come first, because without settings no card is found and these three routes
 * end without doing anything.
 */
#include "progression/BuyHeroBase.h"

#include "foundation/AudioManager.h"
#include "foundation/EnumNames.h"
#include "foundation/HeroStoreData.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "progression/AchievementStats.h"
#include "progression/CoinsHandler.h"
#include "progression/ProgressionLinks.h"
#include "progression/SoulsHandler.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler {

namespace {
using Analytics = AnalyticsController;

void LogGetCharacter(Analytics::CharacterSource source, HeroType hero) {
  if (Analytics* a = AnalyticsModuleManager::Analytics()) a->LogGetCharacter(source, EnumName(hero));
}
void LogBuyCharacter(Analytics::Currency currency, int price, HeroType hero) {
  if (Analytics* a = AnalyticsModuleManager::Analytics()) a->LogBuyCharacter(currency, price, EnumName(hero));
}
void RouletteOnPurchase() {
  if (ProgressionLinks::roulette) ProgressionLinks::roulette->OnPurchaseCharacter();
}
}  // namespace

// The receivers are optional and tested separately, so the daily statistic is counted even with no
// analytics or achievements. The pop-up call follows the increment, so that an achievement reached
// through this hero can be among the new ones.
void AddSkinBoughtStat(HeroType hero) {
  if (Analytics* a = AnalyticsModuleManager::Analytics()) a->LogPurchaseCharacter(EnumName(hero));
  ProgressionLinks::AddDailyStatistic(ProgressionDailyStat::buyChar, 1);
  if (AchievementStats* stats = AchievementStats::instance) {
    stats->IncrementLocalStat(StatName::skinsBought, 1, true);
    stats->ShowNewAchievements();
  }
}

// Both pointers are kept without ownership, so the settings and the invoker must outlive this
// object.
void BuyHeroBase::Construct(const Settings* settingsIn, IHeroUnlockEventInvoker* invoker) {
  settings = settingsIn;
  heroUnlockEventInvoker = invoker;
}

const HeroCard* BuyHeroBase::Card(HeroType hero) const {
  return settings ? settings->heroStoreData.Find(hero) : nullptr;
}

// False can also mean that there is no save, so a route that needs the save tests it itself, as
// BuyHeroAds does.
bool BuyHeroBase::Owned(HeroType hero) {
  const SaveFile* save = SaveFile::Instance();
  return save && save->heroSaveSettings.IsUnlocked(hero);
}

void BuyHeroBase::UnlockMethod(HeroType hero) {
  if (heroUnlockEventInvoker) heroUnlockEventInvoker->OnUnlockHeroInvoke(hero);
  AddSkinBoughtStat(hero);
}

void BuyHeroCoins::BuyHero(HeroType hero) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (profile && profile->customMenu <= 4)
    if (Analytics* a = AnalyticsModuleManager::Analytics())
      a->LogTutorialStep(Analytics::TutorialStatus::Undefined, 14);
  const HeroCard* card = Card(hero);
  // A hero that is owned already, or has no card, costs nothing and changes nothing.
  if (!card || !profile || Owned(hero)) return;
  const int price = card->_priceCoins();
  // AddCoinsAnimation refuses an overspend too but returns nothing, so the balance is tested here
  // to keep the logs and the unlock from following a refused payment. An exact balance is enough:
  // 500 points pay a price of 500 and leave 0.
  if (profile->points < price) {
    if (AudioManager* audio = AudioManager::instance) audio->NoCoins();
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
    return;
  }
  RouletteOnPurchase();
  CoinsHandler* coins = engine::FindObjectOfType<CoinsHandler>();
  if (coins)
    coins->AddCoinsAnimation(-price, true, true);
  else {
    // With no counter in the scene the profile is charged and saved directly, so the hero is still
    // paid for.
    profile->points -= price;
    profile->SaveToDefaultPath();
  }
  LogBuyCharacter(Analytics::Currency::Coins, price, hero);
  LogGetCharacter(Analytics::CharacterSource::Coins, hero);
  UnlockMethod(hero);
  if (coins) coins->SetCoinsText();
}

void BuyHeroSouls::BuyHero(HeroType hero) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const HeroCard* card = Card(hero);
  if (!card || !profile || Owned(hero)) return;
  const int price = card->_priceSouls();
  if (profile->souls < price) {
    if (AudioManager* audio = AudioManager::instance) audio->NoSouls();
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
    return;
  }
  RouletteOnPurchase();
  SoulsHandler* souls = engine::FindObjectOfType<SoulsHandler>();
  if (souls)
    souls->AddSoulsAnimation(-price, true);
  else {
    profile->souls -= price;
    profile->SaveToDefaultPath();
  }
  LogBuyCharacter(Analytics::Currency::Souls, price, hero);
  LogGetCharacter(Analytics::CharacterSource::Souls, hero);
  UnlockMethod(hero);
  if (souls) souls->SetSoulsText();
}

void BuyHeroAds::BuyHero(HeroType hero) {
  const HeroCard* card = Card(hero);
  SaveFile* save = SaveFile::Instance();
  if (!card || !save || Owned(hero)) return;
  const int price = card->priceAds;
  auto& keys = save->heroSaveSettings.keysAdsWathced;
  // The count test comes first because indexing the map would insert an entry for a hero with no
  // videos yet.
  const int watched = keys.count(hero) ? keys[hero] : 0;
  // A card without a video price is not a video card: it never unlocks for nothing.
  if (price > 0 && watched >= price) {
    UnlockMethod(hero);
    return;
  }
  if (price <= 0) {
    engine::Log::Warning("BuyHeroAds: " + EnumName(hero) + " has no video price; nothing to watch");
    return;
  }
  const RewardedPlacement placement = hero == HeroType::Witcher ? RewardedPlacement::rv_character_monsterslayer
                                                                : RewardedPlacement::rv_character_epicwoman;
  // The callback uses this object, which therefore has to stay alive until the reward has been
  // given.
  AdsModel::Instance()->ShowVideoForReward([this, hero] { SaveOneAds(hero); }, placement);
}

void BuyHeroAds::SaveOneAds(HeroType hero) {
  const HeroCard* card = Card(hero);
  SaveFile* save = SaveFile::Instance();
  if (!card || !save) return;
  auto& keys = save->heroSaveSettings.keysAdsWathced;
  const int count = keys.count(hero) ? keys[hero] + 1 : 1;
  keys[hero] = count;
  // Saved before the view and the unlock are touched, so the new count is stored first.
  save->Save();
  if (viewSetuper) viewSetuper->SetupButtonView(*card);
  // Equality, not "at least", raises the event once: with a price of 3, counts 1 and 2 are just
  // saved, 3 unlocks, and a fourth video would not unlock again.
  if (card->priceAds > 0 && count == card->priceAds) {
    if (heroUnlockEventInvoker) heroUnlockEventInvoker->OnUnlockHeroInvoke(hero);
    if (Analytics* a = AnalyticsModuleManager::Analytics()) {
      if (hero == HeroType::WonderWoman)
        a->Log_rv_Character_EpicWoman();
      else if (hero == HeroType::Witcher)
        a->Log_rv_Character_MonsterSlayer();
    }
    LogGetCharacter(Analytics::CharacterSource::AD, hero);
  }
}

}  // namespace Brawler

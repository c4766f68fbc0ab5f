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

namespace Brawler {

HeroPurchaseLinks& HeroPurchaseLinks::Get() {
  static HeroPurchaseLinks links;
  return links;
}

void BuyHeroBase::Construct(const Settings* settingsIn, IHeroUnlockEventInvoker* invoker) {
  settings = settingsIn;
  heroUnlockEventInvoker = invoker;
}

const HeroCard* BuyHeroBase::Card(HeroType hero) const {
  return settings ? settings->heroStoreData.Find(hero) : nullptr;
}

bool BuyHeroBase::Owned(HeroType hero) {
  const SaveFile* save = SaveFile::Instance();
  return save && save->heroSaveSettings.IsUnlocked(hero);
}

void BuyHeroBase::UnlockMethod(HeroType hero) {
  if (heroUnlockEventInvoker) heroUnlockEventInvoker->OnUnlockHeroInvoke(hero);
  AddSkinBoughtStat(hero);
}

void BuyHeroBase::AddSkinBoughtStat(HeroType hero) {
  HeroPurchaseLinks& links = HeroPurchaseLinks::Get();
  if (links.logPurchaseCharacter) links.logPurchaseCharacter(EnumName(hero));
  if (links.dailyBuyChar) links.dailyBuyChar();
  if (AchievementStats* stats = AchievementStats::instance) {
    stats->IncrementLocalStat(StatName::skinsBought, 1, true);
    stats->ShowNewAchievements();
  }
}

void BuyHeroCoins::BuyHero(HeroType hero) {
  HeroPurchaseLinks& links = HeroPurchaseLinks::Get();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (profile && profile->customMenu <= 4 && links.logTutorialStep) links.logTutorialStep(14);
  const HeroCard* card = Card(hero);
  // A hero that is owned already, or has no card, costs nothing and changes nothing.
  if (!card || !profile || Owned(hero)) return;
  const int price = card->_priceCoins();
  if (profile->points < price) {
    if (AudioManager* audio = AudioManager::instance) audio->NoCoins();
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
    return;
  }
  if (links.rouletteOnPurchase) links.rouletteOnPurchase();
  CoinsHandler* coins = engine::FindObjectOfType<CoinsHandler>();
  if (coins) coins->AddCoinsAnimation(-price, true, true);
  else {
    profile->points -= price;
    profile->SaveToDefaultPath();
  }
  if (links.logBuyCharacter) links.logBuyCharacter(false, price, EnumName(hero));
  if (links.logGetCharacter) links.logGetCharacter("Coins", EnumName(hero));
  UnlockMethod(hero);
  if (coins) coins->SetCoinsText();
}

void BuyHeroSouls::BuyHero(HeroType hero) {
  HeroPurchaseLinks& links = HeroPurchaseLinks::Get();
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  const HeroCard* card = Card(hero);
  if (!card || !profile || Owned(hero)) return;
  const int price = card->_priceSouls();
  if (profile->souls < price) {
    if (AudioManager* audio = AudioManager::instance) audio->NoSouls();
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
    return;
  }
  if (links.rouletteOnPurchase) links.rouletteOnPurchase();
  SoulsHandler* souls = engine::FindObjectOfType<SoulsHandler>();
  if (souls) souls->AddSoulsAnimation(-price, true);
  else {
    profile->souls -= price;
    profile->SaveToDefaultPath();
  }
  if (links.logBuyCharacter) links.logBuyCharacter(true, price, EnumName(hero));
  if (links.logGetCharacter) links.logGetCharacter("Souls", EnumName(hero));
  UnlockMethod(hero);
  if (souls) souls->SetSoulsText();
}

void BuyHeroAds::BuyHero(HeroType hero) {
  const HeroCard* card = Card(hero);
  SaveFile* save = SaveFile::Instance();
  if (!card || !save || Owned(hero)) return;
  const int price = card->priceAds;
  auto& keys = save->heroSaveSettings.keysAdsWathced;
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
  HeroPurchaseLinks& links = HeroPurchaseLinks::Get();
  if (!links.showVideoForReward) return;
  const std::string placement = hero == HeroType::Witcher ? "rv_character_monsterslayer" : "rv_character_epicwoman";
  links.showVideoForReward(placement, [this, hero] { SaveOneAds(hero); });
}

void BuyHeroAds::SaveOneAds(HeroType hero) {
  const HeroCard* card = Card(hero);
  SaveFile* save = SaveFile::Instance();
  if (!card || !save) return;
  auto& keys = save->heroSaveSettings.keysAdsWathced;
  const int count = keys.count(hero) ? keys[hero] + 1 : 1;
  keys[hero] = count;
  save->Save();
  if (viewSetuper) viewSetuper->SetupButtonView(*card);
  if (card->priceAds > 0 && count == card->priceAds) {
    if (heroUnlockEventInvoker) heroUnlockEventInvoker->OnUnlockHeroInvoke(hero);
    HeroPurchaseLinks& links = HeroPurchaseLinks::Get();
    if (links.logGetCharacter) links.logGetCharacter("AD", EnumName(hero));
  }
}

}  // namespace Brawler

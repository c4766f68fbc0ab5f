#pragma once

#include <array>
#include <string>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/HeroType.h"
#include "foundation/LocalizationString.h"

namespace Brawler {

/// Chooses the win and lose animations of the end screens.
enum class HeroGenderType : int { male, female };
/// Epic cards get their own plate in the store; the roulette draws the two apart.
enum class HeroRareType : int { normal, epic };

/// How a card is unlocked.
enum class HeroBuyingType : int {
  Coins,
  Souls,
  CoinsAndSouls,
  SoulsAndRoulette,
  Ads,
  Instagramm,
  Facebook,
  PremiumSubscription,
  DailyGifts,
  Roulette,
  StoryMode1
};

/// One hero card of the roster (designer data).
struct HeroCard {
  std::string name;  // the hero's enumeration name (SetName)
  HeroType hero = HeroType::None;
  HeroGenderType gender = HeroGenderType::male;
  HeroRareType rareType = HeroRareType::normal;
  std::string storePrefab;  // the model shown in the store
  std::string Name;         // a label nothing reads
  LocalizationString locName{};
  HeroBuyingType buyingType = HeroBuyingType::Coins;
  int priceCoins = 0;          // a Coins card
  int PriceCoins = 0;          // a CoinsAndSouls card
  int priceSouls = 0;          // a Souls card
  int PriceSouls = 0;          // a CoinsAndSouls card
  int PriceSoulsRoulette = 0;  // a SoulsAndRoulette card; saved as "_PriceSouls"
  int priceAds = 0;            // rewarded videos of an Ads card
  std::string OpenCardSprite, CloseCardSprite, storyMode1SelectedSprite;  // sprite asset paths

  /// The localized display name.
  std::string GetName() const;
  void SetName() { name = EnumName(hero); }
  /// The coin price of the card's buying type; 0 when coins do not buy it.
  int _priceCoins() const;
  /// The souls price of the card's buying type; 0 when souls do not buy it.
  int _priceSouls() const;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("hero", hero);
    v("gender", gender);
    v("rareType", rareType);
    v("storePrefab", storePrefab);
    v("Name", Name);
    v("locName", locName);
    v("buyingType", buyingType);
    v("priceCoins", priceCoins);
    v("PriceCoins", PriceCoins);
    v("priceSouls", priceSouls);
    v("PriceSouls", PriceSouls);
    v("_PriceSouls", PriceSoulsRoulette);
    v("priceAds", priceAds);
    v("OpenCardSprite", OpenCardSprite);
    v("CloseCardSprite", CloseCardSprite);
    v("storyMode1SelectedSprite", storyMode1SelectedSprite);
  }
};

/// The hero store's cards, in carousel order: one for every hero but `None`.
struct HeroStoreData {
  static constexpr const char* AssetPath = "Settings/HeroStoreData.json";

  std::vector<HeroCard> heroes;

  /// The first card of the hero, or null.
  const HeroCard* Find(HeroType hero) const;
  /// Where the cards fail to hold one card for every hero: a hero without a card, a second card, a
  /// card of no hero or of an unknown one; one line each.
  std::vector<std::string> CheckCards() const;

  template <class V>
  void Fields(V& v) {
    v("heroes", heroes);
  }
};

}  // namespace Brawler

template <>
struct Brawler::EnumNames<Brawler::HeroBuyingType> {
  static constexpr std::array<const char*, 11> names = {
      "Coins",      "Souls",      "CoinsAndSouls", "SoulsAndRoulette",
      "Ads",        "Instagramm", "Facebook",      "PremiumSubscription",
      "DailyGifts", "Roulette",   "StoryMode1"};
};

/*
 * Looks up hero cards, picks the price that fits a card's buying type and checks the roster for
 * gaps and repeats.
 */
#include "foundation/HeroStoreData.h"

#include "foundation/LocalizationLoader.h"

namespace Brawler {

std::string HeroCard::GetName() const { return LocalizationLoader::GetString(locName); }

// The fields differ only in case: priceCoins serves Coins and PriceCoins serves CoinsAndSouls, so
// a Coins card with 100 and 40 in them costs 100.
int HeroCard::_priceCoins() const {
  if (buyingType == HeroBuyingType::Coins) return priceCoins;
  if (buyingType == HeroBuyingType::CoinsAndSouls) return PriceCoins;
  return 0;
}

int HeroCard::_priceSouls() const {
  if (buyingType == HeroBuyingType::Souls) return priceSouls;
  if (buyingType == HeroBuyingType::CoinsAndSouls) return PriceSouls;
  if (buyingType == HeroBuyingType::SoulsAndRoulette) return PriceSoulsRoulette;
  return 0;
}

const HeroCard* HeroStoreData::Find(HeroType hero) const {
  for (const HeroCard& card : heroes)
    if (card.hero == hero) return &card;
  return nullptr;
}

std::vector<std::string> HeroStoreData::CheckCards() const {
  std::vector<std::string> problems;
  std::vector<int> count(EnumCount<HeroType>(), 0);
  for (const HeroCard& card : heroes) {
    const auto index = static_cast<long long>(card.hero);
    // None is caught first, as its index 0 would pass the range test. Comparing with exactly 2
    // reports a repeated hero once, even with three cards.
    if (card.hero == HeroType::None)
      problems.push_back("a card is of no hero");
    else if (index < 0 || index >= static_cast<long long>(count.size()))
      problems.push_back("a card is of the unknown hero " + std::to_string(index));
    else if (++count[static_cast<size_t>(index)] == 2)
      problems.push_back("the hero " + EnumName(card.hero) + " has a second card");
  }
  // Index 0 is None, which needs no card.
  for (size_t i = 1; i < count.size(); ++i)
    if (count[i] == 0) problems.push_back("the hero " + EnumName(static_cast<HeroType>(i)) + " has no card");
  return problems;
}

}  // namespace Brawler

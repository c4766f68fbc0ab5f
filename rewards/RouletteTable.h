#pragma once
// The roulette's prize table: groups of prizes with counters that make a prize rarer right after it
// was won and likelier the longer a counting window runs without it, the two-stage draw (a group,
// then a prize in it), the fixed prizes of the guided first menu, the heroes and the level pack a
// prize stands for, and the exchange of prizes the player cannot use.
#include <memory>
#include <string>
#include <vector>

#include "foundation/GroupType.h"
#include "foundation/HeroType.h"
#include "foundation/ItemType.h"
#include "foundation/RewardType.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "rewards/RouletteFiles.h"

namespace engine {
class Component;
class UiImage;
}  // namespace engine

namespace Brawler {
struct Settings;
}

namespace Brawler::Roulette {

/// One prize.
class Item {
 public:
  GroupType groupType = GroupType::coins;  // written by its group at every table run
  RewardType type = RewardType::coins;
  ItemType itemType = ItemType::normal;
  int count = 0;
  std::string sprite;  // the picture's asset path
  float max = 0;
  int length = 5;
  float k = 1;
  /// The counters, shared by copies of this prize.
  std::shared_ptr<RouletteReward> data = std::make_shared<RouletteReward>();
  float percent = 0, rangeFrom = 0, rangeTo = 0;

  Item() = default;
  /// A copy of every field; the copy shares the counters object.
  Item(const Item& other) = default;
  Item& operator=(const Item& other) = default;

  /// Reads the counters from the prize's file in the folder of its group (a zero record is written
  /// when there is none).
  void DataInitialization();
  float Chance();
  void IncrementTries();
  void IncrementGoods();
  void CheckAndSet();
  /// "<count> <reward>", the name of its counter file.
  std::string FileName() const;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("itemType", itemType);
    v("count", count);
    v("sprite", sprite);
    v("max", max);
    v("length", length);
    v("k", k);
  }

 private:
  void Write();
};

/// One prize group.
class Group {
 public:
  GroupType groupType = GroupType::coins;
  float max = 0;
  int length = 5;
  float k = 1;
  std::shared_ptr<RouletteReward> data = std::make_shared<RouletteReward>();
  float totalChanceHelperI = 0;
  float percent = 0, rangeFrom = 0, rangeTo = 0;
  std::vector<Item> itemsInGroup;

  void GroupAssetInitialization();
  float Chance() const;
  void IncrementTries();
  void IncrementGoods();
  void CheckAndSet();

  template <class V>
  void Fields(V& v) {
    v("groupType", groupType);
    v("max", max);
    v("length", length);
    v("k", k);
    v("itemsInGroup", itemsInGroup);
  }
};

/// The weight of the formula: ((max - goods) / (length - tries)) * (max - goods)^k, with max - goods
/// held at 0 or above and the window's remaining spins at 1 or above.
float Weight(float max, int length, float k, const RouletteReward& counters);

/// Counters whose window is spent (tries at or past the length) start a new window; true when they
/// were reset.
bool StartNewWindowIfSpent(RouletteReward& counters, int length);

}  // namespace Brawler::Roulette

namespace Brawler {

/// The table held by the roulette screen.
class RouletteTable {
 public:
  struct ExchangePricing {
    int PriceForOneEnergy = 0;
    int PriceForTwoEnergy = 0;
    int PriceForThreeEnergy = 0;
    int PriceForFourEnergy = 0;
    template <class V>
    void Fields(V& v) {
      v("PriceForOneEnergy", PriceForOneEnergy);
      v("PriceForTwoEnergy", PriceForTwoEnergy);
      v("PriceForThreeEnergy", PriceForThreeEnergy);
      v("PriceForFourEnergy", PriceForFourEnergy);
    }
  };

  /// What a hero prize gives when it cannot give a hero: 2700 coins, or 300 souls for an epic one.
  static constexpr int HeroExchangeCoins = 2700;
  static constexpr int HeroExchangeSouls = 300;
  /// What a level-pack prize gives when every pack is open.
  static constexpr int LevelPackExchangeCoins = 2700;

  const Settings* settings = nullptr;
  std::vector<Roulette::Group> groups;
  std::vector<engine::Ref<engine::UiImage>> allCards;
  std::vector<HeroType> charsToReward;
  ExchangePricing exchangePricing;
  HeroType pickedCharacter = HeroType::None;
  HeroType pickedSpecialCharacter = HeroType::None;
  bool hasClosedLevelPack = false;
  int closedLevelPack = 0;
  Roulette::Item pickedItem;
  float totalChanceHelperG = 0;

  void Construct(const Settings* settings) { this->settings = settings; }
  /// Starts the table run on `host`.
  void AwakeTable(engine::Component& host);
  /// The three-frame table run: counters, the draw and the picked heroes, then the level pack and the
  /// wheel's cards.
  engine::Routine TableRun();
  void InitializeAllGroups();
  void ValidateTable();
  /// The draw; a copy of the table's prize (the table's prize and its counters stay as laid out).
  Roulette::Item PickItem();
  /// The drawn prize after the exchange rules, given the player's energy.
  Roulette::Item GetItem(int EnergyCount);
  Roulette::Item ExchangeEnergyForCoins(Roulette::Item itemForExchange);
  Roulette::Item ExchangeCharacter(HeroType charToExchange, Roulette::Item itemForExchange);
  /// Counts a claimed spin: a win for the prize and for the group it was drawn from, then a spin for
  /// every group and prize in order, each window starting again once it is spent.
  void CountClaim(Roulette::Item& prize);
  HeroType GetLockedHeroType() const;
  HeroType GetSpecialLockedHeroType() const;
  void GetRandomLevelPack();
  HeroType GetPickedCharacter() const { return pickedCharacter; }
  HeroType GetPickedSpecialCharacter() const { return pickedSpecialCharacter; }

  /// The first group of that type, or null.
  Roulette::Group* FindGroup(Roulette::GroupType type);
  /// The first prize of the group whose count is at least the group's highest count, or null.
  const Roulette::Item* LargestPrize(Roulette::GroupType type);
  /// The first prize of the coins (or souls) group whose count is at least `amount`, else its largest.
  const Roulette::Item* PrizeForAmount(Roulette::GroupType type, int amount);
  /// The card that stops under the pointer (the one before the last), or null.
  engine::UiImage* RewardedCard() const;
  /// Dresses every card: the rewarded card with `sprite`, the others with random prizes' pictures.
  void SetupCards(const std::string& rewardedSprite);

  /// What the validator finds wrong with the table's layout (empty when it may be used): two
  /// prizes sharing one counter file, prizes nothing grants, empty groups, weights that cannot be
  /// worked out.
  std::vector<std::string> LayoutFaults() const;
  /// Reads the designer values from a data asset (groups, exchange prices, charsToReward).
  bool LoadLayout(const std::string& relativePath, std::string* error);

  template <class V>
  void Fields(V& v) {
    v("groups", groups);
    v("charsToReward", charsToReward);
    v("exchangePricing", exchangePricing);
  }

 private:
  bool HasClosedSkins(bool epic) const;
  /// A hero the player owns already, or None.
  bool Unusable(HeroType hero) const;
};

}  // namespace Brawler

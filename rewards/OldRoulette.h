#pragma once
// The roulette's earlier form, kept beside the live one: a table whose counters live in the main
// save's roulette section instead of files of their own, a modifier manager that reads that section,
// an exchanger of unusable prizes, a visualiser of the wheel's cards, a component and an installer.
// Nothing in play draws from it; its tests drive it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/GroupType.h"
#include "foundation/HeroType.h"
#include "foundation/ItemType.h"
#include "foundation/RewardType.h"
#include "foundation/RouletteModificationsAsset.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/di/MonoInstaller.h"
#include "platform/ui/UiImage.h"

namespace Brawler {
class HeroesAPI;
class ISettingsInstanceInspector;
struct Settings;
}  // namespace Brawler

namespace Brawler::OldRoulette {

using GroupType = ::Brawler::Roulette::GroupType;
using RewardType = ::Brawler::Roulette::RewardType;
using RareType = ::Brawler::Roulette::ItemType;

class Group;
class Item;

// Markers.
class IExchangeable {
 public:
  virtual ~IExchangeable() = default;
};
class IRoulleteRewardChanceModifiable {
 public:
  virtual ~IRoulleteRewardChanceModifiable() = default;
};
class IDonateInspector {
 public:
  virtual ~IDonateInspector() = default;
};

class IEnergyExchangeable {
 public:
  virtual ~IEnergyExchangeable() = default;
  virtual bool IsExchangeEnergy(int currentEnergy) = 0;
  virtual Item ExchangeForEnergy(const Group& coinGroup, Item item) = 0;
};
class IHeroExchangeable {
 public:
  virtual ~IHeroExchangeable() = default;
  virtual bool IsExchangeHero(HeroType heroType, HeroesAPI& heroesAPI) = 0;
  virtual Item ExchangeHero(HeroType type, HeroesAPI& heroesAPI, const Group& coinsGroup, const Group& soulsGroup,
                            Item item) = 0;
};
class IRouletteFormulaController {
 public:
  virtual ~IRouletteFormulaController() = default;
  virtual void ModifyData(bool isIncrementTries, bool isIncrementGoods, bool useZeroing, int length,
                          RouletteModFormulaData& data) = 0;
};
class IDonateActualInspector {
 public:
  virtual ~IDonateActualInspector() = default;
  virtual bool IsDonateActual() = 0;
};
class IPremiumInspector {
 public:
  virtual ~IPremiumInspector() = default;
  virtual float PremiumChance(bool isOneDay) = 0;
};
class IOnePAWonTime {
 public:
  virtual ~IOnePAWonTime() = default;
  virtual bool GetOnePAWonTime() = 0;
};
class IThreePAWonTime {
 public:
  virtual ~IThreePAWonTime() = default;
  virtual bool GetThreePAWonTime() = 0;
};
class IEnergyInspector {
 public:
  virtual ~IEnergyInspector() = default;
  virtual float EnergyChance() = 0;
};
class IEpicInspector {
 public:
  virtual ~IEpicInspector() = default;
  virtual float EpicChance() = 0;
};
class ISkinsInspector {
 public:
  virtual ~ISkinsInspector() = default;
  virtual float SkinChance() = 0;
};
class IRareChanceInspector {
 public:
  virtual ~IRareChanceInspector() = default;
  virtual float AddShowedAdsChanceToRare(GroupType type) = 0;
};
class ISetupRewardedCard {
 public:
  virtual ~ISetupRewardedCard() = default;
  virtual void SetupRewardedCard(const std::string& newSprite) = 0;
};

/// The counters of the main save's roulette section: the first entry of a group type, and in it the
/// first prize with that reward, rarity and count; null (with a log line) when there is none.
RouletteModFormulaData* GetGroupData(RouletteItemsData& data, GroupType type);
RouletteModFormulaData* GetItemData(RouletteItemsData& data, GroupType groupType, RewardType rewardType,
                                    RareType rareType, int count);

class ChanceBase {
 public:
  virtual ~ChanceBase() = default;
  float max = 0;
  float k = 1;
  int length = 5;
  float percent = 0, rangeFrom = 0, rangeTo = 0;
  virtual float Chance(int goods, int tries);
};

class Item : public ChanceBase {
 public:
  GroupType groupType = GroupType::coins;
  RewardType rewardType = RewardType::coins;
  RareType rareType = RareType::normal;
  int count = 0;
  std::string sprite;
  ISettingsInstanceInspector* instanceInspector = nullptr;
  IDonateActualInspector* donateActualInspector = nullptr;
  IRouletteFormulaController* rouletteFormulaController = nullptr;

  float Chance(int goods, int tries) override;
  void InitializeItem(ISettingsInstanceInspector* inspector, IDonateActualInspector* donate,
                      IRouletteFormulaController* controller);
  /// Changes this prize's counters in the main save (when there is one and it has them) and writes it.
  void ModifyData(bool isIncrementTries, bool isIncrementGoods, bool useZeroing);
};

class Group : public ChanceBase {
 public:
  GroupType groupType = GroupType::coins;
  std::vector<Item> itemsInGroup;
  float totalChanceHelperI = 0;
  ISettingsInstanceInspector* instanceInspector = nullptr;
  IRouletteFormulaController* rouletteFormulaController = nullptr;

  void InitializeGroup(ISettingsInstanceInspector* inspector, IDonateActualInspector* donate,
                       IRouletteFormulaController* controller);
  void ModifyData(bool isIncrementTries, bool isIncrementGoods, bool useZeroing);
};

/// Reads the main save's roulette section for the bonuses (the local time of each call is the present).
class RouletteModificationManager : public IDonateInspector,
                                    public IRoulleteRewardChanceModifiable,
                                    public IDonateActualInspector,
                                    public IPremiumInspector,
                                    public IOnePAWonTime,
                                    public IThreePAWonTime,
                                    public IEnergyInspector,
                                    public IEpicInspector,
                                    public ISkinsInspector,
                                    public IRareChanceInspector {
 public:
  RouletteModificationManager();
  ~RouletteModificationManager() override;
  /// The present; tests set their own.
  std::function<engine::DateTime()> clock;

  bool IsDonateActual() override;
  float PremiumChance(bool isOneDay) override;
  bool GetOnePAWonTime() override;
  bool GetThreePAWonTime() override;
  float EnergyChance() override;
  float EpicChance() override;
  float SkinChance() override;
  float AddShowedAdsChanceToRare(GroupType type) override;

 private:
  const RouletteModificationsAsset* Section();
  std::unique_ptr<ISettingsInstanceInspector> instanceInspector;
};

class RouletteFormulaDataController : public IRouletteFormulaController {
 public:
  void ModifyData(bool isIncrementTries, bool isIncrementGoods, bool useZeroing, int length,
                  RouletteModFormulaData& data) override;
};

class RewardExchanger : public IExchangeable, public IEnergyExchangeable, public IHeroExchangeable {
 public:
  struct ExchangePricing {
    int priceForOneUnit = 0, priceForTwoUnits = 0, priceForThreeUnits = 0, priceForFourUnits = 0;
    template <class V>
    void Fields(V& v) {
      v("priceForOneUnit", priceForOneUnit);
      v("priceForTwoUnits", priceForTwoUnits);
      v("priceForThreeUnits", priceForThreeUnits);
      v("priceForFourUnits", priceForFourUnits);
    }
  };

  ExchangePricing exchangePricingEnergy;
  ISettingsInstanceInspector* inspector = nullptr;
  ISetupRewardedCard* setupRewardedCard = nullptr;  // the wheel's visualiser, when someone sets it
  Settings* settings = nullptr;

  void Construct(ExchangePricing* pricing, Settings* settings);
  bool IsExchangeEnergy(int currentEnergy) override;
  Item ExchangeForEnergy(const Group& coinGroup, Item item) override;
  bool IsExchangeHero(HeroType heroType, HeroesAPI& heroesAPI) override;
  Item ExchangeHero(HeroType type, HeroesAPI& heroesAPI, const Group& coinsGroup, const Group& soulsGroup,
                    Item item) override;
  int ExchangeEnergyTo(int amount) const;
  Item ExchangeHeroForSouls(const Group& soulsGroup, Item item);
  Item ExchangeHeroForCoins(const Group& coinsGroup, Item item);

 private:
  Item Into(const Group& group, RewardType reward, int amount, Item item);
};

class Table {
 public:
  std::vector<Group> groups;
  std::optional<Item> pickedItem;
  HeroType pickedHero = HeroType::None;
  float totalChanceHelperG = 0;
  Settings* settings = nullptr;
  IExchangeable* exchangeable = nullptr;
  ISettingsInstanceInspector* inspector = nullptr;
  RouletteModificationManager* modifiable = nullptr;
  IDonateActualInspector* donateActual = nullptr;
  IRouletteFormulaController* formulaController = nullptr;

  void Construct(Settings* settings, RewardExchanger* exchanger, RouletteModificationManager* modifications,
                 RouletteFormulaDataController* controller);
  void InitializeTable();
  void ValidateTable();
  /// The draw: kept as `pickedItem` and returned.
  Item PickItem();
  /// The picked prize (cleared from the table) after the exchange rules.
  std::optional<Item> GetPickedItem(int energyCount);
  Item GetItemWithMaxChanceInGroup(Group& group);
  Item TutorialFirstReward();
  Item TutorialSecondReward();
  Group* FindGroup(GroupType type);

 private:
  /// A group's or prize's counters from the main save; zeros where the section has none.
  RouletteModFormulaData Counters(const Group& group);
  RouletteModFormulaData Counters(const Item& item);
  float Bonus(const Item& item);
};

class RouletteRewardVizualization : public ISetupRewardedCard {
 public:
  struct VizSettings {
    int indexOfRewardedCard = 20;
    std::vector<engine::Ref<engine::UiImage>> allCards;
  };
  Table* currentTable = nullptr;
  Settings* settings = nullptr;
  VizSettings* currentVizSettings = nullptr;
  IExchangeable* exchangeable = nullptr;
  ISettingsInstanceInspector* inspector = nullptr;

  void Construct(Table* table, Settings* settings, VizSettings* viz);
  void SetupAllCards(const Item& pickedItem);
  void SetupRewardedCard(const std::string& newSprite) override;
};

/// The component of the earlier roulette: it keeps its services and does nothing else.
class Roulette : public engine::Component {
 public:
  Table* table = nullptr;
  RouletteRewardVizualization* vizualization = nullptr;
  ISettingsInstanceInspector* instanceInspector = nullptr;
  IDonateActualInspector* donateActualInspector = nullptr;
  IRouletteFormulaController* rouletteFormulaController = nullptr;

  void Construct(Table* table, IDonateActualInspector* donate, IRouletteFormulaController* controller) {
    this->table = table;
    donateActualInspector = donate;
    rouletteFormulaController = controller;
  }
  void InitializeRoulette() {}
  void Start() override {}
  template <class V>
  void Fields(V&) {}
};

/// Binds the earlier roulette's table, card settings and prices, each only where nothing is bound
/// yet, then its exchanger, modifier manager and counter controller, each one shared instance bound
/// to its own type and every interface it implements.
class RouletteInstaller : public engine::MonoInstaller {
 public:
  Table rouletteTable;
  RouletteRewardVizualization::VizSettings rewardInRoulleteSettings;
  RewardExchanger::ExchangePricing energyExchangePricing;

  void InstallBindings(engine::DiContainer& container) override;
  template <class V>
  void Fields(V& v) {
    v("energyExchangePricing", energyExchangePricing);
  }
};

}  // namespace Brawler::OldRoulette

/*
 * Draws a prize from a two-level weighted table, first a group and then a prize inside it, and
 * trades prizes the player can't use for coins or souls. Construct and InitializeTable hand the
 * shared services down to groups and prizes, and must run before a draw. PickItem has
 * ValidateTable turn the saved counters and bonuses into number ranges, draws against them and
 * keeps the result; GetPickedItem then takes it away through the exchange rules. The counters live
 * in the SaveFile singleton, which the ModifyData methods reload, change and write back. The
 * visualiser paints the wheel's cards, and the installer binds the services.
 */
#include "rewards/OldRoulette.h"

#include <algorithm>

#include "foundation/ApplicationInstaller.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/Log.h"
#include "platform/core/TimeSpan.h"
#include "platform/di/DiContainer.h"
#include "progression/HeroesAPI.h"
#include "rewards/RouletteFiles.h"
#include "rewards/RouletteRandom.h"
#include "rewards/RouletteTable.h"

namespace Brawler::OldRoulette {

namespace {

// Without a profile the step counts as 5, which is past the guide: PickItem then draws at random
// and IsExchangeEnergy lets the energy exchange through.
int GuideStep() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile ? profile->customMenu : 5;
}

// A null inspector counts as "the save exists", so callers that were never given one still reach
// the main save.
bool MainSaveExists(ISettingsInstanceInspector* inspector) { return !inspector || inspector->InstanceExist(); }

/// The first prize of the group whose count is at least `amount` (or the group's last prize).
const Item* AtLeast(const Group& group, int amount) {
  // Takes the first match in table order, not the closest one, so the prizes should be laid out by
  // rising count. With counts 10, 50, 100 an amount of 30 gives the 50 prize, and 500 gives the
  // 100 prize.
  for (const Item& item : group.itemsInGroup)
    if (item.count >= amount) return &item;
  // Null only for an empty group; otherwise the pointer leads into the group's own list and lasts
  // until that list changes.
  return group.itemsInGroup.empty() ? nullptr : &group.itemsInGroup.back();
}

// Starts from 0, so an empty group gives 0.
int Highest(const Group& group) {
  int highest = 0;
  for (const Item& item : group.itemsInGroup) highest = std::max(highest, item.count);
  return highest;
}

}  // namespace

// The pointer leads into `data` itself, so changes made through it are changes to the record; it
// must not be kept once the list is altered or reloaded.
RouletteModFormulaData* GetGroupData(RouletteItemsData& data, GroupType type) {
  for (GroupMod& mod : data.groupMods)
    if (mod.groupType == type) return &mod.formulaData;
  engine::Log::Warning("Roulette (earlier form): no counters of group " + EnumName(type) + " in the main save");
  return nullptr;
}

RouletteModFormulaData* GetItemData(RouletteItemsData& data, GroupType groupType, RewardType rewardType,
                                    RareType rareType, int count) {
  for (GroupMod& mod : data.groupMods) {
    if (mod.groupType != groupType) continue;
    for (ItemMod& item : mod.itemMods)
      if (item.rewardType == rewardType && item.rareType == rareType && item.count == count) return &item.formulaData;
    // Only the first entry of the group type is searched; a later duplicate of the same type is
    // not looked at.
    break;
  }
  engine::Log::Warning("Roulette (earlier form): no counters of prize " + std::to_string(count) + " " +
                       EnumName(rewardType) + " in the main save");
  return nullptr;
}

// --- weights and counters ---

float ChanceBase::Chance(int goods, int tries) {
  ::Brawler::Roulette::RouletteReward counters;
  // The counters are copied into the live roulette's type so that both forms weigh prizes by the
  // same formula.
  counters.goods = goods;
  counters.tries = tries;
  return ::Brawler::Roulette::Weight(max, length, k, counters);
}

float Item::Chance(int goods, int tries) {
  // `k` is worked out anew on each call, so a value set on the prize beforehand has no effect: 0.7
  // for a rare prize while a donation is recent, 1 otherwise. Groups don't override Chance and
  // keep the `k` they were given.
  k = rareType == RareType::rare && donateActualInspector && donateActualInspector->IsDonateActual() ? 0.7f : 1.0f;
  return ChanceBase::Chance(goods, tries);
}

// The pointers are borrowed, not owned, and copies of the prize carry them too, so the services
// must outlive both the table and any drawn prize.
void Item::InitializeItem(ISettingsInstanceInspector* inspector, IDonateActualInspector* donate,
                          IRouletteFormulaController* controller) {
  instanceInspector = inspector;
  donateActualInspector = donate;
  rouletteFormulaController = controller;
}

// Does nothing without a main save or a controller, so a prize that never went through
// InitializeItem leaves its counters alone.
void Item::ModifyData(bool isIncrementTries, bool isIncrementGoods, bool useZeroing) {
  if (!MainSaveExists(instanceInspector) || !rouletteFormulaController) return;
  SaveFile* save = SaveFile::Instance();
  save->Load();
  // Looked up after Load, so that the pointer leads into the record as just read; a pointer taken
  // earlier could miss the reloaded data. When there are no counters the method returns before
  // Save and nothing is written.
  RouletteModFormulaData* data =
      GetItemData(save->rouletteModificationsAsset.rouletteItemsData, groupType, rewardType, rareType, count);
  if (!data) return;
  rouletteFormulaController->ModifyData(isIncrementTries, isIncrementGoods, useZeroing, length, *data);
  save->Save();
}

// The group keeps no donation inspector of its own, since only the weight of a rare prize depends
// on it.
void Group::InitializeGroup(ISettingsInstanceInspector* inspector, IDonateActualInspector* donate,
                            IRouletteFormulaController* controller) {
  instanceInspector = inspector;
  rouletteFormulaController = controller;
  for (Item& item : itemsInGroup) {
    item.InitializeItem(inspector, donate, controller);
    // Counter lookup and bonuses go by the prize's own group type, which starts as coins; without
    // this line a prize in any other group would be treated as a coin prize.
    item.groupType = groupType;
  }
}

// Changes the group's own counters only; the prizes inside have separate ones, changed through
// Item::ModifyData.
void Group::ModifyData(bool isIncrementTries, bool isIncrementGoods, bool useZeroing) {
  if (!MainSaveExists(instanceInspector) || !rouletteFormulaController) return;
  SaveFile* save = SaveFile::Instance();
  save->Load();
  RouletteModFormulaData* data = GetGroupData(save->rouletteModificationsAsset.rouletteItemsData, groupType);
  if (!data) return;
  rouletteFormulaController->ModifyData(isIncrementTries, isIncrementGoods, useZeroing, length, *data);
  save->Save();
}

void RouletteFormulaDataController::ModifyData(bool isIncrementTries, bool isIncrementGoods, bool useZeroing,
                                               int length, RouletteModFormulaData& data) {
  if (isIncrementTries) ++data.tries;
  if (isIncrementGoods) ++data.goods;
  // Checked after the increments, so the try just counted can close the window: with a length of
  // 5, tries going from 4 to 5 sets both counters to 0, including a good added in this same call.
  // Without `useZeroing` tries may grow past the length.
  if (useZeroing && data.tries >= length) {
    data.tries = 0;
    data.goods = 0;
  }
}

// --- the modifier manager over the main save's section ---

RouletteModificationManager::RouletteModificationManager()
    : instanceInspector(std::make_unique<SettingsInstanceInspector>()) {}
// Defined here because the header only forward-declares the inspector's interface, and the
// unique_ptr needs the complete type to delete it.
RouletteModificationManager::~RouletteModificationManager() = default;

// Null when there is no main save, which the callers turn into false or 0. It reads the record
// held in memory without loading it; during a draw ValidateTable has loaded it first.
const RouletteModificationsAsset* RouletteModificationManager::Section() {
  if (!instanceInspector->InstanceExist()) return nullptr;
  return &SaveFile::Instance()->rouletteModificationsAsset;
}

namespace {
int Days(engine::DateTime stamp, engine::DateTime now) {
  return ::Brawler::Roulette::DateAndTimeExtensions::WholeDaysBetween(stamp, now);
}
}  // namespace

// A stamp of MinTicks means no donation was recorded. Otherwise the donation counts for 14 days
// with the last instant included: one made on the 1st at noon still counts on the 15th at noon,
// and no longer after that.
bool RouletteModificationManager::IsDonateActual() {
  const RouletteModificationsAsset* s = Section();
  if (!s || s->dateTimeLastDonationWasMade_DonationsMod.Ticks() == engine::DateTime::MinTicks) return false;
  const engine::DateTime now = clock ? clock() : engine::DateTime::Now();
  return s->dateTimeLastDonationWasMade_DonationsMod.Ticks() + 14 * engine::TimeSpan::TicksPerDay >= now.Ticks();
}

// All or nothing, 80 or 0. The one-day prize needs 3 entries in the week and the three-day prize 8
// in the month, each only while that prize has not been won.
float RouletteModificationManager::PremiumChance(bool isOneDay) {
  const RouletteModificationsAsset* s = Section();
  if (!s) return 0;
  if (isOneDay)
    return s->timesPlayerEnteringTheGameInWeek_PremiumAccMod >= 3 && s->wonOneDayTime_PremiumAccMod < 1 ? 80.0f : 0.0f;
  return s->timesPlayerEnteringTheGameInMonth_PremiumAccMod >= 8 && s->wonThreeDayTime_PremiumAccMod < 1 ? 80.0f : 0.0f;
}

// True while the one-day prize has not been won yet: a count of 0 gives true, 1 gives false.
// Without a main save it is false, so Bonus adds nothing.
bool RouletteModificationManager::GetOnePAWonTime() {
  const RouletteModificationsAsset* s = Section();
  return s && s->wonOneDayTime_PremiumAccMod <= 0;
}

bool RouletteModificationManager::GetThreePAWonTime() {
  const RouletteModificationsAsset* s = Section();
  return s && s->wonThreeDayTime_PremiumAccMod <= 0;
}

float RouletteModificationManager::EnergyChance() {
  const RouletteModificationsAsset* s = Section();
  // The division is between integers and drops the rest, so the bonus rises in steps of 10: 4
  // losses give 0, 5 to 9 give 10, and 12 give 20.
  return s ? 10.0f * static_cast<float>(s->lossesCount_EnergyMod / 5) : 0.0f;
}

float RouletteModificationManager::SkinChance() {
  const RouletteModificationsAsset* s = Section();
  if (!s) return 0;
  const engine::DateTime now = clock ? clock() : engine::DateTime::Now();
  // Two points for each full 5 days since the last character purchase: 12 days make 12 / 5 = 2
  // steps, so 4.
  return 2.0f * static_cast<float>(Days(s->dateTimeLastCharacterPurchasing_SkinsMod, now) / 5);
}

float RouletteModificationManager::EpicChance() {
  const RouletteModificationsAsset* s = Section();
  if (!s) return 0;
  const engine::DateTime now = clock ? clock() : engine::DateTime::Now();
  // Four points for each full 14 days since the last online game: 13 days give 0, and 30 days give
  // 2 steps, so 8.
  return 4.0f * static_cast<float>(Days(s->lastOnlinePlayedDateTime_EpicMod, now) / 14);
}

// One point for each ad counted for the group; Bonus asks for it only on rare prizes.
float RouletteModificationManager::AddShowedAdsChanceToRare(GroupType type) {
  const RouletteModificationsAsset* s = Section();
  if (!s) return 0;
  switch (type) {
    case GroupType::coins:
      return static_cast<float>(s->showedAds_CoinsMod);
    case GroupType::skins:
      return static_cast<float>(s->showedAds_SkinsMod);
    case GroupType::epickSkinsAndLevelPacks:
      return static_cast<float>(s->showedAds_EpicMod);
    case GroupType::energy:
      return static_cast<float>(s->showedAds_EnergyMod);
    case GroupType::premium:
      return static_cast<float>(s->showedAds_PremiumAccMod);
    case GroupType::souls:
      return static_cast<float>(s->showedAds_SoulsMod);
  }
  return 0;
}

// --- the exchanger ---

void RewardExchanger::Construct(ExchangePricing* pricing, Settings* settings) {
  // The prices are copied, so later changes to the caller's object are not seen; a null pointer
  // keeps the prices already held.
  if (pricing) exchangePricingEnergy = *pricing;
  this->settings = settings;
}

// Needs at least 5 energy in hand and a guide step past 4, so an energy prize won during the guide
// stays energy.
bool RewardExchanger::IsExchangeEnergy(int currentEnergy) { return currentEnergy >= 5 && GuideStep() > 4; }

int RewardExchanger::ExchangeEnergyTo(int amount) const {
  // Any amount other than 1, 2 or 3 takes the price for four units, so 5 or 0 is paid like 4.
  const ExchangePricing& p = exchangePricingEnergy;
  return amount == 1   ? p.priceForOneUnit
         : amount == 2 ? p.priceForTwoUnits
         : amount == 3 ? p.priceForThreeUnits
                       : p.priceForFourUnits;
}

// Works on its own copy of the prize: group, reward, count and picture change, while rarity,
// weights and ranges stay as drawn.
Item RewardExchanger::Into(const Group& group, RewardType reward, int amount, Item item) {
  item.groupType = group.groupType;
  item.rewardType = reward;
  item.count = amount;
  // Only the picture comes from the table; the count stays exactly `amount`. For 30 coins in a
  // group of 10 and 50, the card shows the 50 prize's picture. An empty group leaves the old
  // picture.
  if (const Item* picture = AtLeast(group, amount)) item.sprite = picture->sprite;
  if (setupRewardedCard) setupRewardedCard->SetupRewardedCard(item.sprite);
  return item;
}

Item RewardExchanger::ExchangeForEnergy(const Group& coinGroup, Item item) {
  // `item.count` is read beside the move in no fixed order, which does no harm because moving a
  // prize leaves its integer count in place.
  return Into(coinGroup, RewardType::coins, ExchangeEnergyTo(item.count), std::move(item));
}

bool RewardExchanger::IsExchangeHero(HeroType heroType, HeroesAPI& heroesAPI) {
  // A hero is exchanged once no closed skin of the same rarity is left to win.
  return !heroesAPI.HasClosedSkins(heroesAPI.GetHeroRarety(heroType));
}

Item RewardExchanger::ExchangeHeroForSouls(const Group& soulsGroup, Item item) {
  return Into(soulsGroup, RewardType::souls, RouletteTable::HeroExchangeSouls, std::move(item));
}

Item RewardExchanger::ExchangeHeroForCoins(const Group& coinsGroup, Item item) {
  return Into(coinsGroup, RewardType::coins, RouletteTable::HeroExchangeCoins, std::move(item));
}

Item RewardExchanger::ExchangeHero(HeroType type, HeroesAPI& heroesAPI, const Group& coinsGroup,
                                   const Group& soulsGroup, Item item) {
  // Epic heroes become souls, and every other rarity becomes coins.
  if (heroesAPI.GetHeroRarety(type) == HeroRareType::epic) return ExchangeHeroForSouls(soulsGroup, std::move(item));
  return ExchangeHeroForCoins(coinsGroup, std::move(item));
}

// --- the table ---

void Table::Construct(Settings* settings, RewardExchanger* exchanger, RouletteModificationManager* modifications,
                      RouletteFormulaDataController* controller) {
  this->settings = settings;
  exchangeable = exchanger;
  modifiable = modifications;
  // The same manager serves twice, for the bonuses and as the donation inspector passed on to the
  // prizes. `inspector` is not set here, and while it is null the main save is taken as present.
  donateActual = modifications;
  formulaController = controller;
}

// Run it after Construct, because it copies the table's current pointers into the groups and
// prizes, and again whenever groups are added or the services change.
void Table::InitializeTable() {
  for (Group& group : groups) group.InitializeGroup(inspector, donateActual, formulaController);
}

// The section as the game makes it has no counters: a group or prize without them weighs as at the
// start of its window.
RouletteModFormulaData Table::Counters(const Group& group) {
  RouletteItemsData& data = SaveFile::Instance()->rouletteModificationsAsset.rouletteItemsData;
  const RouletteModFormulaData* found = GetGroupData(data, group.groupType);
  return found ? *found : RouletteModFormulaData{};
}

RouletteModFormulaData Table::Counters(const Item& item) {
  RouletteItemsData& data = SaveFile::Instance()->rouletteModificationsAsset.rouletteItemsData;
  const RouletteModFormulaData* found = GetItemData(data, item.groupType, item.rewardType, item.rareType, item.count);
  return found ? *found : RouletteModFormulaData{};
}

float Table::Bonus(const Item& item) {
  if (!modifiable || !MainSaveExists(inspector)) return 0;
  float bonus = 0;
  switch (item.groupType) {
    case GroupType::premium:
      // Only premium prizes with a count of 1 or 3 can get a bonus; other counts start from 0.
      if (item.count == 1 && modifiable->GetOnePAWonTime())
        bonus = modifiable->PremiumChance(true);
      else if (item.count == 3 && modifiable->GetThreePAWonTime())
        bonus = modifiable->PremiumChance(false);
      break;
    case GroupType::skins:
      bonus = modifiable->SkinChance();
      break;
    case GroupType::epickSkinsAndLevelPacks:
      bonus = modifiable->EpicChance();
      break;
    case GroupType::energy:
      bonus = modifiable->EnergyChance();
      break;
    case GroupType::coins:
    case GroupType::souls:
      break;
  }
  // Added on top of the group's own bonus, and the only bonus coins and souls can get. A rare skin
  // 12 days after the last purchase, with 3 ads counted, gets 4 + 3 = 7.
  if (item.rareType == RareType::rare) bonus += modifiable->AddShowedAdsChanceToRare(item.groupType);
  return bonus;
}

void Table::ValidateTable() {
  // Loaded once up front, because Counters and the modifier manager read the record in memory
  // without loading it.
  if (MainSaveExists(inspector)) SaveFile::Instance()->Load();
  float s = 0;
  for (Group& group : groups) {
    float t = 0;
    for (Item& item : group.itemsInGroup) {
      const RouletteModFormulaData c = Counters(item);
      item.rangeFrom = t;
      // Prizes are laid end to end: widths of 10 and 30 give the ranges 0 to 10 and 10 to 40. The
      // bonus widens the prize's range only and is not added to the group's weight, so it shifts
      // the odds inside the group and not between groups.
      t = t + Bonus(item) + item.Chance(c.goods, c.tries);
      item.rangeTo = t;
    }
    const RouletteModFormulaData c = Counters(group);
    group.rangeFrom = s;
    s += group.Chance(c.goods, c.tries);
    group.rangeTo = s;
    // Kept as the upper bound for the draw inside this group, whose prize ranges start again from
    // 0.
    group.totalChanceHelperI = t;
  }
  totalChanceHelperG = s;
  // A second pass, because a share needs the finished total. PickItem draws by the ranges and not
  // by these percentages; a total of 0 gives 0 instead of a division by zero.
  for (Group& group : groups) {
    const RouletteModFormulaData c = Counters(group);
    group.percent = totalChanceHelperG > 0 ? group.Chance(c.goods, c.tries) / totalChanceHelperG * 100 : 0;
    for (Item& item : group.itemsInGroup) {
      const RouletteModFormulaData ci = Counters(item);
      item.percent =
          group.totalChanceHelperI > 0 ? item.Chance(ci.goods, ci.tries) / group.totalChanceHelperI * 100 : 0;
    }
  }
}

Group* Table::FindGroup(GroupType type) {
  for (Group& group : groups)
    if (group.groupType == type) return &group;
  return nullptr;
}

Item Table::TutorialFirstReward() {
  const Group* coins = FindGroup(GroupType::coins);
  // Asking for at least the highest count finds the first prize with exactly that count, so the
  // guide's first draw is the largest coin prize. A missing or empty group gives a default prize.
  const Item* item = coins ? AtLeast(*coins, Highest(*coins)) : nullptr;
  return item ? *item : Item{};
}

// The guide's second draw is the largest energy prize with one unit more: with counts 1, 2 and 3
// the player gets 4.
Item Table::TutorialSecondReward() {
  Group* energy = FindGroup(GroupType::energy);
  if (!energy) return Item{};
  for (Item& item : energy->itemsInGroup)
    if (item.count >= Highest(*energy)) {
      Item prize = item;
      ++prize.count;  // the table's prize stays as laid out
      return prize;
    }
  return Item{};
}

Item Table::GetItemWithMaxChanceInGroup(Group& group) {
  Item* best = nullptr;
  // Starts below 0 so that a prize of weight 0 can still be chosen. Equal weights keep the earlier
  // prize, and bonuses are not counted here.
  float highest = -1;
  for (Item& item : group.itemsInGroup) {
    const RouletteModFormulaData c = Counters(item);
    const float w = item.Chance(c.goods, c.tries);
    if (w > highest) {
      highest = w;
      best = &item;
    }
  }
  return best ? *best : Item{};
}

Item Table::PickItem() {
  // Must come before the draw, since the ranges and totals used below are whatever the last
  // validation left.
  ValidateTable();
  const int step = GuideStep();
  // Guide steps 1 and 3 give fixed prizes with no random draw; they are stored in `pickedItem`
  // like any other, so GetPickedItem works the same way.
  if (step == 1) return *(pickedItem = TutorialFirstReward());
  if (step == 3) return *(pickedItem = TutorialSecondReward());
  ::Brawler::Roulette::IRouletteRandom& random = ::Brawler::Roulette::RouletteRandom::Get();
  const float g = random.Range(0.0f, totalChanceHelperG);
  Group* chosen = nullptr;
  for (Group& group : groups)
    if (group.rangeFrom <= g && g <= group.rangeTo && !group.itemsInGroup.empty()) {
      chosen = &group;
      break;
    }
  // Reached when the value fell in an empty group's range or matched none: the widest group that
  // has prizes is used, the earlier one on a tie.
  if (!chosen) {
    for (Group& group : groups)
      if (!group.itemsInGroup.empty() &&
          (!chosen || group.rangeTo - group.rangeFrom > chosen->rangeTo - chosen->rangeFrom))
        chosen = &group;
  }
  // With no prizes at all a default prize is stored, so GetPickedItem still returns a value, with
  // a count of 0.
  if (!chosen) return *(pickedItem = Item{});
  const float i = random.Range(0.0f, chosen->totalChanceHelperI);
  for (Item& item : chosen->itemsInGroup)
    if (item.rangeFrom <= i && i <= item.rangeTo) return *(pickedItem = item);
  // If no range holds the value, for instance through rounding, the heaviest prize of the chosen
  // group is given.
  return *(pickedItem = GetItemWithMaxChanceInGroup(*chosen));
}

std::optional<Item> Table::GetPickedItem(int energyCount) {
  std::optional<Item> item = std::move(pickedItem);
  // Moving from an optional leaves it holding a moved-from prize, so it must be emptied by hand;
  // after that a second call returns nothing until the next draw.
  pickedItem.reset();
  if (!item) return item;
  // IExchangeable is a bare marker, so the exchange methods are reached by a cast; with no
  // exchanger the prize is returned as drawn.
  auto* exchanger = dynamic_cast<RewardExchanger*>(exchangeable);
  if (!exchanger) return item;
  Group* coins = FindGroup(GroupType::coins);
  Group* souls = FindGroup(GroupType::souls);
  if (item->groupType == GroupType::energy && coins && exchanger->IsExchangeEnergy(energyCount))
    return exchanger->ExchangeForEnergy(*coins, *item);
  // `pickedHero` must be set before this call, or a skin prize passes through unchanged. Both
  // groups are required because the hero's rarity decides only later which of them is used.
  if (item->groupType == GroupType::skins && pickedHero != HeroType::None && coins && souls) {
    HeroesAPI api(inspector, settings);
    if (exchanger->IsExchangeHero(pickedHero, api))
      return exchanger->ExchangeHero(pickedHero, api, *coins, *souls, *item);
  }
  return item;
}

// --- the wheel's cards ---

void RouletteRewardVizualization::Construct(Table* table, Settings* settings, VizSettings* viz) {
  currentTable = table;
  this->settings = settings;
  currentVizSettings = viz;
}

void RouletteRewardVizualization::SetupAllCards(const Item& pickedItem) {
  if (!currentVizSettings || !currentTable) return;
  ::Brawler::Roulette::IRouletteRandom& random = ::Brawler::Roulette::RouletteRandom::Get();
  std::vector<Group>& groups = currentTable->groups;
  auto& cards = currentVizSettings->allCards;
  for (size_t i = 0; i < cards.size(); ++i) {
    engine::UiImage* card = cards[i].get();
    if (static_cast<int>(i) == currentVizSettings->indexOfRewardedCard) {
      std::string sprite = pickedItem.sprite;
      if (pickedItem.groupType == GroupType::skins) {
        SettingsInstanceInspector inspector;
        HeroesAPI api(&inspector, settings);
        // With no normal skins left to win, the card shows the largest coin prize's picture
        // instead of the skin's. Without coin prizes the skin's picture stays.
        if (!api.HasClosedSkins(HeroRareType::normal))
          if (const Group* coins = currentTable->FindGroup(GroupType::coins))
            if (const Item* largest = AtLeast(*coins, Highest(*coins))) sprite = largest->sprite;
      }
      if (card) card->setSpritePath(sprite);
      continue;
    }
    if (groups.empty()) continue;
    // The other cards are filler: group and prize are drawn evenly, without regard to weights, so
    // the wheel does not show the real odds. The index relies on the integer Range leaving out its
    // upper bound.
    const Group& group = groups[static_cast<size_t>(random.Range(0, static_cast<int>(groups.size())))];
    // An empty group is not drawn again; the card keeps the picture it had.
    if (group.itemsInGroup.empty()) continue;
    const Item& item =
        group.itemsInGroup[static_cast<size_t>(random.Range(0, static_cast<int>(group.itemsInGroup.size())))];
    if (card) card->setSpritePath(item.sprite);
  }
}

// RewardExchanger calls this through its interface after a trade, replacing the picture of the
// rewarded card alone. An index outside the card list or an empty slot is ignored.
void RouletteRewardVizualization::SetupRewardedCard(const std::string& newSprite) {
  if (!currentVizSettings) return;
  const int index = currentVizSettings->indexOfRewardedCard;
  auto& cards = currentVizSettings->allCards;
  if (index >= 0 && index < static_cast<int>(cards.size()) && cards[static_cast<size_t>(index)])
    cards[static_cast<size_t>(index)]->setSpritePath(newSprite);
}

// --- the installer ---

void RouletteInstaller::InstallBindings(engine::DiContainer& container) {
  // An earlier binding wins. The instances bound here and in the next two checks are members of
  // the installer, so it must live as long as anything uses them.
  if (!container.HasBinding<Table>()) container.Bind<Table>().FromInstance(&rouletteTable).AsSingle();
  if (!container.HasBinding<RouletteRewardVizualization::VizSettings>())
    container.Bind<RouletteRewardVizualization::VizSettings>().FromInstance(&rewardInRoulleteSettings).AsSingle();
  if (!container.HasBinding<RewardExchanger::ExchangePricing>())
    container.Bind<RewardExchanger::ExchangePricing>().FromInstance(&energyExchangePricing).AsSingle();
  container.Bind<RewardExchanger, IExchangeable, IEnergyExchangeable, IHeroExchangeable>()
      .To<RewardExchanger>()
      .AsSingle();
  // One shared manager stands behind all these interfaces, so a `clock` set on it holds for
  // whichever of them is asked.
  container
      .Bind<RouletteModificationManager, IDonateInspector, IRoulleteRewardChanceModifiable, IDonateActualInspector,
            IPremiumInspector, IOnePAWonTime, IThreePAWonTime, IEnergyInspector, IEpicInspector, ISkinsInspector,
            IRareChanceInspector>()
      .To<RouletteModificationManager>()
      .AsSingle();
  container.Bind<RouletteFormulaDataController, IRouletteFormulaController>()
      .To<RouletteFormulaDataController>()
      .AsSingle();
}

}  // namespace Brawler::OldRoulette

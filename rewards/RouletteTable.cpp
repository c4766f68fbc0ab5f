/*
 * Draws a roulette prize in two steps, first a group and then a prize inside it, each by a weight
 * that saved counters of tries and wins keep adjusting. TableRun sets the order: counters are
 * loaded, the prize is drawn, locked heroes and a level pack are looked up, and the cards get
 * their pictures. GetItem later hands out the drawn prize, or coins or souls in its place when the
 * player cannot use it. CountClaim then books the claim in the counters, which changes the weights
 * of the next draw.
 */
#include "rewards/RouletteTable.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/ApplicationInstaller.h"
#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"
#include "platform/ui/UiImage.h"
#include "progression/HeroesAPI.h"
#include "progression/LevelPackType.h"
#include "rewards/RouletteModManager.h"
#include "rewards/RouletteRandom.h"

namespace Brawler::Roulette {

// The weight grows as the window runs out without wins and shrinks with every win. With max 10,
// length 100 and k 1, a new window gives 10/100 * 10 = 1. After 90 tries without a win it is 10/10
// * 10 = 10; after 50 tries with 5 wins it is 5/50 * 5 = 0.5.
float Weight(float max, int length, float k, const RouletteReward& counters) {
  float base = max - static_cast<float>(counters.goods);
  if (!(base > 0.0f)) return 0.0f;  // won as often as the ceiling allows (or a broken ceiling)
  // At least 1, so a window with no tries left does not divide by zero.
  const int left = std::max(1, length - counters.tries);
  const float quotient = base / static_cast<float>(left);
  // `k` sets how strongly the remaining wins count: 0 makes this factor 1, and 1 makes it the base
  // itself.
  const float power = static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(k)));
  return quotient * power;
}

// Negative counters are treated as a spent window too. Only the memory is changed here; the true
// result tells the caller to save.
bool StartNewWindowIfSpent(RouletteReward& counters, int length) {
  if (counters.tries < length && counters.tries >= 0 && counters.goods >= 0) return false;
  counters.tries = 0;
  counters.goods = 0;
  return true;
}

namespace {
int GameStep() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  // Without a profile the step is 5, which skips the fixed prizes of steps 1 and 3 and allows the
  // energy exchange in GetItem.
  return profile ? profile->customMenu : 5;
}
}  // namespace

// --- Item ---

std::string Item::FileName() const { return std::to_string(count) + " " + EnumName(type); }

void Item::DataInitialization() {
  RouletteReward fresh;
  // The file is named by count and type, so changing either in the layout starts a new set of
  // counters.
  fresh.name = FileName();
  // Remembers the home folder. An exchanged prize changes its `groupType`, but Write and
  // CountClaim still find the counters through this field.
  fresh.folderGroup = groupType;
  if (SaveAndLoad::FileExists(PathsAndNames::RewardFolderWithType(groupType) + fresh.name))
    data = SaveAndLoad::LoadRewardAsset(fresh, groupType);
  else
    data = SaveAndLoad::SaveRewardAsset(fresh, groupType);
  // Comes after loading because both calls read through `data`.
  if (StartNewWindowIfSpent(*data, length)) Write();
}

// The counters go back to the file they came from, whatever the prize became since. The record stays
// the same object, so every copy of the prize keeps seeing one set of counters.
void Item::Write() { *data = *SaveAndLoad::SaveRewardAsset(*data, data->folderGroup); }

// While a donation is recent, a rare prize gets k 0.7. With 10 wins left that turns the factor 10
// into about 5, halving the weight. The method stores `k`, so it is not const; without a manager
// the old `k` stays.
float Item::Chance() {
  if (const RouletteModManager* mods = RouletteModManager::Instance)
    k = itemType == ItemType::rare && mods->IsDonateActual() ? 0.7f : 1.0f;
  return Weight(max, length, k, *data);
}

// Saved at once, so a closed game does not lose the try.
void Item::IncrementTries() {
  ++data->tries;
  Write();
}

void Item::IncrementGoods() {
  ++data->goods;
  Write();
}

// Tries and wins are cleared together, so the next window starts with the full ceiling. With
// length 100 this happens at the hundredth try.
void Item::CheckAndSet() {
  if (data->tries < length) return;
  data->tries = 0;
  data->goods = 0;
  Write();
}

// --- Group ---

void Group::GroupAssetInitialization() {
  RouletteReward fresh;
  fresh.name = EnumName(groupType);
  if (SaveAndLoad::FileExists(PathsAndNames::RewardFolder() + fresh.name))
    data = SaveAndLoad::LoadRewardAsset(fresh);
  else
    data = SaveAndLoad::SaveRewardAsset(fresh);
  // Assigns into the existing record and keeps the pointer, so all holders see the new window.
  if (StartNewWindowIfSpent(*data, length)) *data = *SaveAndLoad::SaveRewardAsset(*data);
  for (Item& item : itemsInGroup) {
    // Must come before DataInitialization, which builds the prize's folder from it.
    item.groupType = groupType;
    item.DataInitialization();
  }
}

// Unlike a prize, a group uses its `k` as it stands, so a donation does not change group weights.
float Group::Chance() const { return Weight(max, length, k, *data); }

void Group::IncrementTries() {
  ++data->tries;
  *data = *SaveAndLoad::SaveRewardAsset(*data);
}

void Group::IncrementGoods() {
  ++data->goods;
  *data = *SaveAndLoad::SaveRewardAsset(*data);
}

void Group::CheckAndSet() {
  if (data->tries < length) return;
  data->tries = 0;
  data->goods = 0;
  *data = *SaveAndLoad::SaveRewardAsset(*data);
}

}  // namespace Brawler::Roulette

namespace Brawler {

using namespace Roulette;

// The coroutine works on this table across frames, so the table has to live until the run ends.
void RouletteTable::AwakeTable(engine::Component& host) { host.StartCoroutine(TableRun()); }

engine::Routine RouletteTable::TableRun() {
  // The draw below reads the counters, so they are loaded first.
  InitializeAllGroups();
  pickedItem = PickItem();
  pickedCharacter = HeroType::None;
  pickedSpecialCharacter = HeroType::None;
  // `None` stays in place when no hero of this rarity is locked, and GetItem takes that as a
  // reason to exchange.
  if (HasClosedSkins(false)) pickedCharacter = GetLockedHeroType();
  co_await engine::NextFrame();
  if (HasClosedSkins(true)) pickedSpecialCharacter = GetSpecialLockedHeroType();
  GetRandomLevelPack();
  std::string rewarded = pickedItem.sprite;
  // With no normal hero left, GetItem would pay a normal hero prize in coins, so the card shows
  // the coin picture from the start.
  if (pickedItem.groupType == GroupType::skins && !HasClosedSkins(false))
    if (const Item* coins = LargestPrize(GroupType::coins)) rewarded = coins->sprite;
  SetupCards(rewarded);
  co_await engine::NextFrame();
}

void RouletteTable::InitializeAllGroups() {
  for (Group& group : groups) group.GroupAssetInitialization();
}

// Lays the weights end to end, so that one random number picks a range. Two prizes of weight 2 and
// 3, the second with a bonus of 10, get the ranges 0 to 2 and 2 to 15, and the prize total is 15.
// Bonuses act inside a group only; group ranges come from the group weights alone.
void RouletteTable::ValidateTable() {
  const RouletteModManager* mods = RouletteModManager::Instance;
  float s = 0;
  for (Group& group : groups) {
    float t = 0;
    for (Item& item : group.itemsInGroup) {
      float bonus = 0;
      if (mods) {
        switch (item.groupType) {
          case GroupType::premium:
            // The count is the number of premium days, and each prize gets the bonus only while it
            // has not been won.
            if ((item.count == 1 && mods->GetOnePAWonTime()) || (item.count == 3 && mods->GetThreePAWonTime()))
              bonus = mods->PremiumChance();
            break;
          case GroupType::skins:
            bonus = mods->SkinChance();
            break;
          case GroupType::epickSkinsAndLevelPacks:
            bonus = mods->EliteChance();
            break;
          case GroupType::energy:
            bonus = mods->EnergyChance();
            break;
          case GroupType::coins:
          case GroupType::souls:
            break;
        }
        // Added on top of the group's own bonus, so a rare hero can gain from both waiting and
        // ads.
        if (item.itemType == ItemType::rare) bonus += mods->AddShowedAdsChanceToRare(item.groupType);
      }
      item.rangeFrom = t;
      t = t + bonus + item.Chance();
      item.rangeTo = t;
    }
    group.rangeFrom = s;
    s = s + group.Chance();
    group.rangeTo = s;
    group.totalChanceHelperI = t;
  }
  totalChanceHelperG = s;
  // A second pass, because a share needs the totals that the first one builds.
  for (Group& group : groups) {
    // A total of 0 gives 0 percent instead of a division by zero.
    group.percent = totalChanceHelperG > 0 ? group.Chance() / totalChanceHelperG * 100.0f : 0.0f;
    for (Item& item : group.itemsInGroup)
      item.percent = group.totalChanceHelperI > 0 ? item.Chance() / group.totalChanceHelperI * 100.0f : 0.0f;
  }
}

Item RouletteTable::PickItem() {
  // Counters and bonuses may have changed since the last draw, so the ranges are rebuilt first.
  ValidateTable();
  const int step = GameStep();
  // Two steps of the game give a fixed prize without a draw. If its group is missing or empty, the
  // normal draw below takes over.
  if (step == 1 || step == 3) {
    const GroupType type = step == 1 ? GroupType::coins : GroupType::energy;
    if (const Item* largest = LargestPrize(type)) {
      // A copy, so the extra energy of step 3 does not change the table's own prize. Its counters
      // are still the shared ones.
      Item prize = *largest;
      if (step == 3) ++prize.count;
      return prize;
    }
  }
  IRouletteRandom& random = RouletteRandom::Get();
  // Both ends can come up. A number on a border belongs to the earlier group, since the search
  // stops at the first match.
  const float g = random.Range(0.0f, totalChanceHelperG);
  Group* chosen = nullptr;
  for (Group& group : groups)
    if (group.rangeFrom <= g && g <= group.rangeTo) {
      chosen = &group;
      break;
    }
  if (!chosen) {
    // Nothing matched: the group of highest weight.
    float best = -1;
    // `best` starts below 0, so even a group of weight 0 can be taken. Equal weights keep the
    // earlier group.
    for (Group& group : groups)
      if (!group.itemsInGroup.empty() && group.Chance() > best) {
        best = group.Chance();
        chosen = &group;
      }
  }
  // The range search does not look at the prize list, so an empty group can get this far.
  if (!chosen || chosen->itemsInGroup.empty()) {
    engine::Log::Error("RouletteTable: the drawn group has no prizes; nothing is drawn");
    return Item{};
  }
  // The second draw runs over weights plus bonuses, as ValidateTable summed them.
  const float i = random.Range(0.0f, chosen->totalChanceHelperI);
  for (Item& item : chosen->itemsInGroup)
    if (item.rangeFrom <= i && i <= item.rangeTo) return item;
  float best = -1;
  Item* fallback = nullptr;
  for (Item& item : chosen->itemsInGroup) {
    const float weight = item.Chance();
    if (weight > best) {
      best = weight;
      fallback = &item;
    }
  }
  // Not null here: the group has prizes, and a weight of 0 already beats the starting -1.
  return *fallback;
}

Item RouletteTable::GetItem(int EnergyCount) {
  // Exchanges change this copy; `pickedItem` stays as drawn, so a second call starts from the same
  // prize.
  Item item = pickedItem;
  if (item.groupType == GroupType::skins) {
    // The hero may have been unlocked since the draw, so it is checked again at this point.
    if (item.itemType == ItemType::normal && (!HasClosedSkins(false) || Unusable(pickedCharacter)))
      return ExchangeCharacter(pickedCharacter, item);
    if (item.itemType == ItemType::rare && (!HasClosedSkins(true) || Unusable(pickedSpecialCharacter)))
      return ExchangeCharacter(pickedSpecialCharacter, item);
    return item;
  }
  // Energy is paid in coins only when the player holds 5 or more and the game step is 5 or later.
  // The energy gift of step 3 is therefore never exchanged.
  if (item.groupType == GroupType::energy && EnergyCount > 4 && GameStep() > 4) return ExchangeEnergyForCoins(item);
  if (item.groupType == GroupType::epickSkinsAndLevelPacks && item.type == RewardType::levelPacks &&
      !hasClosedLevelPack) {
    item.groupType = GroupType::coins;
    item.type = RewardType::coins;
    item.count = LevelPackExchangeCoins;
    // The picture comes from a coin prize of about this size; without one the level pack's picture
    // stays.
    if (const Item* picture = PrizeForAmount(GroupType::coins, item.count)) item.sprite = picture->sprite;
    if (engine::UiImage* card = RewardedCard()) card->setSpritePath(item.sprite);
  }
  return item;
}

Item RouletteTable::ExchangeEnergyForCoins(Item item) {
  const ExchangePricing& p = exchangePricing;
  // Any count other than 1, 2 or 3 is paid at the price for four.
  const int amount = item.count == 1   ? p.PriceForOneEnergy
                     : item.count == 2 ? p.PriceForTwoEnergy
                     : item.count == 3 ? p.PriceForThreeEnergy
                                       : p.PriceForFourEnergy;
  item.groupType = GroupType::coins;
  item.type = RewardType::coins;
  item.count = amount;
  if (const Item* picture = PrizeForAmount(GroupType::coins, amount)) item.sprite = picture->sprite;
  if (engine::UiImage* card = RewardedCard()) card->setSpritePath(item.sprite);
  return item;
}

Item RouletteTable::ExchangeCharacter(HeroType charToExchange, Item item) {
  // Without settings or a picked hero there is no card to read the rarity from.
  const HeroCard* card =
      settings && charToExchange != HeroType::None ? settings->heroStoreData.Find(charToExchange) : nullptr;
  // Without a picked hero the prize's own rarity decides (a rare prize stands for an epic hero).
  const bool epic = card ? card->rareType == HeroRareType::epic : item.itemType == ItemType::rare;
  item.groupType = epic ? GroupType::souls : GroupType::coins;
  item.type = epic ? RewardType::souls : RewardType::coins;
  item.count = epic ? HeroExchangeSouls : HeroExchangeCoins;
  // Taken from the largest prize of the new group, whatever the count, and the old picture stays
  // if that group has none.
  if (const Item* picture = LargestPrize(item.groupType)) item.sprite = picture->sprite;
  if (engine::UiImage* rewardedCard = RewardedCard()) rewardedCard->setSpritePath(item.sprite);
  return item;
}

void RouletteTable::CountClaim(Item& prize) {
  // Read from the counters, not from `groupType`: a hero prize paid in coins still counts as a win
  // of the hero group.
  const GroupType drawnFrom = prize.data->folderGroup;
  // The win is booked before the tries, so a win on the last try of a window is cleared together
  // with it.
  prize.IncrementGoods();
  if (Group* group = FindGroup(drawnFrom)) group->IncrementGoods();
  // One claim is a try for every group and every prize, won or not. That is what raises the weight
  // of those that did not come up.
  for (Group& group : groups) {
    group.IncrementTries();
    group.CheckAndSet();
    for (Item& item : group.itemsInGroup) {
      item.IncrementTries();
      item.CheckAndSet();
    }
  }
}

namespace {
HeroType FirstLocked(HeroType guide, HeroRareType rarity, const Settings* settings) {
  SaveFile* save = SaveFile::Instance();
  const std::vector<HeroType>& unlocked = save->heroSaveSettings.unlockedHeroes;
  // The guide hero comes first while it is locked, without a look at its rarity.
  if (std::find(unlocked.begin(), unlocked.end(), guide) == unlocked.end()) return guide;
  // After that, the first closed hero of the wanted rarity is taken, in list order. A hero without
  // a card in the settings is passed over.
  for (HeroType hero : save->heroSaveSettings.GetClosedSkins()) {
    const HeroCard* card = settings ? settings->heroStoreData.Find(hero) : nullptr;
    if (card && card->rareType == rarity) return hero;
  }
  return HeroType::None;
}
}  // namespace

HeroType RouletteTable::GetLockedHeroType() const {
  return FirstLocked(HeroType::Joker, HeroRareType::normal, settings);
}

HeroType RouletteTable::GetSpecialLockedHeroType() const {
  return FirstLocked(HeroType::HarleyQueen, HeroRareType::epic, settings);
}

// Takes the lowest pack number not opened yet and makes no random draw: with 0, 1 and 3 opened it
// picks 2. When all are open `closedLevelPack` keeps its old value, so `hasClosedLevelPack` has to
// be read first.
void RouletteTable::GetRandomLevelPack() {
  hasClosedLevelPack = false;
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  const std::vector<int>& opened = profile->OpenedPacks();
  for (size_t i = 0; i < EnumCount<LevelPackType>(); ++i) {
    const int pack = static_cast<int>(i);
    if (std::find(opened.begin(), opened.end(), pack) == opened.end()) {
      closedLevelPack = pack;
      hasClosedLevelPack = true;
      return;
    }
  }
}

// The pointer leads into `groups` and is good only until that list is replaced, as LoadLayout
// does.
Group* RouletteTable::FindGroup(GroupType type) {
  for (Group& group : groups)
    if (group.groupType == type) return &group;
  return nullptr;
}

// Gives the first prize with the highest count, or null when the group is missing or empty.
const Item* RouletteTable::LargestPrize(GroupType type) {
  Group* group = FindGroup(type);
  if (!group || group->itemsInGroup.empty()) return nullptr;
  int highest = group->itemsInGroup.front().count;
  for (const Item& item : group->itemsInGroup) highest = std::max(highest, item.count);
  for (const Item& item : group->itemsInGroup)
    if (item.count >= highest) return &item;
  return nullptr;
}

// Takes the first match in table order, so counts should rise for the closest fit. With 100, 500
// and 1000, an amount of 300 gives the 500 prize, and 2000 falls back to the 1000 one.
const Item* RouletteTable::PrizeForAmount(GroupType type, int amount) {
  if (Group* group = FindGroup(type))
    for (const Item& item : group->itemsInGroup)
      if (item.count >= amount) return &item;
  return LargestPrize(type);
}

engine::UiImage* RouletteTable::RewardedCard() const {
  // The prize sits on the last card but one. The size test keeps the unsigned subtraction below
  // from wrapping.
  if (allCards.size() < 2) return allCards.empty() ? nullptr : allCards.front().get();
  return allCards[allCards.size() - 2].get();
}

void RouletteTable::SetupCards(const std::string& rewardedSprite) {
  IRouletteRandom& random = RouletteRandom::Get();
  for (size_t i = 0; i < allCards.size(); ++i) {
    engine::UiImage* card = allCards[i].get();
    // Adding 2 to the index avoids a subtraction that would wrap with fewer than two cards.
    if (i + 2 == allCards.size()) {
      if (card) card->setSpritePath(rewardedSprite);
      continue;
    }
    if (groups.empty()) continue;
    // The other cards are only for show: group and prize are picked evenly, without weights.
    const Group& group = groups[static_cast<size_t>(random.Range(0, static_cast<int>(groups.size())))];
    if (group.itemsInGroup.empty()) continue;
    const Item& item =
        group.itemsInGroup[static_cast<size_t>(random.Range(0, static_cast<int>(group.itemsInGroup.size())))];
    if (card) card->setSpritePath(item.sprite);
  }
}

bool RouletteTable::HasClosedSkins(bool epic) const {
  SettingsInstanceInspector inspector;
  HeroesAPI api(&inspector, settings);
  return api.HasClosedSkins(epic ? HeroRareType::epic : HeroRareType::normal);
}

bool RouletteTable::Unusable(HeroType hero) const {
  // No hero at all counts as unusable, so the prize is exchanged.
  if (hero == HeroType::None) return true;
  const std::vector<HeroType>& unlocked = SaveFile::Instance()->heroSaveSettings.unlockedHeroes;
  return std::find(unlocked.begin(), unlocked.end(), hero) != unlocked.end();
}

namespace {
/// The reward type a group grants, or nothing for a group whose prizes have no grant.
std::optional<RewardType> GrantedReward(GroupType group) {
  switch (group) {
    case GroupType::coins:
      return RewardType::coins;
    case GroupType::skins:
      return RewardType::skins;
    case GroupType::epickSkinsAndLevelPacks:
      return RewardType::levelPacks;
    case GroupType::energy:
      return RewardType::energy;
    case GroupType::souls:
      return RewardType::souls;
    // Premium has no reward type here, so LayoutFaults reports every prize of a premium group.
    case GroupType::premium:
      return std::nullopt;
  }
  return std::nullopt;
}
}  // namespace

// Collects all faults in one pass and does not stop at the first; an empty list means that these
// checks found nothing.
std::vector<std::string> RouletteTable::LayoutFaults() const {
  std::vector<std::string> faults;
  std::set<std::string> groupFiles;
  if (groups.empty()) faults.push_back("the table has no groups");
  for (const Group& group : groups) {
    const std::string name = EnumName(group.groupType);
    // `insert` gives false for a name already seen. Two groups with one file would overwrite each
    // other's counters.
    if (!groupFiles.insert(name).second) faults.push_back("two groups share the counter file \"" + name + "\"");
    if (group.itemsInGroup.empty()) faults.push_back("group " + name + " has no prizes");
    if (group.length < 1) faults.push_back("group " + name + ": length below 1");
    // The negated comparisons catch NaN as well.
    if (!(group.max > 0) || !(group.k >= 0)) faults.push_back("group " + name + ": max must be above 0, k not below 0");
    std::set<std::string> prizeFiles;
    for (const Item& item : group.itemsInGroup) {
      const std::string file = item.FileName();
      const std::string where = "group " + name + ", prize \"" + file + "\"";
      // Names need to be unique only inside a group, as each group has its own folder.
      if (!prizeFiles.insert(file).second) faults.push_back(where + ": two prizes share one counter file");
      const std::optional<RewardType> granted = GrantedReward(group.groupType);
      if (!granted || item.type != *granted) faults.push_back(where + ": nothing grants this prize");
      if (group.groupType == GroupType::skins && item.itemType != ItemType::normal && item.itemType != ItemType::rare)
        faults.push_back(where + ": a hero prize is normal or rare (an epic hero)");
      // Heroes and level packs are exempt, because their prize is not an amount.
      if (item.count <= 0 && group.groupType != GroupType::skins &&
          group.groupType != GroupType::epickSkinsAndLevelPacks)
        faults.push_back(where + ": count must be above 0");
      if (item.length < 1) faults.push_back(where + ": length below 1");
      if (!(item.max > 0)) faults.push_back(where + ": max must be above 0");
      if (item.sprite.empty()) faults.push_back(where + ": no picture");
    }
  }
  return faults;
}

bool RouletteTable::LoadLayout(const std::string& relativePath, std::string* error) {
  const std::optional<std::string> text = engine::Assets::ReadText(relativePath);
  if (!text) {
    if (error) *error = "cannot read " + relativePath;
    return false;
  }
  // With exceptions turned off, bad text gives a discarded value, which is tested next.
  const nlohmann::ordered_json json = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    if (error) *error = relativePath + " is not JSON";
    return false;
  }
  // Filled apart from this table, so a failed load leaves the present layout as it was.
  RouletteTable loaded;
  if (!engine::TryPopulateFromJson(loaded, json, error)) return false;
  // Only the layout is taken over. InitializeAllGroups then connects the new groups to their saved
  // counters.
  groups = std::move(loaded.groups);
  charsToReward = std::move(loaded.charsToReward);
  exchangePricing = loaded.exchangePricing;
  return true;
}

}  // namespace Brawler

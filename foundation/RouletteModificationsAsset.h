#pragma once

#include <vector>

#include "foundation/GroupType.h"
#include "foundation/ItemType.h"
#include "foundation/RewardType.h"
#include "platform/core/DateTime.h"

namespace Brawler {

/// Spins and wins counted for one roulette group or prize.
struct RouletteModFormulaData {
  int tries = 0;
  int goods = 0;

  template <class V>
  void Fields(V& v) {
    v("tries", tries);
    v("goods", goods);
  }
};

/// The counters of one prize of a group.
struct ItemMod {
  Roulette::RewardType rewardType = Roulette::RewardType::coins;
  Roulette::ItemType rareType = Roulette::ItemType::normal;
  int count = 0;
  RouletteModFormulaData formulaData;

  template <class V>
  void Fields(V& v) {
    v("rewardType", rewardType);
    v("rareType", rareType);
    v("count", count);
    v("formulaData", formulaData);
  }
};

/// The counters of one prize group and of its prizes.
struct GroupMod {
  Roulette::GroupType groupType = Roulette::GroupType::coins;
  RouletteModFormulaData formulaData;
  std::vector<ItemMod> itemMods;

  template <class V>
  void Fields(V& v) {
    v("groupType", groupType);
    v("formulaData", formulaData);
    v("itemMods", itemMods);
  }
};

struct RouletteItemsData {
  std::vector<GroupMod> groupMods;

  template <class V>
  void Fields(V& v) {
    v("groupMods", groupMods);
  }
};

/// The roulette-modifier section of the main save: the modifier counters and dates, and the roulette
/// items' group modifiers. The main save only stores and loads it; nothing in the running game changes
/// it, so an existing save's values go back to the file as they came.
struct RouletteModificationsAsset {
  int showedAds_CoinsMod = 0;
  int showedAds_SoulsMod = 0;
  int lossesCount_EnergyMod = 0;
  int showedAds_EnergyMod = 0;
  engine::DateTime dateTimeLastCharacterPurchasing_SkinsMod = engine::DateTime::MinValue;
  int showedAds_SkinsMod = 0;
  engine::DateTime lastOnlinePlayedDateTime_EpicMod = engine::DateTime::MinValue;
  int showedAds_EpicMod = 0;
  engine::DateTime dateTimeLastDonationWasMade_DonationsMod = engine::DateTime::MinValue;
  engine::DateTime firstDayOfGameWeek_PremiumAccMod = engine::DateTime::MinValue;
  int lastDayNumberOfEnteringGameWeek_PremiumAccMod = 0;
  int timesPlayerEnteringTheGameInWeek_PremiumAccMod = 0;
  engine::DateTime firstDayOfGameMonth_PremiumAccMod = engine::DateTime::MinValue;
  int lastDayNumberOfEnteringGameMonth_PremiumAccMod = 0;
  int timesPlayerEnteringTheGameInMonth_PremiumAccMod = 0;
  int wonOneDayTime_PremiumAccMod = 0;
  int wonThreeDayTime_PremiumAccMod = 0;
  int showedAds_PremiumAccMod = 0;
  RouletteItemsData rouletteItemsData;

  template <class V>
  void Fields(V& v) {
    v("showedAds_CoinsMod", showedAds_CoinsMod);
    v("showedAds_SoulsMod", showedAds_SoulsMod);
    v("lossesCount_EnergyMod", lossesCount_EnergyMod);
    v("showedAds_EnergyMod", showedAds_EnergyMod);
    v("dateTimeLastCharacterPurchasing_SkinsMod", dateTimeLastCharacterPurchasing_SkinsMod);
    v("showedAds_SkinsMod", showedAds_SkinsMod);
    v("lastOnlinePlayedDateTime_EpicMod", lastOnlinePlayedDateTime_EpicMod);
    v("showedAds_EpicMod", showedAds_EpicMod);
    v("dateTimeLastDonationWasMade_DonationsMod", dateTimeLastDonationWasMade_DonationsMod);
    v("firstDayOfGameWeek_PremiumAccMod", firstDayOfGameWeek_PremiumAccMod);
    v("lastDayNumberOfEnteringGameWeek_PremiumAccMod", lastDayNumberOfEnteringGameWeek_PremiumAccMod);
    v("timesPlayerEnteringTheGameInWeek_PremiumAccMod", timesPlayerEnteringTheGameInWeek_PremiumAccMod);
    v("firstDayOfGameMonth_PremiumAccMod", firstDayOfGameMonth_PremiumAccMod);
    v("lastDayNumberOfEnteringGameMonth_PremiumAccMod", lastDayNumberOfEnteringGameMonth_PremiumAccMod);
    v("timesPlayerEnteringTheGameInMonth_PremiumAccMod", timesPlayerEnteringTheGameInMonth_PremiumAccMod);
    v("wonOneDayTime_PremiumAccMod", wonOneDayTime_PremiumAccMod);
    v("wonThreeDayTime_PremiumAccMod", wonThreeDayTime_PremiumAccMod);
    v("showedAds_PremiumAccMod", showedAds_PremiumAccMod);
    v("rouletteItemsData", rouletteItemsData);
  }
};

}  // namespace Brawler

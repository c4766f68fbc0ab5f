/*
 * Checks how the roulette's counters and modifiers are kept on disk, and the calendar rules that
 * go with their dates. Records go through SaveAndLoad to files below the test's folder, are loaded
 * and saved again, and the two sets of bytes are compared; the content is JSON, enciphered by
 * LoadManager and then wrapped by SerializedString. A group has a file of its own, and its prizes
 * have theirs in a folder named after the group, so the names are the keys by which records are
 * found. Other tests feed in damaged files and a spent window to see that fresh records take their
 * place.
 */
#include <gtest/gtest.h>

#include "RouletteFixture.h"
#include "foundation/LoadManager.h"
#include "foundation/SerializedString.h"
#include "platform/core/Log.h"

namespace Brawler {
namespace {

using namespace Roulette;
using test::MakeGroup;
using test::Prize;
using test::ReadBytes;

class RouletteFilesTest : public test::RouletteTest {};

TEST_F(RouletteFilesTest, CounterFilesLiveUnderTheirGroupAndPrizeNames) {
  Group coins = MakeGroup(GroupType::coins, 3, {Prize(RewardType::coins, ItemType::normal, 100, 3)});
  // Initialization creates the missing files for the group and for each of its prizes.
  coins.GroupAssetInitialization();
  EXPECT_TRUE(test::Exists(folder / "Save/rew/coins"));
  // A prize's file is named by its count and type. The space before "folder" is part of the path,
  // and without it counters already saved would not be found.
  EXPECT_TRUE(test::Exists(folder / "Save/rew/ folder coins/100 coins"));
  // The folder path ends with a slash, so a file name can be appended directly.
  EXPECT_EQ(PathsAndNames::RewardFolderWithType(GroupType::epickSkinsAndLevelPacks),
            folder.path + "/Save/rew/ folder epickSkinsAndLevelPacks/");
  EXPECT_EQ(PathsAndNames::PremiumAccountModPath(), folder.path + "/Save/RMod/PMod");
}

TEST_F(RouletteFilesTest, GroupAndPrizeCounterFilesRoundTripByteForByte) {
  // The group's file is chosen by the name "souls", not by the type field, which says coins here.
  // For a prize the folder comes from the type passed to the save call.
  RouletteReward group{"souls", GroupType::coins, 3, 1};
  RouletteReward prize{"20 souls", GroupType::souls, 4, 2};
  SaveAndLoad::SaveRewardAsset(group);
  SaveAndLoad::SaveRewardAsset(prize, GroupType::souls);
  const std::string groupPath = folder / "Save/rew/souls";
  const std::string prizePath = folder / "Save/rew/ folder souls/20 souls";
  const std::string groupBytes = ReadBytes(groupPath), prizeBytes = ReadBytes(prizePath);

  // Loading needs only the name, plus the group for a prize; the counters in the argument are left
  // at their defaults and come back filled from the file.
  auto groupBack = SaveAndLoad::LoadRewardAsset(RouletteReward{"souls"});
  auto prizeBack = SaveAndLoad::LoadRewardAsset(RouletteReward{"20 souls"}, GroupType::souls);
  EXPECT_EQ(groupBack->tries, 3);
  EXPECT_EQ(groupBack->goods, 1);
  EXPECT_EQ(prizeBack->tries, 4);
  EXPECT_EQ(prizeBack->goods, 2);
  // The first bytes were read above, before this overwrites the files. Equal bytes mean that
  // nothing was lost in loading and that the enciphering gives the same output for the same text.
  SaveAndLoad::SaveRewardAsset(*groupBack);
  SaveAndLoad::SaveRewardAsset(*prizeBack, GroupType::souls);
  EXPECT_EQ(ReadBytes(groupPath), groupBytes);
  EXPECT_EQ(ReadBytes(prizePath), prizeBytes);
  // The enciphered text holds the record's two fields and nothing else.
  std::string text = LoadManager::Decrypt(SerializedString::Unwrap(prizeBytes));
  // Name and group type are not stored, since the path carries them. The ordered JSON type makes
  // the comparison depend on field order as well.
  EXPECT_EQ(nlohmann::ordered_json::parse(text), nlohmann::ordered_json::parse(R"({"tries":4,"goods":2})"));
}

TEST_F(RouletteFilesTest, AllSevenModifierFilesRoundTripByteForByteWithTheirDates) {
  const engine::DateTime purchase(2026, 2, 1, 8, 30, 0, engine::DateTimeKind::Utc);
  const engine::DateTime online(2025, 12, 31, 23, 0, 0, engine::DateTimeKind::Utc);
  SaveAndLoad::SaveCoinMod(CoinData{2});
  SaveAndLoad::SaveSoulMod(SoulsData{3});
  SaveAndLoad::SaveSkinMod(SkinData{purchase, 4});
  SaveAndLoad::SaveEnergyMod(EnergyData{7, 5});
  SaveAndLoad::SaveEliteGiftsMod(EliteGiftsData{online, 6});
  // The values go by position: the sixth is timesPlayerEnteringTheGameInMonth and the last is
  // ShowedAds. Different numbers in neighbouring counters expose a swapped pair.
  SaveAndLoad::SavePremiumMod(PremiumAccountData{purchase, 2, 3, online, 4, 5, 1, 0, 8});
  SaveAndLoad::SaveDonationAsset(DonationData{online});
  // The index in this list ties each name to its saved bytes; the date check at the end relies on
  // SNMod being number 2.
  const std::vector<std::string> names = {"CMod", "SLMod", "SNMod", "EMod", "EGMod", "PMod", "DMod"};
  std::vector<std::string> before;
  for (const std::string& name : names) before.push_back(ReadBytes(folder / ("Save/RMod/" + name)));

  auto* mods = MakeManager();  // reads all seven
  EXPECT_EQ(mods->coinData.ShowedAds, 2);
  EXPECT_EQ(mods->skinData.DateOfTheLastCharacterPurchase.value, purchase);
  EXPECT_EQ(mods->eliteGiftsData.LastOnlinePlayDate.value, online);
  EXPECT_EQ(mods->energyData.losesCount, 7);
  EXPECT_EQ(mods->premiumAccountData.timesPlayerEnteringTheGameInMonth, 5);
  EXPECT_EQ(mods->premiumAccountData.ShowedAds, 8);
  EXPECT_EQ(mods->donationData.dateTimeOfLastDonation.value, online);

  SaveAndLoad::SaveCoinMod(mods->coinData);
  SaveAndLoad::SaveSoulMod(mods->soulsData);
  SaveAndLoad::SaveSkinMod(mods->skinData);
  SaveAndLoad::SaveEnergyMod(mods->energyData);
  SaveAndLoad::SaveEliteGiftsMod(mods->eliteGiftsData);
  SaveAndLoad::SavePremiumMod(mods->premiumAccountData);
  SaveAndLoad::SaveDonationAsset(mods->donationData);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(ReadBytes(folder / ("Save/RMod/" + names[i])), before[i]) << names[i];
  // Dates are tick counts under their field names.
  const auto skin = nlohmann::ordered_json::parse(LoadManager::Decrypt(SerializedString::Unwrap(before[2])));
  // The date is read as a 64-bit integer because tick counts of this size are past 2^53, where a
  // double no longer holds every whole number.
  EXPECT_EQ(skin["DateOfTheLastCharacterPurchase"].get<long long>(), purchase.Ticks());
}

TEST_F(RouletteFilesTest, ADamagedFileGivesAFreshRecordALogLineAndIsKeptAside) {
  SaveAndLoad::SaveEnergyMod(EnergyData{3, 1});
  const std::string path = folder / "Save/RMod/EMod";
  const std::string good = ReadBytes(path);
  // This text unwraps, deciphers and parses without trouble; it fails only when a string and an
  // array are to be read as numbers.
  const std::string wrongShape =
      SerializedString::Wrap(LoadManager::Encrypt(R"({"losesCount":"many","ShowedAds":[]})"));
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case breaks at a different depth: the wrapping, the Base64 text inside it, the types of
  // the fields, or the kind of the top JSON value.
  for (const Case& c :
       {Case{"truncated", good.substr(0, good.size() / 2)}, Case{"bad length", "\xff\xff\xff\x7f" + good},
        Case{"bad Base64", SerializedString::Wrap("%%% not base64 %%%")}, Case{"wrong shape", wrongShape},
        Case{"not an object", SerializedString::Wrap(LoadManager::Encrypt("[1,2,3]"))}}) {
    // Clears copies set aside by the case before, which would otherwise satisfy the last check for
    // this one.
    std::filesystem::remove_all(folder / "Save/RMod");
    test::WriteBytes(path, c.bytes);
    // A new capture for each case, so an earlier case's log line cannot count for it.
    engine::LogCapture log;
    const EnergyData read = SaveAndLoad::LoadEnergyMod();
    EXPECT_EQ(read.losesCount, 0) << c.what;
    EXPECT_EQ(read.ShowedAds, 0) << c.what;
    EXPECT_TRUE(log.Contains("did not read; it is kept aside")) << c.what;
    EXPECT_FALSE(SaveManager::SetAsideCopies(path).empty()) << c.what;
  }
}

TEST_F(RouletteFilesTest, AGroupWhoseWindowIsSpentStartsANewOne) {
  // Five tries are the full length of the group's window. The prize's own counters, 9 and 4, are
  // reset along with the group's.
  SaveAndLoad::SaveRewardAsset(RouletteReward{"coins", GroupType::coins, 5, 2});
  SaveAndLoad::SaveRewardAsset(RouletteReward{"100 coins", GroupType::coins, 9, 4}, GroupType::coins);
  Group coins = MakeGroup(GroupType::coins, 3, {Prize(RewardType::coins, ItemType::normal, 100, 3)});
  coins.GroupAssetInitialization();
  EXPECT_EQ(coins.data->tries, 0);
  EXPECT_EQ(coins.data->goods, 0);
  EXPECT_EQ(coins.itemsInGroup[0].data->tries, 0);
  // Loads the prize once more from disk to show that the reset was saved and not just made in
  // memory.
  EXPECT_EQ(SaveAndLoad::LoadRewardAsset(RouletteReward{"100 coins"}, GroupType::coins)->tries, 0);
}

TEST(RouletteDaysTest, WeeksMonthsAndWholeDays) {
  const engine::DateTime monday(2026, 12, 28);
  // The week starts after the given day: the day itself is out, the 7th day after it is in even at
  // 23:00, and the 8th is out.
  EXPECT_FALSE(DateAndTimeExtensions::IsDayContainsInThisWeek(monday, monday));
  EXPECT_TRUE(DateAndTimeExtensions::IsDayContainsInThisWeek(engine::DateTime(2027, 1, 4, 23, 0, 0), monday));
  EXPECT_FALSE(DateAndTimeExtensions::IsDayContainsInThisWeek(engine::DateTime(2027, 1, 5), monday));
  // 30 days on still belongs to the month, 31 days on does not.
  EXPECT_TRUE(DateAndTimeExtensions::IsDayExistInGameMonth(engine::DateTime(2027, 1, 27), monday));
  EXPECT_FALSE(DateAndTimeExtensions::IsDayExistInGameMonth(engine::DateTime(2027, 1, 28), monday));
  // Across the new year the span still counts up; an earlier date gives 0.
  EXPECT_EQ(DateAndTimeExtensions::WholeDaysBetween(monday, engine::DateTime(2027, 1, 2, 0, 1, 0)), 5);
  // The reversed span is held at 0 and does not become -5.
  EXPECT_EQ(DateAndTimeExtensions::WholeDaysBetween(engine::DateTime(2027, 1, 2), monday), 0);
}

}  // namespace
}  // namespace Brawler

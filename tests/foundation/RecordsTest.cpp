/*
 * Checks the upgrade, local statistics and daily quest records on creation, on taking over a plain
 * JSON file and on counting. Results are read both from the live object and from the file, which
 * shows that creating a record or adding to a statistic writes to disk without a separate save
 * call. The last test watches the log while a damaged profile and a missing pass phrase provoke
 * complaints.
 */
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PassPhrases.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "progression/LocalStatsData.h"
#include "progression/UpgradesData.h"
#include "rewards/DailyQuestData.h"

namespace Brawler {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

class RecordsTest : public test::FoundationTest {};

TEST_F(RecordsTest, AFreshUpgradesRecordHoldsOneZeroRecordOfEveryKind) {
  auto* data = Upgrades::UpgradesData::CreateInstance();
  EXPECT_EQ(data->localPlayer.weaponUpgrades.size(), 11u);
  EXPECT_EQ(data->localPlayer.shieldUpgrades.size(), 4u);
  EXPECT_EQ(data->localPlayer.bonusUpgrades.size(), 6u);
  // The other player's list is checked only after this call, which fills it with the same 11
  // weapon kinds.
  data->SetBotUpgrades();
  EXPECT_EQ(data->otherPlayer.weaponUpgrades.size(), 11u);
  EXPECT_EQ(data->localPlayer.weaponUpgrades.back().type, WeaponType::None);
  ASSERT_NE(data->GetUpgradeData(Upgrades::ShieldType::mirror, false), nullptr);
  const auto json =
      nlohmann::ordered_json::parse(MD5Cryptography().Decrypting(ReadBytes(folder / "Save/UpgradesData")));
  EXPECT_EQ(json.begin().key(), "localPlayer");
  // The kind is saved as a number, and entry 3 holds kind 3, so the position in the list matches
  // the kind.
  EXPECT_EQ(json["localPlayer"]["weaponUpgrades"][3]["type"], 3);
  EXPECT_EQ(json.back(), 0);  // hideFlags
}

TEST_F(RecordsTest, AJsonUpgradesFileIsMovedOnceWithoutDoubling) {
  // The old form has its lists at the top level, with no localPlayer around them, and names just
  // one weapon. After the move there must still be 11: the entry of type 3 takes the place of the
  // zero Pistol record instead of being added as a twelfth.
  WriteBytes(
      folder / "upgradesData.json",
      R"({"weaponUpgrades": [{"type": 3, "damage": 2.5, "level": 1}], "shieldUpgrades": [], "bonusUpgrades": []})");
  auto* data = Upgrades::UpgradesData::CreateInstance();
  EXPECT_FALSE(Exists(folder / "upgradesData.json"));
  EXPECT_EQ(data->localPlayer.weaponUpgrades.size(), 11u);
  EXPECT_FLOAT_EQ(data->GetUpgradeData(WeaponType::Pistol, true)->damage, 2.5f);
}

TEST_F(RecordsTest, LocalStatisticsMoveOnceAndNameTheirCounters) {
  WriteBytes(folder / "localstats.json", R"({"stats": {"victories": 7}})");
  auto* stats = LocalStatsData::CreateInstance();
  EXPECT_EQ(stats->GetLocalStat(LocalStat::victories), 7);
  EXPECT_FALSE(Exists(folder / "localstats.json"));
  // Without an amount the counter goes up by one, and the file read next already holds it under
  // its name.
  stats->AddLocalStat(LocalStat::hand);
  const auto json =
      nlohmann::ordered_json::parse(MD5Cryptography().Decrypting(ReadBytes(folder / "Save/LocalStatsData")));
  EXPECT_EQ(json["stats"]["victories"], 7);
  EXPECT_EQ(json["stats"]["hand"], 1);
}

TEST_F(RecordsTest, DailyStatisticsCountOnlyAfterTheGuidedMenu) {
  auto* profile = PlayerGlobalSettings::CreateInstance();
  auto* quests = DailyQuestData::Instance();
  ASSERT_EQ(quests->statisticList.size(), 35u);
  // One step short of the end of the guided menu: the win below is dropped and not made up for
  // later, so the count after step 5 is 1 and not 2.
  profile->customMenu = 4;
  quests->AddStatistic(DailyStatName::wins, 1);
  EXPECT_EQ(quests->statisticList[0].intValue, 0);
  profile->customMenu = 5;
  quests->AddStatistic(DailyStatName::wins, 1);
  quests->AddStatistic(DailyStatName::levelPlayed, std::string("3"));
  quests->AddStatistic(DailyStatName::levelPlayed, std::string("3"));
  quests->AddStatistic(DailyStatName::levelPlayed, 1);  // a set statistic takes no number
  EXPECT_EQ(quests->statisticList[0].intValue, 1);
  // The same level was reported twice but is listed once.
  EXPECT_EQ(quests->statisticList[3].listValue, std::vector<std::string>{"3"});
  EXPECT_EQ(quests->statisticList[3].intValue, 0);
  EXPECT_TRUE(Exists(folder / "DailyQuests/dailyQuestData.json"));
}

TEST_F(RecordsTest, PassPhrasesNeverReachTheLog) {
  // Must exist before the damaged file is loaded, or its complaints would escape the checks below.
  engine::LogCapture log;
  WriteBytes(folder / "Save/PlayerGlobalSettings", "damaged");
  PlayerGlobalSettings::CreateInstance()->SaveToDefaultPath();
  // Without a configured pass phrase the complaint names the setting, never a value.
  const std::string assets = engine::Assets::Root();
  // Points the assets at the data folder, where no pass phrase is configured, just while the
  // object is built. The old root is put back before the checks, which ask for the real phrases to
  // search the log for them.
  engine::Assets::SetRoot(folder.path);
  MD5Cryptography unkeyed;
  engine::Assets::SetRoot(assets);
  EXPECT_FALSE(unkeyed.IsReady());
  EXPECT_TRUE(log.Contains("saveFiles"));
  EXPECT_FALSE(log.Contains(PassPhrases::SaveFiles()));
  EXPECT_FALSE(log.Contains(PassPhrases::DataFiles()));
}

}  // namespace
}  // namespace Brawler

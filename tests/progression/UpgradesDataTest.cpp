/*
 * Drives the purchase steps on a table with one pistol. Each Upgrade call draws a stat that can
 * still rise, moves it by its share, and on a tier's last level sets the listed stats to their
 * exact totals, starts the next tier, saves and reports. The fixture replaces the loaded tables
 * with its own, fixes the random seed, and links one Reports object as both the daily quests and
 * the achievements. Prices, shares and screen values are computed from the same tables and
 * records. The later tests cover the opponent's lists, the text form and the enciphered save.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "FoundationTest.h"
#include "foundation/MD5Cryptography.h"
#include "platform/core/Log.h"
#include "progression/AchievementStats.h"
#include "progression/ProgressionLinks.h"
#include "progression/UpgradesData.h"

namespace Brawler::Upgrades {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;
using F = WeaponUpgradeField;

WeaponUpgradeTier Tier(int levels, std::vector<WeaponUpgradeFieldData> fields) { return {levels, std::move(fields)}; }

// Counts what the purchase steps report to the daily quests and the achievements.
struct Reports : IDailyQuestStatistics, AchievementStats {
  // A stat that was not reported has no entry, so an empty map proves that nothing was sent.
  // Reading with [] adds an entry, so check for empty before reading.
  std::map<ProgressionDailyStat, int> daily;
  int upgrade = 0;
  int shown = 0;
  void AddStatistic(ProgressionDailyStat stat, int value) override { daily[stat] += value; }
  // Answers with the running count, so the code under test sees what it has already reported.
  int GetStatistic(StatName stat) override { return stat == StatName::upgrade ? upgrade : 0; }
  void IncrementLocalStat(StatName stat, int amount, bool) override {
    if (stat == StatName::upgrade) upgrade += amount;
  }
  void ShowNewAchievements() override { ++shown; }
};

class UpgradesDataTest : public test::FoundationTest {
 protected:
  // The instance is made first and its tables are replaced afterwards. The settings pointer is
  // shared, so a test that edits PistolSetting() changes what the next purchase uses. The fixed
  // seed makes each run draw the same stats.
  void SetUp() override {
    ProgressionLinks::dailyQuests = &reports;
    AchievementStats::instance = &reports;
    settings = std::make_shared<UpgradeSettings>();
    WeaponUpgradeSetting pistol;
    pistol.type = WeaponType::Pistol;
    pistol.info.coinPrice = 500;
    pistol.info.soulsPrice = 10;
    pistol.tier1 = Tier(3, {{F::damage, 2}, {F::rate, -0.03f}});
    pistol.tier2 = Tier(4, {{F::damage, 3}, {F::distance, 4}});
    pistol.tier3 = Tier(5, {{F::damage, 4}, {F::extraShot, 2}, {F::cooldown, -0.3f}});
    settings->weaponUpgrades.push_back(pistol);
    data = UpgradesData::CreateInstance();
    data->settings = settings;
    data->SeedRandom(7);
  }
  // The links point at a member of the fixture and would dangle once the test object is gone.
  void TearDown() override {
    ProgressionLinks::dailyQuests = nullptr;
    AchievementStats::instance = nullptr;
  }
  // Looks the record up on each call, so it stays right after a test replaces `data`. The
  // reference is to the live record, and writing through it changes what the next purchase sees.
  WeaponUpgradeData& Pistol() { return *data->GetUpgradeData(WeaponType::Pistol, true); }
  // Refers into a vector. A push_back to weaponUpgrades can move the entries, so fetch it again
  // and do not hold the reference.
  WeaponUpgradeSetting& PistolSetting() { return settings->weaponUpgrades[0]; }
  // Makes one purchase that must succeed and returns the number of the stat drawn.
  int Buy(WeaponType type = WeaponType::Pistol) {
    int id = -1;
    EXPECT_TRUE(data->Upgrade(type, id));
    return id;
  }

  Reports reports;
  std::shared_ptr<UpgradeSettings> settings;
  UpgradesData* data = nullptr;
};

// The coin price rises by 100 for each level bought, counted over all tiers. At i = 4 the pistol
// has 3 levels from tier 1 and 1 from tier 2, so it costs 500 + 4 * 100 = 900. Souls rise by 5 a
// level, but the extra stops at 15, so 10 becomes at most 25.
TEST_F(UpgradesDataTest, PricesRiseByLevelAcrossTiersAndAFinishedItemCannotBePaid) {
  // Tier 1 of 3 levels, tier 2 of 4.
  const std::vector<int> coins = {500, 600, 700, 800, 900, 1000, 1100, 1200, 1300};
  const std::vector<int> souls = {10, 15, 20, 25, 25, 25, 25, 25, 25};
  for (size_t i = 0; i < coins.size(); ++i) {
    SCOPED_TRACE(i);
    // Prices are read before the purchase, so entry i is the price with i levels already bought.
    EXPECT_EQ(data->GetCoinPrice(PistolSetting()), coins[i]);
    EXPECT_EQ(data->GetSoulsPrice(PistolSetting()), souls[i]);
    Buy();
  }
  // A copy, so that marking it finished leaves the live record alone.
  WeaponUpgradeData finished = Pistol();
  finished.currentTier = 3;
  EXPECT_EQ(PistolSetting().ExtraPrice(100, finished), INT_MAX);
  EXPECT_EQ(PistolSetting().GetCoinPrice(finished), INT_MAX);  // not base + INT_MAX
  // Levels from a damaged or edited file never wrap a price around.
  WeaponUpgradeData huge = Pistol();
  huge.currentTier = 2;
  // Adding the 7 levels of the first two tiers to this would already pass INT_MAX, so the count
  // and the price both have to stop at the limit. The souls extra has its own cap and stays at 15.
  huge.level = INT_MAX - 2;
  EXPECT_EQ(PistolSetting().GetCoinPrice(huge), INT_MAX);
  EXPECT_EQ(PistolSetting().ExtraSouls(5, huge), 15);
}

// The levels are divided evenly, and what is left over goes one each to the stats with the largest
// totals by size. With 5 levels and two stats each gets 2, and the fifth goes to rate, since 3 is
// more than 2. A share is at least 1, even with more stats than levels or with an empty list.
TEST_F(UpgradesDataTest, ShareCountsGiveTheLargestTotalsTheExtraLevels) {
  struct Case {
    int levels;
    std::vector<WeaponUpgradeFieldData> fields;
    F field;
    int shares;
  };
  const std::vector<Case> cases = {
      {5, {{F::damage, 2}, {F::rate, -3}}, F::rate, 3},  // |−3| is the largest
      {5, {{F::damage, 2}, {F::rate, -3}}, F::damage, 2},
      {2, {{F::damage, 1}, {F::rate, 1}, {F::spread, 1}}, F::spread, 1},  // fewer levels than stats
      {2, {{F::damage, 1}, {F::rate, 1}, {F::spread, 1}}, F::damage, 1},
      {7, {{F::damage, 1}, {F::rate, 1}, {F::spread, 1}}, F::damage, 3},  // equal totals keep list order
      {7, {{F::damage, 1}, {F::rate, 1}, {F::spread, 1}}, F::rate, 2},
      {4, {}, F::damage, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UpgradesData::UpgradeK(WeaponType::None, c.field, Tier(c.levels, c.fields)), c.shares);
}

// On the last level of a tier the level returns to 0 and currentTier goes up by one. Setting the
// stats to their totals at that point removes the rounding left by adding shares. Over all tiers
// damage ends at 2 + 3 + 4 = 9, after 3 + 4 + 5 = 12 purchases with one report each.
TEST_F(UpgradesDataTest, ATierReachesEveryTotalExactlyWhenItCompletes) {
  for (int i = 0; i < 2; ++i) Buy();
  EXPECT_EQ(Pistol().level, 2);
  EXPECT_EQ(Pistol().currentTier, 0);
  Buy();
  EXPECT_EQ(Pistol().level, 0);
  EXPECT_EQ(Pistol().currentTier, 1);
  EXPECT_FLOAT_EQ(Pistol().damage, 2);
  EXPECT_FLOAT_EQ(Pistol().rate, -0.03f);
  for (int i = 0; i < 4 + 5; ++i) Buy();
  EXPECT_EQ(Pistol().currentTier, 3);
  EXPECT_FLOAT_EQ(Pistol().damage, 9);
  EXPECT_FLOAT_EQ(Pistol().distance, 4);
  EXPECT_FLOAT_EQ(Pistol().extraShot, 2);
  EXPECT_FLOAT_EQ(Pistol().cooldown, -0.3f);
  EXPECT_EQ(reports.daily[ProgressionDailyStat::upgrade], 12);
  // A finished item takes no further step, and nothing is charged for it.
  const std::string saved = ReadBytes(folder / "Save/UpgradesData");
  int id = -1;
  EXPECT_FALSE(data->Upgrade(WeaponType::Pistol, id));
  // A refusal sets the id to 0, which is also the number of a stat, so callers have to go by the
  // returned bool.
  EXPECT_EQ(id, 0);
  // The purchases above saved the file themselves; equal bytes show that the refused step left it
  // as it was.
  EXPECT_EQ(ReadBytes(folder / "Save/UpgradesData"), saved);
  EXPECT_EQ(reports.daily[ProgressionDailyStat::upgrade], 12);
}

TEST_F(UpgradesDataTest, ASeededDrawRepeatsAndOnlyDrawsStatsThatCanStillRise) {
  std::vector<int> first;
  for (int i = 0; i < 12; ++i) first.push_back(Buy());
  // A repeat needs the same starting records as well as the same seed, because the choice is made
  // among the stats that can still rise. The seed is set last, just before the purchases.
  data->ClearData();
  data->CheckWeaponList(false);
  data->SeedRandom(7);
  std::vector<int> again;
  for (int i = 0; i < 12; ++i) again.push_back(Buy());
  EXPECT_EQ(first, again);
  // Tier 1 draws damage and rate only, tier 2 damage and distance, tier 3 its three stats.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(first[i] == int(F::damage) || first[i] == int(F::rate)) << i;
  // Purchases 3 to 6 fall in tier 2 and 7 to 11 in tier 3, after the three of tier 1.
  for (int i = 3; i < 7; ++i) EXPECT_TRUE(first[i] == int(F::damage) || first[i] == int(F::distance)) << i;
  for (int i = 7; i < 12; ++i)
    EXPECT_TRUE(first[i] == int(F::damage) || first[i] == int(F::extraShot) || first[i] == int(F::cooldown)) << i;
}

TEST_F(UpgradesDataTest, TheDrawIsEvenAmongTheStatsThatCanRise) {
  // Four levels over two stats of equal totals: the first step picks either one about half the time.
  PistolSetting().tier1 = Tier(4, {{F::damage, 2}, {F::spread, -2}});
  std::map<int, int> picks;
  for (int run = 0; run < 400; ++run) {
    // Clears the record before each draw, so that all 400 are first steps. The generator is not
    // reseeded here, or each run would pick the same stat.
    Pistol().ClearAll();
    picks[Buy()]++;
  }
  // Checked before the [] reads below, which would add a missing stat and hide that it was not
  // drawn.
  EXPECT_EQ(picks.size(), 2u);
  // An even draw gives about 200 of 400 with a standard deviation of 10, so 150 leaves wide room
  // while still catching a lopsided choice.
  EXPECT_GT(picks[int(F::damage)], 150);
  EXPECT_GT(picks[int(F::spread)], 150);
}

TEST_F(UpgradesDataTest, WithNoStatLeftToRaiseAStepChangesAndChargesNothing) {
  // Every listed stat already at its target before the last level: the step that would have drawn
  // for ever now refuses.
  PistolSetting().tier1 = Tier(3, {{F::damage, 2}});
  Pistol().damage = 2;
  // Level 1 of 3 means the next step does not complete the tier, so it needs a stat to draw, and
  // the only one is at its target.
  Pistol().level = 1;
  // The record was edited directly, so it is saved here to give the later comparison a file that
  // matches it.
  data->SaveToDefaultPath();
  const std::string saved = ReadBytes(folder / "Save/UpgradesData");
  int id = -1;
  EXPECT_FALSE(data->Upgrade(WeaponType::Pistol, id));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(Pistol().level, 1);
  EXPECT_EQ(ReadBytes(folder / "Save/UpgradesData"), saved);
  // A tier of zeros, and an item without tables, the same.
  PistolSetting().tier1 = Tier(3, {{F::damage, 0}});
  EXPECT_FALSE(data->Upgrade(WeaponType::Pistol, id));
  // ShotGun has no entry in this fixture's tables.
  EXPECT_FALSE(data->Upgrade(WeaponType::ShotGun, id));
  EXPECT_TRUE(reports.daily.empty());
}

TEST_F(UpgradesDataTest, AOneLevelTierCompletesAtOnceAndAFallingStatCountsByItsSize) {
  PistolSetting().tier1 = Tier(1, {{F::cooldown, -0.5f}, {F::damage, 1}});
  // The single level is also the last, so both stats get their totals whichever one was drawn.
  Buy();
  EXPECT_EQ(Pistol().currentTier, 1);
  EXPECT_FLOAT_EQ(Pistol().cooldown, -0.5f);
  EXPECT_FLOAT_EQ(Pistol().damage, 1);  // not drawn, given whole at completion
  // A negative total is reached when its size is within the tolerance of the target's.
  WeaponUpgradeData record;
  // This is 0.00005 away from the target of -0.5 and counts as reached; -0.4 below is 0.1 away and
  // can still move.
  record.cooldown = -0.49995f;
  EXPECT_FALSE(record.CanUpgradeField(F::cooldown, PistolSetting()));
  record.cooldown = -0.4f;
  EXPECT_TRUE(record.CanUpgradeField(F::cooldown, PistolSetting()));
}

TEST_F(UpgradesDataTest, TheUpgradeAchievementCountsTheFirstTierAndEveryFinishedItem) {
  // Copied into a local before push_back, since the source lives in the vector that is about to
  // grow.
  WeaponUpgradeSetting shotgun = PistolSetting();
  shotgun.type = WeaponType::ShotGun;
  settings->weaponUpgrades.push_back(shotgun);
  for (int i = 0; i < 3; ++i) Buy(WeaponType::Pistol);
  EXPECT_EQ(reports.upgrade, 1);
  for (int i = 0; i < 3; ++i) Buy(WeaponType::ShotGun);
  // The first-tier count is given once for the whole profile, so a second gun's first tier adds
  // nothing.
  EXPECT_EQ(reports.upgrade, 1);
  // The 4 + 5 levels left finish the pistol, which counts once more. The achievements were shown
  // twice in all, not after each purchase.
  for (int i = 0; i < 9; ++i) Buy(WeaponType::Pistol);
  EXPECT_EQ(reports.upgrade, 2);
  EXPECT_EQ(reports.shown, 2);
}

TEST_F(UpgradesDataTest, TheScreenShowsTheTierStartUntilAStatReachesItsTotal) {
  PistolSetting().properties.gunAsset = WeaponStartProperties::GunObject{.bulletSpeed = 20, .fireRate = 0.35f};
  PistolSetting().properties.bulletImpactAsset = WeaponStartProperties::ImpactEffectsList{10};
  struct Case {
    F field;
    int tier;
    float value;
    float shown;
    float progress;
  };
  // The shown number is the base value plus the totals of completed tiers, and progress is the
  // part of the current tier covered. For damage 3.5 in tier index 1, the tier starts at 2 and
  // adds 3, so progress is (3.5 - 2) / 3 = 0.5 and the screen shows 10 + 2 = 12. At 5 the total is
  // reached and it shows 15.
  const std::vector<Case> cases = {
      {F::damage, 0, 1, 10, 0.5f},
      {F::damage, 0, 2, 12, 1},
      {F::damage, 1, 3.5f, 12, 0.5f},
      {F::damage, 1, 5, 15, 1},
      {F::damage, 2, 9, 19, 1},
      {F::distance, 1, 4, 24, 1},
      // The interval 0.35 s is shown as 2.9 shots a second, 0.32 s as 3.1.
      {F::rate, 0, 0, 2.9f, 0},
      {F::rate, 0, -0.03f, 3.1f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.field) + " " + std::to_string(c.tier));
    // Only the stat under test is set; the tier is passed as an argument and not taken from the
    // record.
    WeaponUpgradeData record;
    record.SetValue(c.field, c.value);
    const ShopUpgradeValue shown = PistolSetting().GetShopUpgradeValue(c.field, c.tier, record);
    EXPECT_NEAR(shown.shown, c.shown, 1e-4);
    EXPECT_NEAR(shown.progress, c.progress, 1e-4);
  }
}

TEST_F(UpgradesDataTest, RecountRebuildsCompletedTiersAndRedrawsTheLevelsBought) {
  for (int i = 0; i < 5; ++i) Buy();  // tier 1 done, 2 levels of tier 2
  Pistol().damage = 99;               // a stat gone wrong
  // Keeps the tier and level and works the stats out again from the tables, so the false 99 has no
  // effect on the result.
  data->RecountUpgrades();
  EXPECT_EQ(Pistol().currentTier, 1);
  EXPECT_EQ(Pistol().level, 2);
  // The two levels of tier 2 are drawn again, so the exact damage is open. It lies between the 2
  // of tier 1 and 2 + 3 = 5, with a little room for float rounding.
  EXPECT_LE(Pistol().damage, 5.0001f);
  EXPECT_GE(Pistol().damage, 2);
  EXPECT_FLOAT_EQ(Pistol().rate, -0.03f);
}

TEST_F(UpgradesDataTest, TheOtherSideIsACompletedCopyOfWhatItWasGiven) {
  auto profile = std::make_shared<UpgradesList>();
  BotUpgradeTemplate bot;
  bot.level = 0;
  bot.settings = UpgradesList{};
  WeaponUpgradeData strong;
  strong.type = WeaponType::Pistol;
  strong.damage = 4;
  bot.settings->weaponUpgrades.push_back(strong);
  settings->botUpgrades.push_back(bot);
  data->SetBotUpgrades();
  ASSERT_NE(data->GetUpgradeData(WeaponType::Pistol, false), nullptr);
  EXPECT_FLOAT_EQ(data->GetUpgradeData(WeaponType::Pistol, false)->damage, 4);
  // Changing the opponent's record must not reach the template in the tables, or one match would
  // alter the bot for later ones.
  data->GetUpgradeData(WeaponType::Pistol, false)->damage = 1;
  EXPECT_FLOAT_EQ(settings->botUpgrades[0].settings->weaponUpgrades[0].damage, 4);

  // An online opponent's list with one record still answers every lookup.
  UpgradesList online;
  // One mirror shield is all that is sent. The other records have to be filled in, while the 0.2
  // that was received is kept.
  online.shieldUpgrades.push_back({});
  online.shieldUpgrades[0].type = ShieldType::mirror;
  online.shieldUpgrades[0].reflect = 0.2f;
  data->SetOtherMultiUpgrades(online);
  EXPECT_EQ(data->otherPlayer.weaponUpgrades.size(), EnumCount<WeaponType>());
  EXPECT_EQ(data->otherPlayer.bonusUpgrades.size(), EnumCount<BonusType>());
  EXPECT_FLOAT_EQ(data->GetUpgradeData(ShieldType::mirror, false)->reflect, 0.2f);
  for (size_t i = 0; i < EnumCount<ShieldType>(); ++i)
    EXPECT_NE(data->GetUpgradeData(static_cast<ShieldType>(i), false), nullptr);
}

TEST_F(UpgradesDataTest, TheBotSideCanBeWrittenOutToLookAt) {
  data->SetBotUpgrades();
  ASSERT_TRUE(data->SaveBotJSON());
  // The ordered form keeps the keys as they stand in the file. The plain json type sorts them, and
  // bonusUpgrades would then come before weaponUpgrades.
  const auto json = nlohmann::ordered_json::parse(ReadBytes(folder / "upgradesDataBot.json"));
  EXPECT_EQ(json["weaponUpgrades"].size(), EnumCount<WeaponType>());
  EXPECT_EQ(json.begin().key(), "weaponUpgrades");
}

TEST_F(UpgradesDataTest, TheTextFormIsCompactIgnoresStrangersAndRefusesNonsense) {
  for (int i = 0; i < 4; ++i) Buy();
  const std::string text = UpgradesData::ListToText(data->localPlayer);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // rfind with position 0 tests for a prefix. It fixes the order of the fields and the writing of
  // whole floats as 0.0.
  EXPECT_EQ(text.rfind(R"({"weaponUpgrades":[{"type":0,"damage":0.0,"spread":0.0,)", 0), 0u);
  const auto back = UpgradesData::ListFromText(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(UpgradesData::ListToText(*back), text);

  // An unknown key is skipped, and a field that is not given keeps its default, as level does
  // here.
  const auto partial = UpgradesData::ListFromText(R"({"weaponUpgrades":[{"type":3,"damage":1.5,"sparkle":9}]})");
  ASSERT_TRUE(partial);
  ASSERT_EQ(partial->weaponUpgrades.size(), 1u);
  EXPECT_FLOAT_EQ(partial->weaponUpgrades[0].damage, 1.5f);
  EXPECT_EQ(partial->weaponUpgrades[0].level, 0);
  std::string error;
  EXPECT_FALSE(UpgradesData::ListFromText("{ nope", &error));
  // Valid JSON of the wrong shape, a number where a list belongs, is refused just like text that
  // does not parse.
  EXPECT_FALSE(UpgradesData::ListFromText(R"({"weaponUpgrades": 3})", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(UpgradesDataTest, TheEncipheredFileComesBackByteForByte) {
  for (int i = 0; i < 6; ++i) Buy();
  data->SetBotUpgrades();
  const std::string saved = ReadBytes(folder / "Save/UpgradesData");
  const auto json = nlohmann::ordered_json::parse(MD5Cryptography().Decrypting(saved));
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  // The order of the keys is part of the format, which is why the text is parsed into the ordered
  // type.
  EXPECT_EQ(keys, (std::vector<std::string>{"localPlayer", "otherPlayer", "name", "hideFlags"}));
  UpgradesData::DestroyInstance();
  engine.Frame(0.02f);
  // With the backup gone, the new instance can only get its data from the main file.
  std::filesystem::remove(folder / "Save/UpgradesData.bak");
  data = UpgradesData::CreateInstance();
  // Loading and saving again must give the same bytes, so no field, float digit or key order may
  // change on the way.
  data->SaveToDefaultPath();
  EXPECT_EQ(ReadBytes(folder / "Save/UpgradesData"), saved);
  EXPECT_EQ(data->localPlayer.weaponUpgrades.size(), EnumCount<WeaponType>());
}

TEST_F(UpgradesDataTest, ADamagedFileIsKeptAsideAndNotWrittenOver) {
  UpgradesData::DestroyInstance();
  engine.Frame(0.02f);
  // The folder is emptied after the old instance is destroyed, so the damaged text is the only
  // save the new one can find.
  std::filesystem::remove_all(folder / "Save");  // no last good copy either
  WriteBytes(folder / "Save/UpgradesData", "damaged beyond reading");
  // The load happens inside CreateInstance, so the capture has to start before it.
  engine::LogCapture log;
  data = UpgradesData::CreateInstance();
  EXPECT_EQ(data->LastLoad().status, LoadStatus::Unreadable);
  EXPECT_EQ(ReadBytes(folder / "Save/UpgradesData.unreadable"), "damaged beyond reading");
  // The damaged bytes now exist only under the .unreadable name, and no fresh save has taken their
  // place yet.
  EXPECT_FALSE(Exists(folder / "Save/UpgradesData"));
  EXPECT_TRUE(log.Contains("they start from zero"));
  // Even after a failed load the lists hold a record for each weapon, so lookups work and give
  // zeros.
  EXPECT_EQ(data->localPlayer.weaponUpgrades.size(), EnumCount<WeaponType>());
  EXPECT_EQ(data->GetUpgradeData(WeaponType::Pistol, true)->level, 0);
}

}  // namespace
}  // namespace Brawler::Upgrades

/*
 * Checks the upgrade tables as plain data, mostly on a small hand-built table with one pistol.
 * Lookups by item and tier come first, then the totals summed over tiers, since Bound relies on
 * those totals to cut a claimed record down to size. Base values are read from the item's assets
 * or from shared boost data, with 0 as the answer where there is none. The last test loads the
 * shipped asset and holds it to the same CheckData rules that the hand-built table is made to
 * break one by one.
 */
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/UpgradeSettings.h"
#include "platform/core/Log.h"

namespace Brawler::Upgrades {
namespace {

using F = WeaponUpgradeField;

WeaponUpgradeTier Tier(int levels, std::vector<WeaponUpgradeFieldData> fields) { return {levels, std::move(fields)}; }

TEST(UpgradeTierTest, AStatCountsWithItsFirstEntryAndAnEmptyTierHasNoValues) {
  // Damage is listed twice, as 2 and then 9. The lookup stops at the first entry, so the answer is
  // 2 and not 9 or 11.
  const WeaponUpgradeTier twice = Tier(3, {{WeaponUpgradeField::damage, 2}, {WeaponUpgradeField::damage, 9}});
  EXPECT_FLOAT_EQ(twice.GetFieldValue(WeaponUpgradeField::damage), 2);
  EXPECT_TRUE(twice.ValueNotNull(WeaponUpgradeField::damage));
  EXPECT_FALSE(twice.ValueNotNull(WeaponUpgradeField::rate));
  EXPECT_FALSE(twice.AllValuesNull());

  const WeaponUpgradeTier empty;
  EXPECT_TRUE(empty.AllValuesNull());
  // A stat that is not listed reads as 0, so callers can ask for any stat without checking the
  // list first.
  for (size_t i = 0; i < EnumCount<WeaponUpgradeField>(); ++i)
    EXPECT_EQ(empty.GetFieldValue(static_cast<WeaponUpgradeField>(i)), 0);
  // The test is on values, not on the length of the list: a tier that lists rate with 0 still
  // counts as having none.
  EXPECT_TRUE(Tier(2, {{WeaponUpgradeField::rate, 0}}).AllValuesNull());
}

// The numbers are shared by several tests below. Damage is in all three tiers (2, 3, 4), rate only
// falls and only in tier 1, and distance appears only in tier 3. ShotGun is left out on purpose,
// as the item without an entry.
UpgradeSettings PistolOnly() {
  UpgradeSettings settings;
  WeaponUpgradeSetting pistol;
  pistol.type = WeaponType::Pistol;
  pistol.tier1 = Tier(3, {{WeaponUpgradeField::damage, 2}, {WeaponUpgradeField::rate, -0.03f}});
  pistol.tier2 = Tier(4, {{WeaponUpgradeField::damage, 3}});
  pistol.tier3 = Tier(5, {{WeaponUpgradeField::damage, 4}, {WeaponUpgradeField::distance, 6}});
  settings.weaponUpgrades.push_back(pistol);
  return settings;
}

// The argument is the number of tiers already completed, so 0 gives tier1 and 2 gives tier3. With
// 3 the item is finished, and that gives an empty tier just as -1 does.
TEST(UpgradeSettingsTest, TiersAreFoundByTheTiersCompleted) {
  const UpgradeSettings settings = PistolOnly();
  struct Case {
    int currentTier;
    int levels;
    size_t stats;
  };
  for (const Case c : {Case{0, 3, 2}, Case{1, 4, 1}, Case{2, 5, 2}, Case{3, 0, 0}, Case{-1, 0, 0}}) {
    SCOPED_TRACE(c.currentTier);
    const WeaponUpgradeTier tier = settings.GetTierData(WeaponType::Pistol, c.currentTier);
    EXPECT_EQ(tier.levelsToEndTier, c.levels);
    EXPECT_EQ(tier.fields.size(), c.stats);
  }
  // An item without an entry gets an empty tier and an empty setting, not an error, so the result
  // can be read without a check.
  EXPECT_TRUE(settings.GetTierData(WeaponType::ShotGun, 0).fields.empty());
  EXPECT_EQ(settings.GetUpgradeSettings(WeaponType::ShotGun).tier1.levelsToEndTier, 0);
  EXPECT_EQ(settings.GetUpgradeSettings(WeaponType::Pistol).tier2.levelsToEndTier, 4);
}

TEST(UpgradeSettingsTest, TierEndValuesAreTheTiersOwnAndTheTotalsAddUp) {
  const UpgradeSettings settings = PistolOnly();
  const auto& pistol = settings.weaponUpgrades[0];
  // Index 1 is tier 2, whose own damage is 3; the running total through it would be 5.
  EXPECT_FLOAT_EQ(settings.GetTierEndValue(WeaponType::Pistol, WeaponUpgradeField::damage, 1), 3);
  EXPECT_FLOAT_EQ(settings.GetTierEndValue(WeaponType::Pistol, WeaponUpgradeField::rate, 1), 0);
  // Index 3 is past the last tier, so there is nothing to add and the value is 0.
  EXPECT_FLOAT_EQ(settings.GetTierEndValue(WeaponType::Pistol, WeaponUpgradeField::damage, 3), 0);
  EXPECT_FLOAT_EQ(settings.GetTierEndValue(WeaponType::ShotGun, WeaponUpgradeField::damage, 0), 0);
  EXPECT_FLOAT_EQ(pistol.GetTier1UpgradeValue(WeaponUpgradeField::damage), 2);
  // The totals run through the tier named: 2 + 3 = 5 after tier 2, and 2 + 3 + 4 = 9 after tier 3.
  EXPECT_FLOAT_EQ(pistol.GetTier2UpgradeValue(WeaponUpgradeField::damage), 5);
  EXPECT_FLOAT_EQ(pistol.GetTier3UpgradeValue(WeaponUpgradeField::damage), 9);
  // A stat that tier 2 does not list keeps its tier-1 total through it.
  EXPECT_FLOAT_EQ(pistol.GetTier2UpgradeValue(WeaponUpgradeField::rate), -0.03f);
  EXPECT_FLOAT_EQ(pistol.GetTier3UpgradeValue(WeaponUpgradeField::distance), 6);
}

// Bound limits each stat to the span between 0 and its total over all three tiers, whatever the
// record's current tier. Damage is therefore held to 9 even though currentTier is 1. A falling
// stat has its span below 0, so rate may lie between -0.03 and 0. The level is held to the length
// of the current tier.
TEST(UpgradeSettingsTest, AClaimedRecordIsHeldToWhatTheTablesLetAnyoneBuy) {
  const UpgradeSettings settings = PistolOnly();
  UpgradesList list;
  WeaponUpgradeData pistol;
  pistol.type = WeaponType::Pistol;
  pistol.damage = 1000;    // the tiers reach 9
  pistol.rate = 0.5f;      // the tiers only lower it, to -0.03
  pistol.distance = -7;    // the tiers reach 6 from 0
  pistol.spread = 2;       // not in any tier
  pistol.currentTier = 1;  // tier 2 has 4 levels
  pistol.level = 40;
  WeaponUpgradeData shotgun;  // no entry in the tables: nothing can be bought
  shotgun.type = WeaponType::ShotGun;
  shotgun.damage = 3;
  shotgun.level = 2;
  // Copied from the overstated record to keep its type and currentTier 1; the lines below bring
  // each stat and the level back into range.
  WeaponUpgradeData fair = pistol;
  fair.damage = 4;
  fair.rate = -0.02f;
  fair.distance = 0;
  fair.spread = 0;
  fair.level = 3;
  list.weaponUpgrades = {pistol, shotgun};
  // The list is changed in place, so the expectations read the records back from it and not from
  // the local variables.
  settings.Bound(list);
  const WeaponUpgradeData& held = list.weaponUpgrades[0];
  EXPECT_FLOAT_EQ(held.damage, 9);
  EXPECT_FLOAT_EQ(held.rate, 0);
  EXPECT_FLOAT_EQ(held.distance, 0);
  EXPECT_FLOAT_EQ(held.spread, 0);
  EXPECT_EQ(held.currentTier, 1);
  // Two completed tiers would be index 2; with currentTier 1 the limit is tier2's 4 levels, so 40
  // becomes 4.
  EXPECT_EQ(held.level, 4);
  EXPECT_FLOAT_EQ(list.weaponUpgrades[1].damage, 0);
  EXPECT_EQ(list.weaponUpgrades[1].level, 0);

  list.weaponUpgrades = {fair};  // what a player can own stays as it is
  settings.Bound(list);
  EXPECT_FLOAT_EQ(list.weaponUpgrades[0].damage, 4);
  EXPECT_FLOAT_EQ(list.weaponUpgrades[0].rate, -0.02f);
  EXPECT_EQ(list.weaponUpgrades[0].level, 3);
}

TEST(UpgradeSettingsTest, BaseValuesComeFromTheItemsAssets) {
  WeaponUpgradeSetting gun;
  // The asset stores half the spread angle while the stat is the whole angle, so 3 here is
  // expected as 6 below.
  gun.properties.gunAsset = WeaponStartProperties::GunObject{.halfSpreadAngle = 3,
                                                             .shotsToCooldown = 8,
                                                             .cooldownTime = 1.2f,
                                                             .burstAmount = 2,
                                                             .bulletSpeed = 20,
                                                             .fireRate = 0.35f};
  gun.properties.bulletImpactAsset = WeaponStartProperties::ImpactEffectsList{10};
  gun.properties.explosion = WeaponStartProperties::ExplosionCon{1.5f};
  gun.properties.crab = WeaponStartProperties::CrabController{3};
  const std::vector<std::pair<WeaponUpgradeField, float>> expected = {
      {WeaponUpgradeField::damage, 10},          {WeaponUpgradeField::rate, 0.35f},
      {WeaponUpgradeField::distance, 20},        {WeaponUpgradeField::spread, 6},
      {WeaponUpgradeField::extraShot, 8},        {WeaponUpgradeField::cooldown, 1.2f},
      {WeaponUpgradeField::extraBurst, 2},       {WeaponUpgradeField::crabSpeed, 3},
      {WeaponUpgradeField::bulletLifeTime, 1.5f}};  // no bullet life asset: the grenade's fuse
  for (const auto& [field, value] : expected) EXPECT_FLOAT_EQ(gun.GetStartValue(field), value) << EnumName(field);
  // Once a bullet life asset is present it wins over the fuse: 2 is returned, not 1.5.
  gun.properties.bulletDestroy = WeaponStartProperties::BulletDestroy{2};
  EXPECT_FLOAT_EQ(gun.GetStartValue(WeaponUpgradeField::bulletLifeTime), 2);

  // One block of boost data serves all shields and bonuses. The item's type chooses the part that
  // is read, which is why the same pointer gives different answers below.
  auto boosts = std::make_shared<BoostData>();
  boosts->BasicShield.hp = 40;
  boosts->SpinesShield.distance = 1.2f;
  boosts->MirrorShield.reflection = 0.3f;
  boosts->LightningShield.damage = 8;
  boosts->amebaHp = 40;
  boosts->jetWorkTime = 3;
  struct ShieldCase {
    ShieldType type;
    ShieldUpgradeField field;
    float value;
  };
  for (const ShieldCase c : {ShieldCase{ShieldType::basic, ShieldUpgradeField::hp, 40},
                             ShieldCase{ShieldType::thorns, ShieldUpgradeField::distance, 1.2f},
                             ShieldCase{ShieldType::mirror, ShieldUpgradeField::reflect, 0.3f},
                             ShieldCase{ShieldType::shock, ShieldUpgradeField::damage, 8}}) {
    ShieldUpgradeSetting shield;
    shield.type = c.type;
    shield.bdata = boosts;
    EXPECT_FLOAT_EQ(shield.GetStartValue(c.field), c.value);
  }
  BonusUpgradeSetting amoeba, jet;
  amoeba.type = BonusType::amoeba;
  jet.type = BonusType::jetPack;
  // Both bonuses share the data, so only the type separates them: amoeba reads amebaHp (40),
  // jetPack reads jetWorkTime (3).
  amoeba.bdata = jet.bdata = boosts;
  EXPECT_FLOAT_EQ(amoeba.GetStartValue(BonusUpgradeField::bulletHp), 40);
  EXPECT_FLOAT_EQ(jet.GetStartValue(BonusUpgradeField::time), 3);
}

TEST(UpgradeSettingsTest, APairWithoutABaseValueGivesZero) {
  auto boosts = std::make_shared<BoostData>();
  boosts->MirrorShield.reflection = 0.3f;
  ShieldUpgradeSetting basic;
  // The data does hold a reflection of 0.3, but it belongs to the mirror shield and must not leak
  // into another type.
  basic.bdata = boosts;
  EXPECT_EQ(basic.GetStartValue(ShieldUpgradeField::reflect), 0);
  BonusUpgradeSetting invisible;
  invisible.type = BonusType::invis;
  invisible.bdata = boosts;
  EXPECT_EQ(invisible.GetStartValue(BonusUpgradeField::time), 0);
  // With no assets set at all, the lookup still returns 0.
  WeaponUpgradeSetting bare;
  EXPECT_EQ(bare.GetStartValue(WeaponUpgradeField::damage), 0);
}

TEST(UpgradeSettingsTest, TheCheckNamesDataThePurchasesCannotUse) {
  UpgradeSettings settings = PistolOnly();
  // The table uses exactly these three stats, and CheckData also reports a listed stat without an
  // icon entry. Without these images the first expectation would fail.
  for (F field : {F::damage, F::rate, F::distance}) {
    WeaponFieldImage image;
    image.type = field;
    settings.weaponFieldImages.push_back(image);
  }
  EXPECT_TRUE(settings.CheckData().empty());
  auto& pistol = settings.weaponUpgrades[0];
  // Each of the next three entries breaks a different rule. Damage is already in tier 2, spread
  // has a zero total and no image, and the cooldown total is not zero but too small to use. Spread
  // alone therefore yields two messages.
  pistol.tier2.fields.push_back({WeaponUpgradeField::damage, 1});
  pistol.tier3.fields.push_back({WeaponUpgradeField::spread, 0});
  pistol.tier1.fields.push_back({WeaponUpgradeField::cooldown, 0.0001f});
  const auto problems = settings.CheckData();
  // Looks for a part of a message, so other wording around it may change, but the quoted parts
  // must match what CheckData writes.
  auto mentions = [&](const std::string& text) {
    for (const auto& p : problems)
      if (p.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("tier 2 stat damage is listed twice"));
  EXPECT_TRUE(mentions("tier 3 stat spread has no value"));
  EXPECT_TRUE(mentions("tier 3 stat spread has no icon entry"));
  EXPECT_TRUE(mentions("tier 1 stat cooldown is too small"));
}

class UpgradeAssetTest : public test::FoundationTest {};

TEST_F(UpgradeAssetTest, TheShippedTablesCoverEveryItemAndKeepTheRules) {
  // The capture has to exist before LoadAsset runs, or a message about an unreadable entry would
  // be missed by the check further down.
  engine::LogCapture log;
  const auto settings = UpgradeSettings::LoadAsset();
  EXPECT_TRUE(settings->CheckData().empty());
  // Stopping one short of the count relies on `None` being the last enumerator.
  for (size_t i = 0; i + 1 < EnumCount<WeaponType>(); ++i) {  // every gun; `None` is no gun
    const auto* item = settings->Find(static_cast<WeaponType>(i));
    ASSERT_NE(item, nullptr) << i;
    EXPECT_TRUE(item->properties.gunAsset && item->properties.bulletImpactAsset) << i;
    EXPECT_GT(item->info.coinPrice, 0);
    EXPECT_GT(item->info.soulsPrice, 0);
    // Tier takes a zero-based index, and a tier of 0 levels could not be bought through.
    for (int t = 0; t < 3; ++t) EXPECT_GT(item->Tier(t)->levelsToEndTier, 0);
  }
  for (size_t i = 0; i < EnumCount<ShieldType>(); ++i) {
    const auto* item = settings->Find(static_cast<ShieldType>(i));
    ASSERT_NE(item, nullptr);
    // The base value comes from this data, so its presence is required before GetStartValue is
    // checked.
    ASSERT_TRUE(item->bdata);
    EXPECT_GT(item->GetStartValue(ShieldUpgradeField::hp), 0);
  }
  // Every listed stat has a base value, so the screen never shows a made-up 0.
  for (const auto& item : settings->weaponUpgrades)
    for (int t = 0; t < 3; ++t)
      for (const auto& entry : item.Tier(t)->fields)
        EXPECT_GT(item.GetStartValue(entry.field), 0) << EnumName(entry.field);
  for (const auto& item : settings->bonusUpgrades)
    for (int t = 0; t < 3; ++t)
      for (const auto& entry : item.Tier(t)->fields) EXPECT_GT(item.GetStartValue(entry.field), 0);
  EXPECT_FALSE(log.Contains("could not be read"));
  // Guards the index on the next line; the first bot template has to be the one for level 0.
  ASSERT_FALSE(settings->botUpgrades.empty());
  EXPECT_EQ(settings->botUpgrades[0].level, 0);
}

}  // namespace
}  // namespace Brawler::Upgrades

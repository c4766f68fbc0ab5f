// The random bot heroes: single fights draw any hero but None, deathmatches three distinct ones
// that are never the player's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "bots/BotSkinManager.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "tests/bots/BotFixture.h"

namespace Brawler::Testing {
namespace {

using ArtificialIntelligence::BotSkinManager;

// Draws bot heroes many times from a seeded generator and checks the rules that must hold for
// every draw. The fixed seed makes the draws repeatable, and the results are read back from the
// shared profile. TearDown destroys the save file so that the chosen hero does not reach later
// tests.
class BotSkinManagerTest : public BotTest {
 protected:
  void SetUp() override {
    BotTest::SetUp();
    profile = PlayerGlobalSettings::Instance();
    if (!profile) GTEST_SKIP() << "no profile in this set-up";
    BotSkinManager::Random().seed(7);
  }
  void TearDown() override {
    SaveFile::DestroyInstance();
    BotTest::TearDown();
  }
  PlayerGlobalSettings* profile = nullptr;
};

TEST_F(BotSkinManagerTest, ARandomHeroIsNeverNoneAndIsStoredOnlyWhenAskedTo) {
  std::set<HeroType> seen;
  // A known value to compare with: 500 draws that are not to be stored must leave it as it is.
  profile->randomBot = HeroType::Man;
  for (int i = 0; i < 500; ++i) {
    const HeroType hero = BotSkinManager::SetRandomBotObject(false);
    EXPECT_NE(hero, HeroType::None);
    seen.insert(hero);
  }
  EXPECT_EQ(profile->randomBot, HeroType::Man);
  EXPECT_EQ(seen.size(), EnumNames<HeroType>::names.size() - 1) << "every hero comes up";
  const HeroType stored = BotSkinManager::SetRandomBotObject(true);
  EXPECT_EQ(profile->randomBot, stored);
  EXPECT_EQ(BotSkinManager::GetBotObject(), stored);
}

TEST_F(BotSkinManagerTest, ADeathmatchDrawsThreeDistinctHeroesNeverThePlayersOwn) {
  // Uses an existing save file or creates one, since the player's own hero is read from there.
  SaveFile* save = SaveFile::Find() ? SaveFile::Find() : SaveFile::CreateInstance();
  save->heroSaveSettings.selectedHero = HeroType::Ninja;
  for (int round = 0; round < 40; ++round) {
    BotSkinManager::SetDeathMatchBots();
    const auto& bots = profile->deathmatchBots;
    ASSERT_EQ(bots.size(), 3u);
    // A set drops duplicates, so a size of 3 means that all three heroes differ.
    EXPECT_EQ(std::set<HeroType>(bots.begin(), bots.end()).size(), 3u);
    EXPECT_EQ(std::count(bots.begin(), bots.end(), HeroType::Ninja), 0);
    EXPECT_EQ(std::count(bots.begin(), bots.end(), HeroType::None), 0);
  }
}

}  // namespace
}  // namespace Brawler::Testing

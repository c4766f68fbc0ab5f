/*
 * Checks the table of translated texts: its completeness, the parser that fills it and the lookups
 * that read it. The fixture loads the real table into LocalizationLoader's static result before
 * each test, while the parser tests fill a local Table from short strings. Lookups take the
 * language from the player's profile, so those tests create the profile first and change its
 * language between calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FoundationTest.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Log.h"

namespace Brawler {
namespace {

using Table = std::map<LocalizationString, std::map<Languages, std::string>>;

class LocalizationTest : public test::FoundationTest {
 protected:
  void SetUp() override { ASSERT_TRUE(LocalizationLoader::LoadLanguages()); }
};

TEST_F(LocalizationTest, TheTableHoldsEveryKeyInBothLanguages) {
  ASSERT_EQ(LocalizationLoader::result.size(), EnumCount<LocalizationString>());
  for (const auto& [key, texts] : LocalizationLoader::result) {
    // A missing language makes at() throw, so each key needs both an entry and a text that is not
    // empty.
    EXPECT_FALSE(texts.at(Languages::en).empty()) << EnumName(key);
    EXPECT_FALSE(texts.at(Languages::ptBR).empty()) << EnumName(key);
  }
  EXPECT_EQ(LocalizationLoader::result.at(LocalizationString::Coins).at(Languages::ptBR), "Moedas");
}

TEST_F(LocalizationTest, KeysAreCountedFromOne) {
  Table table;
  // The first line is a heading and is skipped, as is the blank line. In the others the second
  // column is the key number, then come the English and the Portuguese text. The error pointer may
  // be null.
  ASSERT_TRUE(LocalizationLoader::Parse("head\nx,43,Coins,Moedas\n\nx,44,Souls,Almas\n", table, nullptr));
  EXPECT_EQ(table.at(LocalizationString::Coins).at(Languages::en), "Coins");
  EXPECT_EQ(table.at(LocalizationString::Souls).at(Languages::ptBR), "Almas");
}

TEST_F(LocalizationTest, CarriageReturnsAreNoPartOfTheTexts) {
  Table table;
  // The last column is the one at risk: splitting on the newline alone would leave "Moedas\r".
  ASSERT_TRUE(LocalizationLoader::Parse("head\r\nx,43,Coins,Moedas\r\n", table, nullptr));
  EXPECT_EQ(table.at(LocalizationString::Coins).at(Languages::ptBR), "Moedas");
}

TEST_F(LocalizationTest, ABrokenTableIsRefusedAsAWhole) {
  // In turn: a column too few, a key that is no number, the same key twice, and a number below the
  // first key. The third has a good line before the bad one, and the table must still stay empty.
  const char* broken[] = {"head\nx,43,Coins\n", "head\nx,forty,Coins,Moedas\n", "head\nx,43,a,b\nx,43,c,d\n",
                          "head\nx,0,a,b\n"};
  // One more than the highest valid number. The string must outlive the loop, because the list
  // keeps only its c_str() pointer.
  const std::string pastTheLastKey = "head\nx," + std::to_string(EnumCount<LocalizationString>() + 1) + ",a,b\n";
  std::vector<const char*> cases(std::begin(broken), std::end(broken));
  cases.push_back(pastTheLastKey.c_str());
  for (const char* text : cases) {
    Table table;
    std::string error;
    EXPECT_FALSE(LocalizationLoader::Parse(text, table, &error)) << text;
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(LocalizationTest, ARefusalNamesTheLineAndTheBadKey) {
  Table table;
  std::string error;
  EXPECT_FALSE(LocalizationLoader::Parse("head\nx,43,Coins,Moedas\nx,forty,Souls,Almas\n", table, &error));
  EXPECT_EQ(error, "line 3: \"forty\" is not a key number");
}

TEST_F(LocalizationTest, LookupsFollowTheProfileLanguage) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  EXPECT_EQ(profile->language, Languages::none);
  EXPECT_EQ(LocalizationLoader::GetString(LocalizationString::Play), "Play");
  EXPECT_EQ(profile->language, Languages::en);                       // set in memory...
  EXPECT_FALSE(test::Exists(folder / "Save/PlayerGlobalSettings"));  // ...not saved
  // The language is read again at each lookup, so the change works without reloading the table.
  profile->language = Languages::ptBR;
  EXPECT_EQ(LocalizationLoader::GetString(LocalizationString::Play), "Jogar");
}

TEST_F(LocalizationTest, RouletteGroupsAreNamedInTheLanguageOrByTheirOwnName) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
  profile->language = Languages::ptBR;
  using Roulette::GroupType;
  // Groups with a matching text follow the language; the last two have none and show their enum
  // names.
  const std::vector<std::pair<GroupType, std::string>> cases = {
      {GroupType::coins, LocalizationLoader::GetString(LocalizationString::Coins)},
      {GroupType::skins, "Visual"},
      {GroupType::energy, LocalizationLoader::GetString(LocalizationString::Energy)},
      {GroupType::souls, LocalizationLoader::GetString(LocalizationString::Souls)},
      {GroupType::epickSkinsAndLevelPacks, "epickSkinsAndLevelPacks"},
      {GroupType::premium, "premium"}};
  for (const auto& [group, text] : cases) EXPECT_EQ(LocalizationLoader::GetString(group), text) << EnumName(group);
}

TEST_F(LocalizationTest, AMissingKeyShowsItsNameAndIsLoggedOnce) {
  LocalizationLoader::result.erase(LocalizationString::Deathmatch);
  // The capture starts before the first lookup, as only that one logs; the second must stay
  // silent.
  engine::LogCapture log;
  EXPECT_EQ(LocalizationLoader::GetString(LocalizationString::Deathmatch), "Deathmatch");
  EXPECT_EQ(LocalizationLoader::GetString(LocalizationString::Deathmatch), "Deathmatch");
  EXPECT_EQ(log.count(), 1);
  EXPECT_TRUE(log.Contains("Deathmatch"));
}

}  // namespace
}  // namespace Brawler

// The offers' record "OA": its binary-wrapped file written byte for byte and read back, a damaged
// file set aside; the remainders with odd divisors; the rent and rate counts over a run of games.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "FoundationTest.h"
#include "foundation/LoadManager.h"
#include "foundation/SerializedString.h"
#include "platform/core/Log.h"
#include "rewards/OfferAsset.h"

namespace Brawler {
namespace {

using namespace Offers;

class OfferFilesTest : public test::FoundationTest {};

TEST_F(OfferFilesTest, TheRecordIsWrittenByteForByteAndReadBack) {
  OfferAsset data;
  data.games = 17;
  data.losesCount = 3;
  data.lastHero = HeroType::Ninja;
  data.isCharacterRenting = true;
  data.isWinMatch = false;
  data.isFirstTimeRateUsShowed = true;
  data.secondTimeRentShowed = true;
  data.showRateUsOnGame = 8;
  data.isWaitingRU = true;
  data.isRated = false;
  OfferFiles::Save(data);
  const std::string file = folder / "Save/Games/OA";
  ASSERT_EQ(OfferFiles::FilePath(), file);
  const std::string bytes = test::ReadBytes(file);
  ASSERT_FALSE(bytes.empty());

  OfferAsset back = OfferFiles::Load();
  EXPECT_EQ(back, data);
  EXPECT_EQ(back.name, "OA");
  OfferFiles::Save(back);
  EXPECT_EQ(test::ReadBytes(file), bytes);
  // Inside the wrapping: the ten fields in order, pretty-printed, the hero as its number.
  const std::string text = LoadManager::Decrypt(SerializedString::Unwrap(bytes));
  EXPECT_EQ(text,
            "{\n    \"games\": 17,\n    \"losesCount\": 3,\n    \"lastHero\": 3,\n    \"isCharacterRenting\": true,\n"
            "    \"isWinMatch\": false,\n    \"isFirstTimeRateUsShowed\": true,\n    \"secondTimeRentShowed\": true,\n"
            "    \"showRateUsOnGame\": 8,\n    \"isWaitingRU\": true,\n    \"isRated\": false\n}");
}

TEST_F(OfferFilesTest, AMissingFileGivesDefaults) {
  EXPECT_FALSE(OfferFiles::Exists());
  EXPECT_EQ(OfferFiles::Load(), OfferAsset{});
}

TEST_F(OfferFilesTest, ADamagedFileIsSaidInTheLogKeptAsideAndGivesDefaults) {
  const std::string file = folder / "Save/Games/OA";
  for (const std::string& damaged : {std::string("not wrapped at all"), SerializedString::Wrap("AAAA")}) {
    test::WriteBytes(file, damaged);
    engine::LogCapture log;
    EXPECT_EQ(OfferFiles::Load(), OfferAsset{}) << damaged;
    EXPECT_TRUE(log.Contains("Offers: ")) << log.text();
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "Save/Games")) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("OA.", 0) == 0 && test::ReadBytes(entry.path().string()) == damaged) keptAside = true;
    }
    EXPECT_TRUE(keptAside) << damaged;
  }
}

TEST(OfferRemainderTest, ZeroAndMinusOneDivisorsGiveSafeRemainders) {
  struct Case {
    int x, k, expected;
  } cases[] = {
      {7, 3, 1}, {6, 3, 0}, {7, 0, 7}, {0, 0, 0}, {7, -1, 0}, {-2147483647 - 1, -1, 0}, {-4, 3, -1}, {5, -2, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(OfferRemainder(c.x, c.k), c.expected) << c.x << " mod " << c.k;
}

// Plays games 1..last through the decision with one result per game, the way the results screen
// does: the game is counted, then the decision runs. Returns the offer raised at each count.
std::vector<OfferChoice> PlayGames(const OfferCounts& counts, int last, const std::vector<bool>& losses,
                                   bool rentPossible, OfferAsset& data, bool& profileRate) {
  std::vector<OfferChoice> out;
  for (int g = 1; g <= last; ++g) {
    data.games = g;
    CountResult(data, g < static_cast<int>(losses.size()) && losses[static_cast<size_t>(g)]);
    out.push_back(DecideRentAndRate(data, counts, rentPossible, profileRate).choice);
  }
  return out;
}

TEST(OfferDecisionTest, TheRentOfferComesAtTheFirstTheSecondAndEveryLaterCount) {
  const OfferCounts counts{2, 3, 5, 4};
  OfferAsset data;
  data.isRated = true;  // no rate banner gets in the way
  bool profileRate = false;
  const std::vector<OfferChoice> got = PlayGames(counts, 27, {}, true, data, profileRate);
  std::vector<int> rents;
  for (int g = 1; g <= 27; ++g)
    if (got[static_cast<size_t>(g - 1)] == OfferChoice::Rent) rents.push_back(g);
  EXPECT_EQ(rents, (std::vector<int>{2, 5, 7, 12, 17, 22, 27}));
  EXPECT_TRUE(data.secondTimeRentShowed);
}

TEST(OfferDecisionTest, NoRentWhenItIsNotPossible) {
  OfferAsset data;
  data.isRated = true;
  bool profileRate = false;
  for (OfferChoice c : PlayGames({2, 3, 5, 4}, 20, {}, false, data, profileRate)) EXPECT_EQ(c, OfferChoice::None);
  EXPECT_FALSE(data.secondTimeRentShowed);
}

TEST(OfferDecisionTest, RateBannersComeAfterWinsAndALossPostponesThemToTheNextCount) {
  struct Case {
    const char* what;
    std::vector<bool> losses;  // by game count
    std::vector<int> rates;
  } cases[] = {
      {"all won", {}, {3, 7, 11, 15}},
      // The first banner waits for the first won fight from game 3 on.
      {"lost 3 and 4", {false, false, false, true, true}, {5, 7, 11, 15}},
      // A loss at a banner's count postpones it to the next count, shown after a win there.
      {"lost 7", {false, false, false, false, false, false, false, true}, {3, 8, 11, 15}},
      // Still lost at the next count: postponed again.
      {"lost 7 and 8", {false, false, false, false, false, false, false, true, true}, {3, 9, 11, 15}},
  };
  for (const Case& c : cases) {
    OfferAsset data;
    bool profileRate = false;
    const std::vector<OfferChoice> got = PlayGames({2, 3, 5, 4}, 16, c.losses, false, data, profileRate);
    std::vector<int> rates;
    for (int g = 1; g <= 16; ++g)
      if (got[static_cast<size_t>(g - 1)] == OfferChoice::Rate) rates.push_back(g);
    EXPECT_EQ(rates, c.rates) << c.what;
    EXPECT_TRUE(profileRate && data.isFirstTimeRateUsShowed) << c.what;
  }
}

TEST(OfferDecisionTest, ARentAtTheSameCountComesFirstAndARatedGameAsksNoMore) {
  OfferAsset data;
  bool profileRate = false;
  const std::vector<OfferChoice> got = PlayGames({2, 3, 5, 4}, 12, {}, true, data, profileRate);
  // Game 7 is a rent count, so that rate banner is not raised; game 3 (no rent) rates.
  EXPECT_EQ(got[2], OfferChoice::Rate);
  EXPECT_EQ(got[6], OfferChoice::Rent);
  EXPECT_EQ(got[10], OfferChoice::Rate);
  data.isRated = true;
  data.games = 15;
  EXPECT_EQ(DecideRentAndRate(data, {2, 3, 5, 4}, false, profileRate).choice, OfferChoice::None);
}

TEST(OfferDecisionTest, TheProfilesFirstRateFlagStandsForTheRecordsOne) {
  OfferAsset data;
  data.games = 3;
  data.isWinMatch = true;
  bool profileRate = true;  // shown before the record was made (a reinstall keeps the profile)
  const OfferDecision d = DecideRentAndRate(data, {2, 3, 5, 4}, false, profileRate);
  // r = 0 is a banner count of the later rule.
  EXPECT_EQ(d.choice, OfferChoice::Rate);
  EXPECT_FALSE(data.isFirstTimeRateUsShowed);
  EXPECT_FALSE(d.profileChanged);
}

}  // namespace
}  // namespace Brawler

/*
 * Checks how LoadManager writes and reads objects in its two forms, enciphered binary and plain
 * indented JSON, and how it names character records. Small local structs list their fields through
 * a Fields visitor, which serves both saving and loading. Files are read or planted directly in
 * the temporary folder, so the tests see the bytes on disk as well as the values that come back.
 */
#include <gtest/gtest.h>

#include "FoundationTest.h"
#include "foundation/LoadManager.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PassPhrases.h"
#include "foundation/SerializedString.h"
#include "platform/core/Log.h"

namespace Brawler {
namespace {

using test::Exists;
using test::ReadBytes;
using test::WriteBytes;

struct Empty {
  template <class V>
  void Fields(V&) {}
};

struct Timer {
  int64_t lastTicks = 0;
  std::vector<int> counts;
  template <class V>
  void Fields(V& v) {
    // The order of these calls is the order of the keys in the file, and the exact text expected
    // further down depends on it.
    v("lastTicks", lastTicks);
    v("counts", counts);
  }
};

class LoadManagerTest : public test::FoundationTest {
 protected:
  // The closing slash is needed, since the tests append the file name directly. The base class's
  // folder is built before this member, so its path is ready here.
  std::string data = folder.path + "/Save/Data/";
};

TEST_F(LoadManagerTest, TheBinaryFormOfAnEmptyObjectIsThirtySixBytes) {
  Empty empty;
  LoadManager::SaveBinary(empty, "BData", data);
  const std::string bytes = ReadBytes(data + "BData");
  // The JSON itself is two characters; the other 34 bytes come from the enciphering and the
  // wrapper, so a change in either layout shows here.
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(LoadManager::Decrypt(SerializedString::Unwrap(bytes)), "{}");
}

TEST_F(LoadManagerTest, BinaryRecordsRoundTripAndReplaceTheirLists) {
  Timer timer;
  // Too large for 32 bits, so a narrowed value would not compare equal.
  timer.lastTicks = 638000000000000000;
  timer.counts = {1, 2, 3};
  LoadManager::SaveBinary(timer, "OA", data);
  Timer loaded;
  // Filled beforehand to tell replacing from appending, which would give {9, 1, 2, 3}.
  loaded.counts = {9};
  LoadManager::LoadBinary(loaded, "OA", data);
  EXPECT_EQ(loaded.lastTicks, timer.lastTicks);
  EXPECT_EQ(loaded.counts, timer.counts);
}

TEST_F(LoadManagerTest, ABinaryFileOfTheOtherPassPhraseLoadsNothing) {
  // The wrapper is the right one and only the enciphering differs, so the load gets past
  // unwrapping and must fail on the content without storing the 5.
  WriteBytes(data + "OA", SerializedString::Wrap(MD5Cryptography().Encrypting(R"({"lastTicks": 5})")));
  Timer loaded;
  engine::LogCapture log;
  LoadManager::LoadBinary(loaded, "OA", data);
  EXPECT_EQ(loaded.lastTicks, 0);
  EXPECT_TRUE(Exists(data + "OA.unreadable"));
}

TEST_F(LoadManagerTest, PlainJsonWhereTheBinaryFormIsExpectedIsRefused) {
  WriteBytes(data + "OA", R"({"lastTicks": 5})");
  Timer loaded;
  engine::LogCapture log;
  LoadManager::LoadBinary(loaded, "OA", data);
  EXPECT_EQ(loaded.lastTicks, 0);
}

TEST_F(LoadManagerTest, PlainFilesAreIndentedJsonAndAMissingOneChangesNothing) {
  Timer timer;
  timer.lastTicks = 7;
  LoadManager::Save(timer, "LastDailyRewardGiftAsset", folder.path + "/Save/DailyGift/");
  EXPECT_EQ(ReadBytes(folder / "Save/DailyGift/LastDailyRewardGiftAsset.json"),
            "{\n    \"lastTicks\": 7,\n    \"counts\": []\n}");

  Timer untouched;
  untouched.lastTicks = 3;
  engine::LogCapture log;
  // The folder does not exist yet: loading makes it, yet a missing file is no error and logs
  // nothing.
  LoadManager::Load(untouched, "LastRoulleteGiftAsset", folder.path + "/Save/RouletteTimeAsset/");
  EXPECT_EQ(untouched.lastTicks, 3);
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Save/RouletteTimeAsset"));
  EXPECT_EQ(log.count(), 0);
}

TEST_F(LoadManagerTest, CharacterRecordsAreNamedAfterTheHero) {
  CharacterObject pirate;
  pirate.characterType = HeroType::Pirate;
  pirate.adsShowed = 2;
  pirate.isGirl = true;
  const CharacterObject saved = LoadManager::SaveCharacterData(pirate);
  EXPECT_EQ(saved.name, "Pirate");
  const auto json = nlohmann::ordered_json::parse(ReadBytes(folder / "Save/Characters/Pirate.json"));
  // The hero is stored as a number, so renumbering HeroType would change the meaning of files
  // already saved.
  EXPECT_EQ(json["characterType"], 4);
  const CharacterObject loaded = LoadManager::LoadCharacterData(pirate);
  EXPECT_EQ(loaded.adsShowed, 2);
  EXPECT_TRUE(loaded.isGirl);

  CharacterObject missing;
  missing.characterType = HeroType::Sam;
  // Set to show that a failed load returns a default record with only the name filled in, not the
  // caller's own values.
  missing.isUnlocked = true;
  const CharacterObject none = LoadManager::LoadCharacterData(missing);
  EXPECT_EQ(none.name, "Sam");
  EXPECT_EQ(none.characterType, HeroType::None);
  EXPECT_FALSE(none.isUnlocked);
}

}  // namespace
}  // namespace Brawler

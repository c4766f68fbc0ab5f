/*
 * Checks that integer preferences survive a save and reload, that damaged files do no harm, and
 * that PlayerPrefs keeps its values in the current data folder. PreferenceStore works on one given
 * file: changes stay in memory and mark it dirty until Save writes them. PlayerPrefs is shared by
 * the whole process and moves to another file when DataFolder::Set names another folder, so its
 * fixture has to leave nothing unsaved.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "TestFolders.h"
#include "platform/os/DataFolder.h"
#include "platform/os/PlayerPrefs.h"
#include "platform/os/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using ostest::TempFolder;

TEST(PreferenceStoreTest, ValuesSurviveInAFreshStore) {
  TempFolder folder;
  const std::string file = folder / "prefs.json";
  {
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("isOn"));
    EXPECT_EQ(store.GetInt("isOn", 7), 7);
    store.SetInt("isOn", 1);
    // Both ends of the int range, and below a key with a quote and non-ASCII letters, which must
    // come through the escaping in the file unchanged.
    store.SetInt("negative", std::numeric_limits<int>::min());
    store.SetInt("big", std::numeric_limits<int>::max());
    store.SetInt("quote \" and ünïcode", 5);
    store.SetInt("gone", 3);
    store.DeleteKey("gone");
    std::string error;
    ASSERT_TRUE(store.Save(&error)) << error;
    EXPECT_FALSE(store.IsDirty());
  }
  // A second store on the same path knows only what the file holds.
  PreferenceStore again(file);
  EXPECT_EQ(again.GetInt("isOn"), 1);
  EXPECT_EQ(again.GetInt("negative"), std::numeric_limits<int>::min());
  EXPECT_EQ(again.GetInt("big"), std::numeric_limits<int>::max());
  EXPECT_EQ(again.GetInt("quote \" and ünïcode"), 5);
  EXPECT_FALSE(again.HasKey("gone"));

  again.DeleteAll();
  ASSERT_TRUE(again.Save());
  EXPECT_FALSE(PreferenceStore(file).HasKey("isOn"));
}

TEST(PreferenceStoreTest, SaveLeavesNoTemporaryFileBehind) {
  TempFolder folder;
  PreferenceStore store(folder / "prefs.json");
  store.SetInt("a", 1);
  ASSERT_TRUE(store.Save());
  store.SetInt("a", 2);
  ASSERT_TRUE(store.Save());
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path)) names.push_back(entry.path().filename().string());
  // Exactly one name may be left after two saves, the second of which replaced an existing file.
  EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
}

TEST(PreferenceStoreTest, FailedSaveReportsAndKeepsTheValues) {
  TempFolder folder;
  // Save does not create the parent folder, which makes this a dependable way to let it fail.
  PreferenceStore store(folder / "missing/prefs.json");
  store.SetInt("a", 1);
  std::string error;
  EXPECT_FALSE(store.Save(&error));
  EXPECT_FALSE(error.empty());
  // Still dirty, so a later Save has something to write.
  EXPECT_TRUE(store.IsDirty());
  EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(PreferenceStoreTest, DamagedFileIsAnEmptyStore) {
  // The case with a trailing comma does contain "a", so nothing read before the error may be kept.
  // The case with a zero byte gives its length, 5, because a plain literal would end at that byte.
  // The last one is 2 MiB of spaces before an empty object.
  const std::vector<std::string> damaged = {
      "",
      "{",
      "not json",
      "[1, 2, 3]",
      "42",
      "\"text\"",
      "{\"a\": 1,}",
      std::string("\xff\xfe{\0}", 5),
      std::string(2 << 20, ' ') + "{}",
  };
  for (const std::string& content : damaged) {
    TempFolder folder;
    const std::string file = folder / "prefs.json";
    ostest::WriteText(file, content);
    PreferenceStore store(file);
    EXPECT_FALSE(store.HasKey("a")) << content.substr(0, 40);
    // The store still works and a save replaces the damaged file.
    store.SetInt("a", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("a"), 2);
  }
}

TEST(PreferenceStoreTest, ValuesThatAreNotIntegersAreDroppedOthersKept) {
  TempFolder folder;
  const std::string file = folder / "prefs.json";
  // "huge" is 2^32, which would turn into 0 if cut to 32 bits. "low" is one below the smallest int
  // and would wrap to 2147483647. Both must be dropped, not stored as a wrong number.
  ostest::WriteText(file,
                    R"({"ok": 4, "float": 1.5, "text": "1", "null": null, "list": [1], "huge": 4294967296,
                          "low": -2147483649, "flag": true})");
  PreferenceStore store(file);
  EXPECT_EQ(store.GetInt("ok"), 4);
  for (const char* key : {"float", "text", "null", "list", "huge", "low", "flag"})
    EXPECT_FALSE(store.HasKey(key)) << key;
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  // Leaves nothing unsaved for the exit-time save.
  void TearDown() override {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    // Comes last, so that the emptied values are saved to the test's folder and not to the default
    // one. The temporary folders still exist here, since the members are destroyed after TearDown.
    engine::DataFolder::Set("");
  }

  TempFolder first, second;
};

TEST_F(PlayerPrefsTest, FollowsTheDataFolder) {
  engine::DataFolder::Set(first.path);
  engine::PlayerPrefs::SetInt("isOn", 1);
  ASSERT_TRUE(engine::PlayerPrefs::Save());
  // The test never calls Ensure itself; the marker shows that saving preferences prepares the
  // folder.
  EXPECT_TRUE(fs::exists(first / ".brawler-data"));
  EXPECT_EQ(PreferenceStore(first / "prefs.json").GetInt("isOn"), 1);

  engine::DataFolder::Set(second.path);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("isOn"));
  engine::PlayerPrefs::SetInt("isOn", 2);  // unsaved: written when the folder changes

  engine::DataFolder::Set(first.path);
  // The 1 saved earlier, not the 2 that belongs to the second folder.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("isOn", 0), 1);
  EXPECT_EQ(PreferenceStore(second / "prefs.json").GetInt("isOn"), 2);
}

TEST_F(PlayerPrefsTest, UnsavedValuesAreWrittenAtExit) {
  // The block runs in a child process, so its values never reach this one and only the file can
  // carry them over. std::exit runs the exit handlers but does not destroy the fixture, so the
  // child leaves the temporary folder in place for the check.
  EXPECT_EXIT(
      {
        engine::DataFolder::Set(first.path);
        engine::DataFolder::Ensure();
        engine::PlayerPrefs::SetInt("written at exit", 9);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(PreferenceStore(first / "prefs.json").GetInt("written at exit"), 9);
}

}  // namespace

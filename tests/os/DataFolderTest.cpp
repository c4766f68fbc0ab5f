/*
 * Checks how the data folder is chosen, created, marked as the game's own and emptied, working on
 * real files below a temporary folder. The fixture unsets two of the variables that steer the
 * choice and points HOME into that temporary folder, so the default path stays away from the
 * user's own files. A test picks a folder through Set or the environment, then calls Path, Ensure,
 * IsOwnFolder or WipeContents and compares both the answer and what is left on disk. The choice
 * made by Set outlives a test, so it is cleared after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "TestFolders.h"
#include "platform/os/DataFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::DataFolder;
using ostest::EnvGuard;
using ostest::TempFolder;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("BRAWLER_DATA_DIR", std::nullopt);
    env.Set("XDG_DATA_HOME", std::nullopt);
    env.Set("HOME", root.path + "/home");
    fs::create_directories(root.path + "/home");
  }
  // An empty string withdraws the choice, so the next test starts again from the environment.
  void TearDown() override { DataFolder::Set(""); }

  // A data folder made and marked by the game, with a little content.
  std::string MakeDataFolder() {
    const std::string folder = root / "data";
    DataFolder::Set(folder);
    std::string error;
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function that returns a string.
    EXPECT_TRUE(DataFolder::Ensure(&error)) << error;
    return folder;
  }

  // Reads the old values before SetUp changes them. A variable missing from this list would keep
  // its test value after the test. Declared before root, so the folder is deleted first and the
  // variables come back last.
  EnvGuard env{{"BRAWLER_DATA_DIR", "XDG_DATA_HOME", "HOME"}};
  TempFolder root;
};

// Each step adds a stronger source while the weaker ones stay set, so the result proves the order.
// XDG_DATA_HOME and HOME are shared by many programs and get a subfolder; the other two name the
// data folder itself.
TEST_F(DataFolderTest, ResolutionOrderIsOptionThenEnvironmentThenXdgThenHome) {
  const std::string home = root / "home";
  EXPECT_EQ(DataFolder::Path(), home + "/.local/share/brawler-devur");

  env.Set("XDG_DATA_HOME", root / "xdg");
  EXPECT_EQ(DataFolder::Path(), root / "xdg/brawler-devur");

  env.Set("BRAWLER_DATA_DIR", root / "from-env");
  EXPECT_EQ(DataFolder::Path(), root / "from-env");

  DataFolder::Set(root / "from-option");
  EXPECT_EQ(DataFolder::Path(), root / "from-option");

  DataFolder::Set("");
  EXPECT_EQ(DataFolder::Path(), root / "from-env");
}

TEST_F(DataFolderTest, PathIsAbsoluteWithoutTrailingSlash) {
  const fs::path before = fs::current_path();
  // The relative path is resolved against the working directory, so both Set and Path run while
  // that is the temporary folder: "some/where/./deeper/../" becomes "some/where" below it.
  fs::current_path(root.path);
  DataFolder::Set("some/where/./deeper/../");
  const std::string path = DataFolder::Path();
  // Goes back before the check and before the temporary folder is deleted; later tests would
  // otherwise run in a folder that is gone.
  fs::current_path(before);
  EXPECT_EQ(path, fs::path(root.path).lexically_normal().string() + "/some/where");
}

TEST_F(DataFolderTest, RelativeXdgDataHomeIsIgnored) {
  env.Set("XDG_DATA_HOME", "relative/xdg");
  EXPECT_EQ(DataFolder::Path(), root / "home/.local/share/brawler-devur");
}

TEST_F(DataFolderTest, EnsureCreatesFolderWithParentsAndMarker) {
  const std::string folder = root / "a/b/c";
  DataFolder::Set(folder);
  std::string error;
  ASSERT_TRUE(DataFolder::Ensure(&error)) << error;
  EXPECT_TRUE(fs::is_regular_file(folder + "/.brawler-data"));
  EXPECT_TRUE(DataFolder::IsOwnFolder(folder));
  // A second call finds its own marker and is content with it.
  ostest::WriteText(folder + "/save.txt", "x");
  // The folder is no longer empty, so only the marker tells it apart from the foreign folder that
  // Ensure refuses below.
  EXPECT_TRUE(DataFolder::Ensure(&error)) << error;
}

// No folder can be created below a regular file, whatever rights the user has, so this fails even
// for root.
TEST_F(DataFolderTest, EnsureFailsClearlyUnderARegularFile) {
  ostest::WriteText(root / "file", "not a folder");
  const std::string folder = root / "file/data";
  DataFolder::Set(folder);
  std::string error;
  EXPECT_FALSE(DataFolder::Ensure(&error));
  EXPECT_NE(error.find("cannot create data folder " + folder), std::string::npos) << error;
}

TEST_F(DataFolderTest, EnsureRefusesToMarkAFolderThatHoldsSomeoneElsesFiles) {
  const std::string folder = root / "documents";
  fs::create_directories(folder);
  ostest::WriteText(folder + "/letter.txt", "keep me");
  DataFolder::Set(folder);
  std::string error;
  EXPECT_FALSE(DataFolder::Ensure(&error));
  EXPECT_NE(error.find("no .brawler-data marker"), std::string::npos) << error;
  // A marker left behind by a refused call would make the folder count as the game's own, and a
  // later wipe would then delete the letter.
  EXPECT_FALSE(fs::exists(folder + "/.brawler-data"));
}

TEST_F(DataFolderTest, EnsureRefusesRootAndHome) {
  for (const std::string& folder : {std::string("/"), root / "home"}) {
    DataFolder::Set(folder);
    std::string error;
    EXPECT_FALSE(DataFolder::Ensure(&error)) << folder;
    EXPECT_NE(error.find("refusing"), std::string::npos) << error;
  }
  // The home folder is empty in this test, so the refusal comes from which folder it is, not from
  // files found in it.
  EXPECT_FALSE(fs::exists(root / "home/.brawler-data"));
}

TEST_F(DataFolderTest, IsOwnFolderRefusesUnsafeOrUnmarkedFolders) {
  const std::string home = root / "home";
  ostest::WriteText(home + "/.brawler-data", "");  // even a marked home is never ours
  const std::string unmarked = root / "unmarked";
  fs::create_directories(unmarked);
  // The marker has to be a regular file; a folder of the same name does not count.
  const std::string markerIsAFolder = root / "marker-folder";
  fs::create_directories(markerIsAFolder + "/.brawler-data");

  for (const std::string& path : {std::string(), std::string("/"), home, unmarked, markerIsAFolder, root / "missing"})
    EXPECT_FALSE(DataFolder::IsOwnFolder(path)) << "'" << path << "'";
  // The counterpart to the refusals: an IsOwnFolder that always said no would pass the loop above.
  EXPECT_TRUE(DataFolder::IsOwnFolder(MakeDataFolder()));
}

TEST_F(DataFolderTest, WipeRefusesFoldersThatAreNotTheGames) {
  const std::string home = root / "home";
  ostest::WriteText(home + "/.brawler-data", "");
  ostest::WriteText(home + "/diary.txt", "keep");
  const std::string unmarked = root / "unmarked";
  fs::create_directories(unmarked);
  ostest::WriteText(unmarked + "/photo.png", "keep");

  // The real root folder is in this list, so the refusal has to come before the first deletion.
  for (const std::string& folder : {std::string("/"), home, unmarked}) {
    DataFolder::Set(folder);
    std::string error;
    EXPECT_FALSE(DataFolder::WipeContents(&error)) << folder;
    EXPECT_NE(error.find("refusing to wipe"), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::exists(home + "/diary.txt"));
  EXPECT_TRUE(fs::exists(unmarked + "/photo.png"));
}

TEST_F(DataFolderTest, WipeDeletesContentsButKeepsMarkerAndPreferences) {
  const std::string folder = MakeDataFolder();
  fs::create_directories(folder + "/Save/Characters");
  ostest::WriteText(folder + "/Save/Settings.asset", "save");
  ostest::WriteText(folder + "/Save/Characters/Man.json", "{}");
  ostest::WriteText(folder + "/AIEasy", "bot");
  ostest::WriteText(folder + "/.hidden", "h");
  ostest::WriteText(folder + "/prefs.json", "{\"isOn\": 1}");

  std::string error;
  ASSERT_TRUE(DataFolder::WipeContents(&error)) << error;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".brawler-data", "prefs.json"}));
}

TEST_F(DataFolderTest, WipeDeletesSymbolicLinksButNotWhatTheyPointAt) {
  const std::string outside = root / "outside";
  fs::create_directories(outside + "/inner");
  ostest::WriteText(outside + "/precious.txt", "keep");
  ostest::WriteText(outside + "/inner/also.txt", "keep");

  const std::string folder = MakeDataFolder();
  fs::create_directories(folder + "/Save");
  fs::create_directory_symlink(outside, folder + "/link-to-folder");
  // A link one level down as well, since deleting Save with all its contents must not walk through
  // it either.
  fs::create_directory_symlink(outside, folder + "/Save/nested-link");
  fs::create_symlink(outside + "/precious.txt", folder + "/link-to-file");

  std::string error;
  ASSERT_TRUE(DataFolder::WipeContents(&error)) << error;
  // symlink_status looks at the link itself. A plain exists on the path would follow the link and
  // report on the target, which is still there.
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/link-to-folder")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/link-to-file")));
  EXPECT_FALSE(fs::exists(folder + "/Save"));
  // ReadText gives an empty string for a missing file, so comparing the text catches both a
  // deleted and an emptied target.
  EXPECT_EQ(ostest::ReadText(outside + "/precious.txt"), "keep");
  EXPECT_EQ(ostest::ReadText(outside + "/inner/also.txt"), "keep");
}

}  // namespace

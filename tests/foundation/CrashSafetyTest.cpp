#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "FoundationTest.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/SaveManager.h"
#include "platform/core/Log.h"

namespace Brawler {
namespace {

class ProfileFile : public SavedFields<PlayerGlobalSettingsData> {};

// One consistent profile per counter value: any mix of two versions breaks the relations.
void Fill(ProfileFile& profile, int n) {
  profile.points = n;
  profile.souls = n * 3;
  profile.levelsPlays.assign(static_cast<size_t>(n % 40), "Level " + std::to_string(n));
}

[[noreturn]] void SaveForever(int start) {
  ProfileFile profile;
  SaveManager saver(PlayerGlobalSettings::FileName);
  for (int n = start;; ++n) {
    Fill(profile, n);
    saver.Save(profile);
  }
}

// A child process saves the profile over and over and is killed at a random moment; every time, the
// next start reads a whole profile, the old one or a new one, and never sets one aside.
TEST(CrashSafetyTest, AKilledSaverAlwaysLeavesAWholeProfile) {
  test::TempDataFolder folder;
  {
    ProfileFile first;
    Fill(first, 1);
    ASSERT_TRUE(SaveManager(PlayerGlobalSettings::FileName).Save(first));
  }
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
  int last = 1;
  int changes = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Log::SetMinimumLevel(engine::LogLevel::Error);
      SaveForever(last + 1);
    }
    usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    engine::Engine engine;
    PlayerGlobalSettings* profile = PlayerGlobalSettings::CreateInstance();
    ASSERT_EQ(profile->LastLoad().status, LoadStatus::Loaded) << "round " << round << ": " << profile->LastLoad().error;
    ASSERT_GE(profile->points, last) << "round " << round;
    ASSERT_EQ(profile->souls, profile->points * 3) << "round " << round;
    ASSERT_EQ(profile->levelsPlays.size(), static_cast<size_t>(profile->points % 40)) << "round " << round;
    if (profile->points != last) ++changes;
    last = profile->points;
    PlayerGlobalSettings::DestroyInstance();
    SaveFile::DestroyInstance();
    engine.Frame(0.0f);
  }
  EXPECT_FALSE(test::Exists(folder / "Save/PlayerGlobalSettings.unreadable"));
  // Cut-short writes leave no temporary files behind once the profile has been read.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "Save"))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  RecordProperty("rounds that saw a newer profile", changes);
}

}  // namespace
}  // namespace Brawler

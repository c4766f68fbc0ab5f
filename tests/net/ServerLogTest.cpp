#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "server/ServerLog.h"

namespace Brawler::Server {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ServerLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("brawler-server-log-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// However much is written, the log takes at most twice its cap on disk: the file and the
// one before it, and the newest lines are in the file.
TEST_F(ServerLogFileTest, TheFileMovesAsideAtItsCapAndKeepsTheNewestLines) {
  const fs::path path = dir_ / "server.log";
  {
    std::ofstream(path) << "an older line\n";
    ServerLog log;
    std::string error;
    ASSERT_TRUE(log.OpenFile(path.string(), 4096, &error)) << error;
    for (int i = 0; i < 2000; ++i) log.Info("line " + std::to_string(i) + " " + std::string(40, 'x'));
  }
  const fs::path old = dir_ / "server.log.1";
  ASSERT_TRUE(fs::exists(old));
  EXPECT_LE(fs::file_size(path), 4096u);
  EXPECT_LE(fs::file_size(old), 4096u);
  EXPECT_NE(Read(path).find("line 1999 "), std::string::npos);
  EXPECT_EQ(Read(path).find("an older line"), std::string::npos);
}

TEST_F(ServerLogFileTest, AFileThatCannotBeOpenedSaysWhy) {
  ServerLog log;
  std::string error;
  EXPECT_FALSE(log.OpenFile((dir_ / "missing" / "server.log").string(), 4096, &error));
  EXPECT_NE(error.find("cannot open the log file"), std::string::npos);
}

}  // namespace
}  // namespace Brawler::Server

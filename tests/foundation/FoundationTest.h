#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/os/DataFolder.h"

namespace Brawler::test {

// A fresh, marked data folder under the system's temporary folder, removed afterwards.
class TempDataFolder {
 public:
  TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brawler-foundation-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
    engine::DataFolder::Set(path);
    std::string error;
    if (!engine::DataFolder::Ensure(&error)) throw std::runtime_error(error);
  }
  ~TempDataFolder() {
    engine::DataFolder::Set("");
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    // The services folder the game keeps beside the data folder (analytics, store, notifications).
    std::filesystem::remove_all(path + "-services", ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  std::string operator/(const std::string& relative) const { return path + "/" + relative; }

  std::string path;
};

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// A data folder and an engine for one test; the engine goes first, so that data objects that save
// themselves when destroyed still find their folder.
class FoundationTest : public ::testing::Test {
 protected:
  TempDataFolder folder;
  engine::Engine engine;
};

}  // namespace Brawler::test

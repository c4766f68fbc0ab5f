/*
 * Gives the tests temporary folders, environment changes that undo themselves, and short file
 * helpers. TempFolder and EnvGuard do their cleaning up in their destructors, so it also happens
 * when a failed ASSERT leaves a test early.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ostest {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brawler-os-XXXXXX").string();
    // mkdtemp writes the final name over the six X's, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error code overload does not throw on a failed removal, which in a destructor would end
    // the program.
    std::filesystem::remove_all(path, ec);
  }
  // Two copies would delete the same folder twice, the first while the other is still in use.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path + "/" + name; }

  std::string path;
};

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
 public:
  explicit EnvGuard(std::vector<std::string> names) {
    for (const std::string& name : names) {
      const char* value = std::getenv(name.c_str());
      // An unset variable is stored as an empty optional, so that it is unset again later and not
      // set to "".
      saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

  // An empty optional unsets the variable.
  void Set(const std::string& name, std::optional<std::string> value) {
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }

 private:
  std::map<std::string, std::optional<std::string>> saved;
};

// The stream is a temporary that closes at the end of the statement, so the text is written out on
// return. A missing parent folder is not reported.
inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ostest

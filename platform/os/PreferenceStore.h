#pragma once

#include <map>
#include <string>

namespace engine {

// Integer preferences kept in one small JSON object file. The file is read when the store is
// made; a missing file is an empty store, and so is a damaged one (with a line on stderr).
// Nothing reaches the file before Save(), which replaces it atomically.
class PreferenceStore {
 public:
  // An empty path makes a store that lives in memory only; its Save() fails.
  explicit PreferenceStore(std::string filePath);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the file (temp file, fsync, rename). False with the reason in *error on failure.
  bool Save(std::string* error = nullptr);

  // Changed since the last load or save.
  bool IsDirty() const { return dirty; }
  const std::string& FilePath() const { return filePath; }

 private:
  void Load();

  std::string filePath;
  std::map<std::string, int> values;
  bool dirty = false;
};

}  // namespace engine

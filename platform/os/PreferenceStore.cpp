/*
 * Holds integer preferences in a map, filled once from a JSON file at construction and written
 * back whole by Save(). The dirty flag links the two: it is set by changes that alter the map and
 * cleared by a load or a successful save.
 */
#include "platform/os/PreferenceStore.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/JsonText.h"
#include "platform/os/AtomicFile.h"

namespace engine {

namespace {

// A preferences file is a handful of integers; anything far larger is not ours.
constexpr std::streamoff MaxFileSize = 1 << 20;

// The JSON library marks non-negative numbers as unsigned, so those are tested first, without a
// signed conversion that could overflow. 2147483647 passes, 2147483648 does not, and 2.0 is a
// float and fails too.
bool FitsInt(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return value.get<unsigned long long>() <= std::numeric_limits<int>::max();
  if (!value.is_number_integer()) return false;
  const long long number = value.get<long long>();
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

void LogDamaged(const std::string& path, const std::string& reason) {
  std::cerr << "[PlayerPrefs] " << path << " is damaged (" << reason << "); starting with no preferences\n";
}

}  // namespace

PreferenceStore::PreferenceStore(std::string filePath) : filePath(std::move(filePath)) { Load(); }

void PreferenceStore::Load() {
  values.clear();
  dirty = false;
  if (filePath.empty()) return;
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link is not taken for a missing file.
  if (!std::filesystem::exists(std::filesystem::symlink_status(filePath, ec))) return;
  std::string why;
  const auto text = engine::ReadRegularFile(filePath, static_cast<std::size_t>(MaxFileSize), &why);
  if (!text) return LogDamaged(filePath, why);

  const nlohmann::json root = engine::ParseJson<nlohmann::json>(*text, &why);
  if (root.is_discarded()) return LogDamaged(filePath, why);
  if (!root.is_object()) return LogDamaged(filePath, "not a JSON object");
  for (const auto& [key, value] : root.items()) {
    if (!FitsInt(value)) {
      std::cerr << "[PlayerPrefs] " << filePath << ": dropping \"" << key << "\", not a 32-bit integer\n";
      // One bad entry costs only itself. The store stays unmodified, so the entry remains in the
      // file until a later save.
      continue;
    }
    values[key] = value.get<int>();
  }
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  const auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

// Setting the value a key already has leaves the store unmodified, which spares a needless write.
void PreferenceStore::SetInt(const std::string& key, int value) {
  auto [it, added] = values.try_emplace(key, value);
  if (!added && it->second == value) return;
  it->second = value;
  dirty = true;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values.erase(key) != 0) dirty = true;
}

void PreferenceStore::DeleteAll() {
  if (values.empty()) return;
  values.clear();
  dirty = true;
}

bool PreferenceStore::Save(std::string* error) {
  if (filePath.empty()) {
    if (error) *error = "no preferences file: the data folder is unknown";
    return false;
  }
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : values) root[key] = value;
  // Keys are untrusted text from the caller: replace bad UTF-8 rather than throw.
  const std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // On failure dirty stays set, so a later save still knows there is something to write.
  if (!AtomicFile::Write(filePath, text, error)) return false;
  dirty = false;
  return true;
}

}  // namespace engine

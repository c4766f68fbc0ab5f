/*
 * Forwards each preference call to a single store that follows the data folder. Store() compares
 * paths on every access, so a changed folder is noticed at the next call, not when it changes.
 */
#include "platform/os/PlayerPrefs.h"

#include <iostream>
#include <memory>

#include "platform/os/DataFolder.h"

namespace engine {

namespace {

void SaveLogged(PreferenceStore& store) {
  std::string error;
  if (!store.Save(&error)) std::cerr << "[PlayerPrefs] " << error << "\n";
}

// Owns the store; its destruction at exit writes what is still unsaved.
struct StoreHolder {
  std::unique_ptr<PreferenceStore> store;
  ~StoreHolder() {
    if (store && store->IsDirty()) SaveLogged(*store);
  }
};

// An unknown folder gives an empty path, which makes the store memory-only.
std::string PrefsPathFor(const std::string& folder) {
  return folder.empty() ? std::string() : folder + "/" + DataFolder::PrefsFileName;
}

}  // namespace

PreferenceStore& PlayerPrefs::Store() {
  const std::string path = PrefsPathFor(DataFolder::Path());
  static StoreHolder holder;
  // Replacing the store destroys the old one, so a reference from an earlier Store() call must not
  // be kept across a folder change.
  if (!holder.store || holder.store->FilePath() != path) {
    if (holder.store && holder.store->IsDirty()) SaveLogged(*holder.store);
    holder.store = std::make_unique<PreferenceStore>(path);
  }
  return *holder.store;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }

void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }

void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }

void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }

bool PlayerPrefs::Save() {
  PreferenceStore& store = Store();
  std::string error;
  // The folder must exist and be marked before the file is written into it; if Ensure fails, Save
  // is not tried and the message is Ensure's.
  if (!DataFolder::Ensure(&error) || !store.Save(&error)) {
    std::cerr << "[PlayerPrefs] " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace engine

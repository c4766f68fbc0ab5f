#pragma once

#include <string>

#include "platform/os/PreferenceStore.h"

namespace engine {

// The process-wide preferences: one PreferenceStore on the file "prefs.json" of the data folder.
// When the data folder changes the store saves what it holds and is loaded again from the new
// folder. What is still unsaved at a normal exit is written then.
class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Makes sure the data folder exists, then writes the file. Failures are logged.
  static bool Save();

  // The store bound to the current data folder.
  static PreferenceStore& Store();
};

}  // namespace engine

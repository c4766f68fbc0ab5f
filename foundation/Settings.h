#pragma once

#include <memory>
#include <string>

#include "foundation/HeroStoreData.h"
#include "foundation/StoryModSettings.h"

namespace Brawler {

/// The injected settings object: the hero store's cards and the story ladder.
struct Settings {
  static constexpr const char* AssetPath = "Settings/Settings.json";

  HeroStoreData heroStoreData;
  StoryModSettings storyModeSettings;

  /// The designer values from the asset; the defaults (and a log line) when it is broken.
  static std::shared_ptr<Settings> LoadAsset(const std::string& relativePath = AssetPath);

  template <class V>
  void Fields(V& v) {
    v("heroStoreData", heroStoreData);
    v("storyModeSettings", storyModeSettings);
  }
};

}  // namespace Brawler

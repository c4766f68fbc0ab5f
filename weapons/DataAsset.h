#pragma once
// Loads a designer's data asset (a record with Fields) from assets/<folder>/<name>.json once and
// shares it. A missing or broken file gives null and a log line, never a crash.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler::Weapons {

template <class T>
std::shared_ptr<const T> LoadDataAsset(const std::string& folder, const std::string& name) {
  static std::map<std::string, std::shared_ptr<const T>> cache;
  if (name.empty()) return nullptr;
  const std::string path = folder + "/" + name + ".json";
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const T> result;
  if (auto text = engine::Assets::ReadText(path)) {
    auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    auto asset = std::make_shared<T>();
    std::string error;
    if (!json.is_discarded() && engine::TryPopulateFromJson(*asset, json, &error))
      result = asset;
    else
      engine::Log::Error(path + " could not be read: " + (error.empty() ? "broken JSON" : error));
  } else {
    engine::Log::Error("No data asset " + path);
  }
  cache[path] = result;
  return result;
}

}  // namespace Brawler::Weapons

/*
 * Builds the settings in three steps: the main asset, then the separate hero cards if no heroes
 * came with it, then a check of the cards. A failure is logged and loading goes on, so the caller
 * gets an object even when assets are missing or broken.
 */
#include "foundation/Settings.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler {

std::shared_ptr<Settings> Settings::LoadAsset(const std::string& relativePath) {
  auto settings = std::make_shared<Settings>();
  if (engine::Assets::Exists(relativePath)) {
    const auto text = engine::Assets::ReadText(relativePath);
    // Parsing is told not to throw. Text that could not be read becomes an empty string, which is
    // discarded as invalid JSON and so takes the same error path.
    const auto json = nlohmann::ordered_json::parse(text ? *text : std::string(), nullptr, false);
    std::string error;
    // For discarded JSON the populate call is skipped and error stays empty, which is how the
    // message below tells bad syntax from fields that do not fit.
    if (json.is_discarded() || !engine::TryPopulateFromJson(*settings, json, &error))
      engine::Log::Error("The settings asset " + relativePath + " could not be read" +
                         (error.empty() ? std::string(": it is not valid JSON") : ": " + error));
  }
  // The hero cards are an asset of their own unless the settings asset holds them.
  if (settings->heroStoreData.heroes.empty() && engine::Assets::Exists(HeroStoreData::AssetPath)) {
    const auto text = engine::Assets::ReadText(HeroStoreData::AssetPath);
    const auto json = nlohmann::ordered_json::parse(text ? *text : std::string(), nullptr, false);
    std::string error;
    if (json.is_discarded() || !engine::TryPopulateFromJson(settings->heroStoreData, json, &error))
      engine::Log::Error(std::string("The hero cards ") + HeroStoreData::AssetPath + " could not be read" +
                         (error.empty() ? std::string(": it is not valid JSON") : ": " + error));
  }
  // The store and the roulette count on a card for every hero.
  for (const std::string& problem : settings->heroStoreData.CheckCards())
    engine::Log::Error("Hero cards of " + relativePath + ": " + problem);
  return settings;
}

}  // namespace Brawler

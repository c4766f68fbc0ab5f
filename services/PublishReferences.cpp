/*
 * Reads the identifiers from their JSON asset on the first Get() and keeps them in a
 * function-local static, so later edits of the asset have no effect until the next start.
 */
#include "services/PublishReferences.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler {

std::string PublishReferences::androidAppID() const { return "com.norvane.brawlerdevur"; }

const PublishReferences& PublishReferences::Get() {
  static const PublishReferences references = [] {
    PublishReferences loaded;
    auto text = engine::Assets::ReadText(AssetPath);
    if (!text) {
      engine::Log::Warning(std::string(AssetPath) + " is missing; the ad ids are empty");
      return loaded;
    }
    // With exceptions turned off, broken text yields a discarded value. It is tested before
    // populating, so the error stays empty and the log says "broken JSON".
    auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    std::string error;
    if (json.is_discarded() || !engine::TryPopulateFromJson(loaded, json, &error))
      engine::Log::Error(std::string(AssetPath) + " could not be read: " + (error.empty() ? "broken JSON" : error));
    return loaded;
  }();
  return references;
}

}  // namespace Brawler

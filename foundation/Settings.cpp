#include "foundation/Settings.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler {

std::shared_ptr<Settings> Settings::LoadAsset(const std::string& relativePath) {
  auto settings = std::make_shared<Settings>();
  if (!engine::Assets::Exists(relativePath)) return settings;
  const auto text = engine::Assets::ReadText(relativePath);
  const auto json = nlohmann::ordered_json::parse(text ? *text : std::string(), nullptr, false);
  std::string error;
  if (json.is_discarded() || !engine::TryPopulateFromJson(*settings, json, &error))
    engine::Log::Error("The settings asset " + relativePath + " could not be read" +
                       (error.empty() ? std::string(": it is not valid JSON") : ": " + error));
  return settings;
}

}  // namespace Brawler

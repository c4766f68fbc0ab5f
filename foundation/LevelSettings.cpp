#include "foundation/LevelSettings.h"

#include "foundation/SaveFile.h"
#include "foundation/UpgradeSettings.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler {

float LevelSettings::GetRoundTime() const {
  const SaveFile* save = SaveFile::Find();
  const bool deathmatch = save && save->sessionSettings.sessionType == GameSessionType::PVEDeathmatch;
  return deathmatch ? deathMatchTime : roundTime;
}

std::shared_ptr<LevelSettings> LevelSettings::LoadAsset(const std::string& relativePath) {
  auto settings = std::make_shared<LevelSettings>();
  const auto text = engine::Assets::ReadText(relativePath);
  if (text) {
    const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    std::string error;
    if (json.is_discarded() || !engine::TryPopulateFromJson(*settings, json, &error))
      engine::Log::Error("The tuning asset " + relativePath + " could not be read" +
                         (error.empty() ? std::string(": it is not valid JSON") : ": " + error) +
                         "; defaults are used");
  }
  // The upgrade tables are an asset of their own unless the tuning asset holds them.
  if (!settings->upgradeSettings) settings->upgradeSettings = Upgrades::UpgradeSettings::LoadAsset();
  return settings;
}

}  // namespace Brawler

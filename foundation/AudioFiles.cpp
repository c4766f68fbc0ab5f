/*
 * Reads the audio asset into an AudioFiles object and answers lookups in it by kind or by scene
 * name.
 */
#include "foundation/AudioFiles.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler {

namespace {

// A linear search in list order: with duplicate kinds the first row wins, and an absent kind gives
// null.
template <class Row, class Kind>
const Row* FirstOfKind(const std::vector<Row>& rows, Kind type) {
  for (const Row& row : rows)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

const GunAudioFiles* AudioFiles::GetAudioByEnum(WeaponType type) const { return FirstOfKind(gunAudioList, type); }
const TrapAudioFiles* AudioFiles::GetTrapAudioByEnum(TrapsType type) const { return FirstOfKind(trapAudioList, type); }
const TurretAudioFiles* AudioFiles::GetTurretAudioByEnum(WeaponType type) const {
  return FirstOfKind(turretAudioList, type);
}

Clip AudioFiles::GetBgTheme(const std::string& name) const {
  // An entry "Menu" matches "MenuShop" but not "Men", and an empty prefix matches every name, so
  // narrower prefixes must come earlier in the list.
  for (const BgAudio& entry : bgAudio)
    if (name.compare(0, entry.sceneNameStartsWith.size(), entry.sceneNameStartsWith) == 0) return entry.bgTheme;
  return nullptr;
}

std::shared_ptr<AudioFiles> AudioFiles::LoadAsset(const std::string& relativePath) {
  auto files = std::make_shared<AudioFiles>();
  const auto text = engine::Assets::ReadText(relativePath);
  if (!text) return files;
  // With exceptions off, bad JSON yields a discarded value and is logged below; a missing text
  // returns the defaults without a log.
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  std::string error;
  if (json.is_discarded() || !engine::TryPopulateFromJson(*files, json, &error))
    engine::Log::Error("The audio asset " + relativePath + " could not be read" +
                       (error.empty() ? std::string(": it is not valid JSON") : ": " + error));
  return files;
}

}  // namespace Brawler

/*
 * Looks for a pass phrase in the environment first and then in a JSON asset; if neither has it,
 * the lookup logs an error and returns an empty string.
 */
#include "foundation/PassPhrases.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace Brawler {

namespace {

// Only the setting's name may reach the log, never its value.
std::string Read(const char* environmentName, const char* key) {
  // A variable that is set but empty counts as unset.
  if (const char* fromEnvironment = std::getenv(environmentName); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  const auto text = engine::Assets::ReadText(PassPhrases::AssetPath);
  if (text) {
    // With exceptions off, broken JSON gives a discarded value that is no object, so it ends in
    // the error below.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_object() && json.contains(key) && json[key].is_string() &&
        !json[key].get_ref<const std::string&>().empty())
      return json[key].get<std::string>();
  }
  engine::Log::Error(std::string("No pass phrase \"") + key + "\" is configured (" + PassPhrases::AssetPath + " or " +
                     environmentName + "); enciphered files cannot be read or written");
  return {};
}

}  // namespace

std::string PassPhrases::SaveFiles() { return Read("BRAWLER_SAVE_PASSPHRASE", "saveFiles"); }

std::string PassPhrases::DataFiles() { return Read("BRAWLER_DATA_PASSPHRASE", "dataFiles"); }

}  // namespace Brawler

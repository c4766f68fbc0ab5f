/*
 * Turns comma-separated text into a table of texts by key and language, and answers lookups from
 * it. Loading parses into a local table and replaces the shared `result` only when the whole text
 * passed. A lookup goes from the key's row to the current language's text and falls back to the
 * key's name. Loading and lookup also share the set of keys already warned about, which a
 * successful load empties.
 */
#include "foundation/LocalizationLoader.h"

#include <charconv>
#include <set>
#include <vector>

#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"

namespace Brawler {

namespace {

// Keeps empty pieces, so "a,,b" gives three parts and an empty line gives one empty part. The
// parts are views into the caller's text, which must outlive them.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = line.find(separator, start);
    parts.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

std::set<LocalizationString>& Reported() {
  static std::set<LocalizationString> reported;
  return reported;
}

}  // namespace

bool LocalizationLoader::Parse(std::string_view text,
                               std::map<LocalizationString, std::map<Languages, std::string>>& table,
                               std::string* error) {
  table.clear();
  const auto lines = Split(text, '\n');
  // Index 0 is the header, so the loop starts at 1; messages add 1 to give the line as an editor
  // counts it.
  for (size_t n = 1; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    // A table saved with Windows line ends keeps its carriage returns; they are no part of the texts.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const auto columns = Split(line, ',');
    // A refusal empties the table, so a caller never sees the rows read before the bad line.
    auto fail = [&](const std::string& why) {
      if (error) *error = "line " + std::to_string(n + 1) + ": " + why;
      table.clear();
      return false;
    };
    if (columns.size() < 4) return fail("fewer than four columns");
    int number = 0;
    // The number must fill its column: "12x" stops early at the x, " 12" fails on the space, and a
    // value too big for an int sets `ec`.
    const auto [end, ec] = std::from_chars(columns[1].data(), columns[1].data() + columns[1].size(), number);
    // Appended, not "..." + string: GCC 12 at -O3 takes that for an overlapping copy.
    if (ec != std::errc() || end != columns[1].data() + columns[1].size())
      return fail(std::string("\"").append(columns[1]) + "\" is not a key number");
    if (number < 1 || number > static_cast<int>(EnumCount<LocalizationString>()))
      return fail("key number " + std::to_string(number) + " is out of range");
    // Number 1 in the file is enumerator value 0, which relies on the enum counting up from 0
    // without gaps.
    const auto key = static_cast<LocalizationString>(number - 1);
    if (table.count(key)) return fail("key " + EnumName(key) + " appears twice");
    table[key] = {{Languages::en, std::string(columns[2])}, {Languages::ptBR, std::string(columns[3])}};
  }
  return true;
}

bool LocalizationLoader::LoadLanguages() {
  const auto text = engine::Assets::ReadText(ResourcePath);
  if (!text) return false;
  std::map<LocalizationString, std::map<Languages, std::string>> table;
  std::string error;
  if (!Parse(*text, table, &error)) {
    engine::Log::Error(std::string("The localization table ") + ResourcePath + " was not loaded: " + error);
    return false;
  }
  result = std::move(table);
  // Keys missing from the old table may be warned about again if the new one lacks them too.
  Reported().clear();
  return true;
}

Languages LocalizationLoader::language() {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return Languages::en;
  if (profile->language == Languages::none) profile->language = Languages::en;
  return profile->language;
}

std::string LocalizationLoader::GetString(LocalizationString query) {
  // A scene entered without the start scene (a test scene, --scene) asks before any table was read.
  static bool readOnDemand = false;
  if (result.empty() && !readOnDemand) {
    // Set before loading, so a missing or refused file is tried once here and not at every lookup.
    readOnDemand = true;
    LoadLanguages();
  }
  const auto row = result.find(query);
  if (row != result.end()) {
    const auto text = row->second.find(language());
    if (text != row->second.end()) return text->second;
  }
  // `insert` reports true only for a key not yet in the set, which limits the warning to the first
  // miss.
  if (Reported().insert(query).second) engine::Log::Warning("Localization: no text for the key " + EnumName(query));
  return EnumName(query);
}

std::string LocalizationLoader::GetString(Roulette::GroupType type) {
  switch (type) {
    case Roulette::GroupType::coins:
      return GetString(LocalizationString::Coins);
    case Roulette::GroupType::skins:
      return GetString(LocalizationString::Skin);
    case Roulette::GroupType::energy:
      return GetString(LocalizationString::Energy);
    case Roulette::GroupType::souls:
      return GetString(LocalizationString::Souls);
    default:
      return EnumName(type);
  }
}

}  // namespace Brawler

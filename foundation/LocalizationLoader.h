#pragma once

#include <map>
#include <string>
#include <string_view>

#include "foundation/GroupType.h"
#include "foundation/Languages.h"
#include "foundation/LocalizationString.h"
#include "platform/core/Event.h"

namespace Brawler {

/// The localized texts by key in the two interface languages, read once at start-up from the CSV
/// resource "Localization/Data": a header line, then per key an unread column, the key's number
/// counted from 1, the English and the Brazilian Portuguese text, separated by commas (no quoting).
class LocalizationLoader {
 public:
  static constexpr const char* ResourcePath = "Localization/Data.csv";

  static inline std::map<LocalizationString, std::map<Languages, std::string>> result;
  static inline engine::Event<> onLanguageChanged;

  /// Parses the resource into `result`. A table that breaks the rules (a line that does not map, a
  /// key twice) is refused as a whole, with a log line, and the earlier table stays.
  static bool LoadLanguages();
  /// Parses table text; false (with the reason) when it breaks the rules.
  static bool Parse(std::string_view text, std::map<LocalizationString, std::map<Languages, std::string>>& table,
                    std::string* error);

  /// The profile's language; `none` is taken as `en` (set in memory, not saved).
  static Languages language();
  /// The key's text in the current language; the table is read here when nothing has read it yet. A
  /// key the table lacks shows its own name (and is logged once).
  static std::string GetString(LocalizationString query);
  /// The name of a roulette group: coins, skins, energy and souls in the current language, any other
  /// group by its own (untranslated) name.
  static std::string GetString(Roulette::GroupType type);
};

}  // namespace Brawler

#pragma once

#include <string>
#include <string_view>

namespace engine {

// The user's language from the locale variables, first set of LC_ALL, LC_MESSAGES, LANG.
class SystemLanguage {
 public:
  // Language and region joined by a hyphen: "pt-BR", "en-US", or the language alone ("de").
  // "C", "POSIX", an unset locale or one that cannot be read give "en".
  static std::string Code();
  // The language alone: "pt", "en".
  static std::string Language();

  // The code of one locale name, e.g. "pt_BR.UTF-8" or "sr_RS@latin".
  static std::string CodeOf(std::string_view locale);
};

}  // namespace engine

/*
 * Derives a language code such as "pt-BR" from the locale variables of the environment. They are
 * read again on each call, and a locale that names no usable language gives "en".
 */
#include "platform/os/SystemLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace engine {

namespace {

const char* const Fallback = "en";

bool AllOf(std::string_view text, int (*test)(int)) {
  return std::all_of(text.begin(), text.end(), [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

// The cast to unsigned char matters: the C character functions are undefined for negative values,
// which bytes above 127 can be.
std::string Mapped(std::string_view text, int (*map)(int)) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(map(static_cast<unsigned char>(c)));
  return out;
}

std::string LocaleFromEnvironment() {
  // The first variable that is set and not empty wins, in this order.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

std::string SystemLanguage::CodeOf(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  locale = locale.substr(0, locale.find_first_of(".@"));
  const size_t underscore = locale.find('_');
  const std::string_view language = locale.substr(0, underscore);
  const std::string_view region =
      underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);

  // "pt_br.UTF-8" passes and ends as "pt-BR", while "C" is too short and "POSIX" too long, so both
  // give the fallback.
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, isalpha)) return Fallback;
  const std::string code = Mapped(language, tolower);
  const bool validRegion =
      (region.size() == 2 && AllOf(region, isalpha)) || (region.size() == 3 && AllOf(region, isdigit));
  // An odd region is dropped and the language kept. Three digits are valid, so "es_419" gives
  // "es-419".
  if (!validRegion) return code;
  return code + "-" + Mapped(region, toupper);
}

std::string SystemLanguage::Code() { return CodeOf(LocaleFromEnvironment()); }

std::string SystemLanguage::Language() {
  const std::string code = Code();
  return code.substr(0, code.find('-'));
}

}  // namespace engine

#pragma once

// Reading JSON text from files and answers: nesting deeper than any of the game's files needs is
// refused before the text is built into values, so that a hostile or damaged file cannot exhaust the
// stack (or the disk, when it is written out again).

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting of arrays and objects a file or answer may hold; every record, scene and setting
/// of the game stays far below it.
inline constexpr int kMaxJsonDepth = 64;

/// Whether the text's arrays and objects (counted outside strings) nest no deeper than `maxDepth`.
bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Parses JSON text without exceptions. Text that is not JSON, or nests deeper than `maxDepth`, gives
/// a discarded value and the reason in *error.
template <class Json = nlohmann::ordered_json>
Json ParseJson(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonDepth) {
  if (!JsonDepthWithin(text, maxDepth)) {
    if (error) *error = "the JSON text nests deeper than " + std::to_string(maxDepth) + " levels";
    return Json(nlohmann::json::value_t::discarded);
  }
  Json json = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() && error) *error = "the text is not JSON";
  return json;
}

}  // namespace engine

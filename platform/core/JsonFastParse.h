#pragma once

// A quicker reading of the game's data files (templates, scenes) into the same values ParseJson
// makes: one pass over the text with the nesting limit checked on the way, strings taken in runs
// instead of one character at a time, numbers read with std::from_chars. Whatever it does not take
// as it stands (a byte-order mark, a number out of range, text that is not JSON, nesting deeper than
// the limit) is handed to ParseJson, so the value, the refusal and its reason are always ParseJson's.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/core/JsonText.h"

namespace engine {

/// What ParseJson<nlohmann::ordered_json>(text, error, maxDepth) gives, the same value of the same
/// types (an integer stays signed or unsigned as ParseJson reads it, a duplicate key keeps its first
/// place and its last value).
nlohmann::ordered_json ParseJsonFast(std::string_view text, std::string* error = nullptr, int maxDepth = kMaxJsonDepth);

namespace detail {
/// The one pass alone: true with the value in `out` when it took the whole text, false when the text
/// is for ParseJson (`out` is then left in any state).
bool ReadJsonFast(std::string_view text, nlohmann::ordered_json& out, int maxDepth);
}  // namespace detail

}  // namespace engine

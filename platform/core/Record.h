#pragma once

// Saved records and data assets list their fields once, and this file turns that list into JSON and
// back:
//
//   struct Profile {
//     int points = 0;
//     std::vector<int> heroes;
//     template <class V> void Fields(V& v) { v("points", points); v("heroes", heroes); }
//   };
//
//   nlohmann::ordered_json j = engine::ToJson(profile);       // {"points":0,"heroes":[]}
//   engine::PopulateFromJson(profile, j);                     // fills in place
//
// Reading populates in place the way a saved game expects: a missing key keeps the value, an unknown
// key is ignored, lists get the text's elements appended, nested records and dictionaries are filled
// entry by entry, null empties a pointer or optional and leaves any other value alone. A value of the
// wrong JSON type throws RecordError naming the path ("inner.points: expected an integer").
// Which C++ types can be fields, and how to add one: JsonField.h.

#include <exception>
#include <string>
#include <type_traits>

#include "platform/core/JsonField.h"

namespace engine {

/// The record as a JSON object, fields in declaration order.
template <Record T>
nlohmann::ordered_json ToJson(const T& record) {
  nlohmann::ordered_json j;
  JsonField<T>::Write(j, record);
  return j;
}

/// The record as JSON text; indent < 0 writes one line. Invalid UTF-8 in strings is replaced, not thrown.
template <Record T>
std::string ToJsonText(const T& record, int indent = -1) {
  return ToJson(record).dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

/// Fills `record` in place from `j`. On a RecordError the record may be partly filled; use
/// TryPopulateFromJson where that matters.
template <Record T>
void PopulateFromJson(T& record, const nlohmann::ordered_json& j) {
  JsonField<T>::Read(j, record, "");
}

/// Like PopulateFromJson, but all or nothing: the JSON is first checked by reading it into a fresh
/// record, then applied to a copy that replaces `record` (in place when T cannot be copied). On failure
/// returns false, leaves `record` as it was and puts the reason into `*error` when given.
template <Record T>
bool TryPopulateFromJson(T& record, const nlohmann::ordered_json& j, std::string* error = nullptr) {
  try {
    // The check pass keeps objects behind shared pointers (which a copy shares) from half-filling.
    if constexpr (std::is_default_constructible_v<T>) {
      T scratch{};
      PopulateFromJson(scratch, j);
    }
    if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
      T copy = record;
      PopulateFromJson(copy, j);
      record = std::move(copy);
    } else {
      PopulateFromJson(record, j);
    }
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace engine

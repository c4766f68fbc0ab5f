#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "foundation/ISaveLoadDataHandler.h"
#include "platform/core/Record.h"

namespace Brawler {

namespace detail {

using engine::detail::IsList;
using engine::detail::IsOptional;

template <class T>
void ClearListsPresentIn(T& record, const nlohmann::ordered_json& json);

struct ListClearer {
  const nlohmann::ordered_json& json;
  template <class F>
  void operator()(std::string_view name, F& value) {
    const auto it = json.find(std::string(name));
    if (it == json.end() || it->is_null()) return;
    if constexpr (IsList<F>::value) {
      value.clear();
    } else if constexpr (IsOptional<F>::value) {
      if (value) {
        using Inner = typename F::value_type;
        if constexpr (IsList<Inner>::value)
          value->clear();
        else if constexpr (engine::Record<Inner>)
          ClearListsPresentIn(*value, *it);
      }
    } else if constexpr (engine::Record<F>) {
      if (it->is_object()) ClearListsPresentIn(value, *it);
    }
  }
};

template <class T>
void ClearListsPresentIn(T& record, const nlohmann::ordered_json& json) {
  if (!json.is_object()) return;
  ListClearer clearer{json};
  record.Fields(clearer);
}

}  // namespace detail

/// Fills `record` from `json` all or nothing, a list in the text replacing the list in the record
/// (so loading twice, or loading after a one-time move, never doubles a list). Members missing from
/// the text keep their values. `beforeLoad`, when given, prepares the working copy first.
template <engine::Record T, class Prepare = void (*)(T&)>
bool PopulateReplacingLists(
    T& record, const nlohmann::ordered_json& json, std::string* error, Prepare beforeLoad = [](T&) {}) {
  if (!json.is_object()) {
    if (error) *error = "expected a JSON object";
    return false;
  }
  T copy = record;
  beforeLoad(copy);
  detail::ClearListsPresentIn(copy, json);
  if (!engine::TryPopulateFromJson(copy, json, error)) return false;
  record = std::move(copy);
  return true;
}

/// A record kept in a file of its own by a saver: its fields alone, or (withObjectKeys) followed by the
/// data object's "name" (empty) and "hideFlags" (0).
template <engine::Record T>
class RecordRef : public SavedRecord {
 public:
  explicit RecordRef(T& record, bool withObjectKeys = false) : record(record), withObjectKeys(withObjectKeys) {}

  nlohmann::ordered_json ToSaveJson() const override {
    nlohmann::ordered_json json = engine::ToJson(record);
    if (withObjectKeys) {
      json["name"] = "";
      json["hideFlags"] = 0;
    }
    return json;
  }
  bool PopulateFromSaveJson(const nlohmann::ordered_json& json, std::string* error) override {
    return PopulateReplacingLists(record, json, error);
  }

 private:
  T& record;
  bool withObjectKeys;
};

}  // namespace Brawler

#pragma once

#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/JsonField.h"
#include "platform/core/Log.h"

namespace Brawler {

/// The value names of an enumeration whose values run from 0 without gaps. Specialise with
/// `static constexpr std::array<const char*, N> names = {...};`.
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::names;
};

/// The name of a value, or its number as text when it has no name.
template <NamedEnum E>
std::string EnumName(E value) {
  const auto index = static_cast<long long>(value);
  const auto& names = EnumNames<E>::names;
  if (index >= 0 && index < static_cast<long long>(names.size())) return names[static_cast<size_t>(index)];
  return std::to_string(index);
}

/// The value with that name (exactly as spelled), or nothing.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
  const auto& names = EnumNames<E>::names;
  for (size_t i = 0; i < names.size(); ++i)
    if (name == names[i]) return static_cast<E>(i);
  return std::nullopt;
}

template <NamedEnum E>
constexpr size_t EnumCount() {
  return EnumNames<E>::names.size();
}

/// A dictionary keyed by an enumeration whose saved form names the keys ("Man": 3); reading takes
/// names or numbers.
template <NamedEnum K, class V>
class NamedKeyMap : public std::map<K, V> {
 public:
  using std::map<K, V>::map;
};

}  // namespace Brawler

/// Data may name the values of the game's named enumerations ("Man" for a hero type).
template <Brawler::NamedEnum E>
struct engine::EnumText<E> {
  static constexpr const auto& names = Brawler::EnumNames<E>::names;
};

template <class K, class V>
struct engine::JsonField<Brawler::NamedKeyMap<K, V>> {
  static void Write(nlohmann::ordered_json& j, const Brawler::NamedKeyMap<K, V>& map) {
    j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map) engine::JsonField<V>::Write(j[Brawler::EnumName(key)], value);
  }
  static void Read(const nlohmann::ordered_json& j, Brawler::NamedKeyMap<K, V>& map, const std::string& path) {
    if (!j.is_object()) throw engine::RecordError(path, "expected an object");
    for (const auto& [text, item] : j.get_ref<const nlohmann::ordered_json::object_t&>()) {
      const std::string itemPath = path.empty() ? text : path + "." + text;
      K key{};
      if (auto named = Brawler::EnumFromName<K>(text)) {
        key = *named;
      } else if (!text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '-')) {
        using U = std::underlying_type_t<K>;
        key = static_cast<K>(engine::detail::JsonKey<U>::Read(text, itemPath));
      } else {
        // A name this game does not know (a newer file's) is left out, not the whole record.
        engine::Log::Warning("Unknown key " + text + " left out of " + (path.empty() ? std::string("a record") : path));
        continue;
      }
      if (item.is_null()) continue;
      engine::JsonField<V>::Read(item, map[key], itemPath);
    }
  }
};

#pragma once

// How one value of a record is written to JSON and read back: JsonField<T>.
//
// Every field of a record goes through JsonField<T>, so a new value type becomes usable in records by
// specialising it next to that type:
//
//   template <> struct engine::JsonField<Vector2> {
//     static void Write(nlohmann::ordered_json& j, const Vector2& v) { j = {v.x, v.y}; }
//     static void Read(const nlohmann::ordered_json& j, Vector2& v, const std::string& path) {
//       if (!j.is_array() || j.size() != 2) throw engine::RecordError(path, "expected [x, y]");
//       engine::JsonField<float>::Read(j[0], v.x, path + "[0]");
//       engine::JsonField<float>::Read(j[1], v.y, path + "[1]");
//     }
//   };
//
// Write fills `j`, which starts out null. Read fills `value` in place from `j` and throws RecordError
// naming `path` when `j` does not fit; it may assume nothing about the old value. A JSON null member is
// skipped before Read is called (the value is kept), unless the specialisation declares
// `static constexpr bool nullable = true;` — then Read receives the null and should empty the value, as
// the pointer and optional fields here do. Null elements of a list always reach Read.
//
// Built in: bool; every integer type (range-checked); enums (as their underlying integer; data may also
// name the values of an enumeration that specialises EnumText, below); float and
// double; std::string; std::vector, std::list and std::deque (reading appends); std::map and
// std::unordered_map with string, integer or enum keys (object keys as text, filled in place);
// std::optional, std::shared_ptr and std::unique_ptr (null empties, otherwise created if empty and
// filled in place); records (filled in place); DateTime (ISO 8601 text); TimeSpan ("c" text).
// JSON has no NaN or infinity: such a float is written as null and so reads back as "keep the value".
// detail::ReadsDataAlone<T>() says whether a read depends on the data alone (the template loader
// copies such values into later objects made from the same data instead of reading it again).

#include <charconv>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace engine {

/// A JSON value that does not fit the record field at `Path()`; what() reads "path: problem".
class RecordError : public std::runtime_error {
 public:
  RecordError(const std::string& path, const std::string& problem)
      : std::runtime_error(path.empty() ? problem : path + ": " + problem), path(path) {}
  const std::string& Path() const { return path; }

 private:
  std::string path;
};

namespace detail {
struct FieldProbe {
  template <class F>
  void operator()(std::string_view, F&) {}
};
}  // namespace detail

/// A type that lists its fields once: `template <class V> void Fields(V& v) { v("name", name); ... }`.
template <class T>
concept Record = std::is_class_v<T> && requires(T& record, detail::FieldProbe& visitor) {
  record.Fields(visitor);
};

/// See the top of this file. The primary template is left undefined: a type without a
/// specialisation does not compile as a record field.
template <class T, class = void>
struct JsonField;

namespace detail {

template <class T>
concept NullableField = requires {
  requires JsonField<T>::nullable;
};

inline std::string MemberPath(const std::string& path, std::string_view name) {
  std::string result;
  result.reserve(path.size() + name.size() + 1);
  if (!path.empty()) result.append(path).push_back('.');
  result.append(name);
  return result;
}

inline std::string ElementPath(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

/// Reads a member of an object (a record field or a dictionary value): null keeps a value type as it is.
template <class T>
void ReadMember(const nlohmann::ordered_json& j, T& value, const std::string& path) {
  if (j.is_null() && !NullableField<T>) return;
  JsonField<T>::Read(j, value, path);
}

template <class T>
void Write(nlohmann::ordered_json& j, const T& value) {
  JsonField<T>::Write(j, value);
}

/// Integers of any width from a JSON integer, refusing what does not fit.
template <class T>
T ReadInteger(const nlohmann::ordered_json& j, const std::string& path) {
  if (!j.is_number_integer()) throw RecordError(path, "expected an integer");
  using Limits = std::numeric_limits<T>;
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v <= static_cast<uint64_t>(Limits::max())) return static_cast<T>(v);
  } else {
    const auto v = j.get<int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (v >= static_cast<int64_t>(Limits::min()) && v <= static_cast<int64_t>(Limits::max()))
        return static_cast<T>(v);
    } else {
      if (v >= 0 && static_cast<uint64_t>(v) <= static_cast<uint64_t>(Limits::max())) return static_cast<T>(v);
    }
  }
  throw RecordError(path, "integer " + j.dump() + " is out of range");
}

template <class T>
void WriteInteger(nlohmann::ordered_json& j, T value) {
  if constexpr (std::is_signed_v<T>)
    j = static_cast<int64_t>(value);
  else
    j = static_cast<uint64_t>(value);
}

template <class T>
concept IntegerField = std::is_integral_v<T> && !std::is_same_v<T, bool>;

/// Dictionary keys as JSON object keys (text): strings as they are, integers and enums in decimal.
template <class K>
struct JsonKey;

template <>
struct JsonKey<std::string> {
  static std::string Write(const std::string& key) { return key; }
  static std::string Read(const std::string& text, const std::string&) { return text; }
};

template <IntegerField K>
struct JsonKey<K> {
  static std::string Write(K key) {
    using Wide = std::conditional_t<std::is_signed_v<K>, long long, unsigned long long>;
    return std::to_string(static_cast<Wide>(key));
  }
  static K Read(const std::string& text, const std::string& path) {
    K key{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, key);
    if (error == std::errc::result_out_of_range) throw RecordError(path, "key \"" + text + "\" is out of range");
    if (error != std::errc() || stop != end || text.empty())
      throw RecordError(path, "key \"" + text + "\" is not an integer");
    return key;
  }
};

template <class K>
requires std::is_enum_v<K>
struct JsonKey<K> {
  using Underlying = std::underlying_type_t<K>;
  static std::string Write(K key) { return JsonKey<Underlying>::Write(static_cast<Underlying>(key)); }
  static K Read(const std::string& text, const std::string& path) {
    return static_cast<K>(JsonKey<Underlying>::Read(text, path));
  }
};

/// std::vector, std::list, std::deque: written as an array; read appends the array's elements.
template <class L>
struct ListField {
  using Element = typename L::value_type;
  static void Write(nlohmann::ordered_json& j, const L& list) {
    j = nlohmann::ordered_json::array();
    for (const Element& element : list) detail::Write(j.emplace_back(), element);
  }
  static void Read(const nlohmann::ordered_json& j, L& list, const std::string& path) {
    if (!j.is_array()) throw RecordError(path, "expected an array");
    size_t index = 0;
    for (const auto& item : j) {
      Element element{};
      JsonField<Element>::Read(item, element, ElementPath(path, index++));
      list.push_back(std::move(element));
    }
  }
};

/// std::map, std::unordered_map: written as an object; read fills entries in place, keeping the others.
template <class M>
struct MapField {
  using Key = typename M::key_type;
  using Value = typename M::mapped_type;
  static void Write(nlohmann::ordered_json& j, const M& map) {
    j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map) detail::Write(j[JsonKey<Key>::Write(key)], value);
  }
  static void Read(const nlohmann::ordered_json& j, M& map, const std::string& path) {
    if (!j.is_object()) throw RecordError(path, "expected an object");
    for (const auto& [text, item] : j.get_ref<const nlohmann::ordered_json::object_t&>()) {
      const std::string itemPath = MemberPath(path, text);
      Key key = JsonKey<Key>::Read(text, itemPath);
      if (item.is_null() && !NullableField<Value>) continue;
      JsonField<Value>::Read(item, map[std::move(key)], itemPath);
    }
  }
};

/// std::shared_ptr, std::unique_ptr, std::optional: null empties; otherwise the value is created when
/// missing (default-constructed) and filled in place.
template <class P, class Make>
struct PointerField {
  static constexpr bool nullable = true;
  static void Write(nlohmann::ordered_json& j, const P& pointer) {
    if (pointer)
      detail::Write(j, *pointer);
    else
      j = nullptr;
  }
  static void Read(const nlohmann::ordered_json& j, P& pointer, const std::string& path) {
    if (j.is_null()) {
      pointer.reset();
      return;
    }
    if (!pointer) Make{}(pointer);
    using Value = std::remove_cvref_t<decltype(*pointer)>;
    JsonField<Value>::Read(j, *pointer, path);
  }
};

struct MakeShared {
  template <class T>
  void operator()(std::shared_ptr<T>& p) const {
    p = std::make_shared<T>();
  }
};
struct MakeUnique {
  template <class T>
  void operator()(std::unique_ptr<T>& p) const {
    p = std::make_unique<T>();
  }
};
struct MakeOptional {
  template <class T>
  void operator()(std::optional<T>& p) const {
    p.emplace();
  }
};

/// Passes each field of a record to JsonField<F>::Write under its name, in declaration order.
struct RecordWriter {
  nlohmann::ordered_json& j;
  template <class F>
  void operator()(std::string_view name, F& value) {
    detail::Write(j[std::string(name)], value);
  }
};

/// Fills each field of a record whose name the JSON object has; others keep their values.
struct RecordReader {
  const nlohmann::ordered_json::object_t& object;
  const std::string& path;
  template <class F>
  void operator()(std::string_view name, F& value) {
    for (const auto& [key, item] : object) {
      if (key == name) {
        ReadMember(item, value, MemberPath(path, name));
        return;
      }
    }
  }
};

}  // namespace detail

template <>
struct JsonField<bool> {
  static void Write(nlohmann::ordered_json& j, bool value) { j = value; }
  static void Read(const nlohmann::ordered_json& j, bool& value, const std::string& path) {
    if (!j.is_boolean()) throw RecordError(path, "expected true or false");
    value = j.get<bool>();
  }
};

template <detail::IntegerField T>
struct JsonField<T> {
  static void Write(nlohmann::ordered_json& j, T value) { detail::WriteInteger(j, value); }
  static void Read(const nlohmann::ordered_json& j, T& value, const std::string& path) {
    value = detail::ReadInteger<T>(j, path);
  }
};

/// The names data may give the values of an enumeration, in value order from 0: specialise with
/// `static constexpr std::array<const char*, N> names = {...};` next to the enumeration, so that every
/// reader sees it. Values are still written as numbers.
template <class E>
struct EnumText;

template <class E>
concept NamedInData = std::is_enum_v<E> && requires {
  EnumText<E>::names;
};

template <class T>
requires std::is_enum_v<T>
struct JsonField<T> {
  using Underlying = std::underlying_type_t<T>;
  static void Write(nlohmann::ordered_json& j, T value) { detail::WriteInteger(j, static_cast<Underlying>(value)); }
  static void Read(const nlohmann::ordered_json& j, T& value, const std::string& path) {
    if constexpr (NamedInData<T>) {
      if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        const auto& names = EnumText<T>::names;
        for (std::size_t i = 0; i < names.size(); ++i) {
          if (text == names[i]) {
            value = static_cast<T>(i);
            return;
          }
        }
        throw RecordError(path, "no value is named \"" + text + "\"");
      }
    }
    value = static_cast<T>(detail::ReadInteger<Underlying>(j, path));
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct JsonField<T> {
  static void Write(nlohmann::ordered_json& j, T value) { j = value; }
  static void Read(const nlohmann::ordered_json& j, T& value, const std::string& path) {
    if (!j.is_number()) throw RecordError(path, "expected a number");
    const auto v = j.get<double>();
    if (v > std::numeric_limits<T>::max() || v < std::numeric_limits<T>::lowest())
      throw RecordError(path, "number " + j.dump() + " is out of range");
    value = static_cast<T>(v);
  }
};

template <>
struct JsonField<std::string> {
  static void Write(nlohmann::ordered_json& j, const std::string& value) { j = value; }
  static void Read(const nlohmann::ordered_json& j, std::string& value, const std::string& path) {
    if (!j.is_string()) throw RecordError(path, "expected a string");
    value = j.get_ref<const std::string&>();
  }
};

template <>
struct JsonField<DateTime> {
  static void Write(nlohmann::ordered_json& j, const DateTime& value) { j = value.ToString(); }
  static void Read(const nlohmann::ordered_json& j, DateTime& value, const std::string& path) {
    if (!j.is_string() || !DateTime::TryParse(j.get_ref<const std::string&>(), value))
      throw RecordError(path, "expected an ISO 8601 date and time");
  }
};

template <>
struct JsonField<TimeSpan> {
  static void Write(nlohmann::ordered_json& j, const TimeSpan& value) { j = value.ToString(); }
  static void Read(const nlohmann::ordered_json& j, TimeSpan& value, const std::string& path) {
    if (!j.is_string() || !TimeSpan::TryParse(j.get_ref<const std::string&>(), value))
      throw RecordError(path, "expected a time span [-][d.]hh:mm:ss[.fffffff]");
  }
};

template <class T, class A>
struct JsonField<std::vector<T, A>> : detail::ListField<std::vector<T, A>> {};
template <class T, class A>
struct JsonField<std::list<T, A>> : detail::ListField<std::list<T, A>> {};
template <class T, class A>
struct JsonField<std::deque<T, A>> : detail::ListField<std::deque<T, A>> {};

template <class K, class V, class C, class A>
struct JsonField<std::map<K, V, C, A>> : detail::MapField<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct JsonField<std::unordered_map<K, V, H, E, A>> : detail::MapField<std::unordered_map<K, V, H, E, A>> {};

template <class T>
struct JsonField<std::shared_ptr<T>> : detail::PointerField<std::shared_ptr<T>, detail::MakeShared> {};
template <class T>
struct JsonField<std::unique_ptr<T>> : detail::PointerField<std::unique_ptr<T>, detail::MakeUnique> {};
template <class T>
struct JsonField<std::optional<T>> : detail::PointerField<std::optional<T>, detail::MakeOptional> {};

/// Records: an object with the fields in declaration order; read fills the fields in place.
template <Record T>
struct JsonField<T> {
  static void Write(nlohmann::ordered_json& j, const T& record) {
    j = nlohmann::ordered_json::object();
    detail::RecordWriter writer{j};
    const_cast<T&>(record).Fields(writer);  // Fields only hands out references; the writer reads them
  }
  static void Read(const nlohmann::ordered_json& j, T& record, const std::string& path) {
    if (!j.is_object()) throw RecordError(path, "expected an object");
    detail::RecordReader reader{j.get_ref<const nlohmann::ordered_json::object_t&>(), path};
    record.Fields(reader);
  }
};

namespace detail {

template <class T>
bool ReadsDataAlone(int depth = 0);

struct DataAloneProbe {
  int depth = 0;
  bool alone = true;
  template <class F>
  void operator()(std::string_view, F&) {
    alone = alone && ReadsDataAlone<F>(depth + 1);
  }
};

template <class T>
concept DeclaredDataAlone = requires {
  requires JsonField<T>::dataAlone;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};
template <class T, class A>
struct IsList<std::list<T, A>> : std::true_type {};
template <class T, class A>
struct IsList<std::deque<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

/// Whether reading a T depends on its data alone, so that a value read once is what every later read
/// of the same data would give: no name looked up in a library, a module or a table that may change
/// meanwhile (an audio clip, a layer name), no object shared by pointer. A type of another layer
/// says so with `static constexpr bool dataAlone = true;` in its JsonField; a record when all of its
/// fields do (looked at on a default-made one).
template <class T>
bool ReadsDataAlone(int depth) {
  if constexpr (!std::is_copy_assignable_v<T> || !std::is_copy_constructible_v<T>) {
    return false;
  } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, DateTime> || std::is_same_v<T, TimeSpan> || DeclaredDataAlone<T>) {
    return true;
  } else if constexpr (IsOptional<T>::value) {
    return ReadsDataAlone<typename T::value_type>(depth);
  } else if constexpr (IsMap<T>::value) {
    return ReadsDataAlone<typename T::mapped_type>(depth);
  } else if constexpr (IsList<T>::value) {
    return ReadsDataAlone<typename T::value_type>(depth);
  } else if constexpr (Record<T> && std::is_default_constructible_v<T>) {
    if (depth > 8) return false;  // a record that holds records of its own kind: read each time
    T sample{};
    DataAloneProbe probe{depth};
    sample.Fields(probe);
    return probe.alone;
  } else {
    return false;
  }
}

}  // namespace detail

}  // namespace engine

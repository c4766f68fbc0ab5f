#pragma once
// Vector2 and Color as record fields: {"x":..,"y":..} and {"r":..,"g":..,"b":..,"a":..} as saved
// files write them; data files may also say [x, y], [r, g, b(, a)] or "#RRGGBB" / "#RRGGBBAA".
#include "platform/core/JsonField.h"
#include "platform/core/Math.h"

namespace engine {

template <>
struct JsonField<Vector2> {
  static constexpr bool dataAlone = true;
  static void Write(nlohmann::ordered_json& j, const Vector2& v);
  static void Read(const nlohmann::ordered_json& j, Vector2& v, const std::string& path);
};

template <>
struct JsonField<Color> {
  static constexpr bool dataAlone = true;
  static void Write(nlohmann::ordered_json& j, const Color& c);
  static void Read(const nlohmann::ordered_json& j, Color& c, const std::string& path);
};

}  // namespace engine

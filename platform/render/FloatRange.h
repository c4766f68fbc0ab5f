#pragma once
// A number picked at random between two bounds each time (equal bounds: a constant).
// In data: a number, [min, max] or {"min": .., "max": ..}.
#include <random>

#include "platform/core/JsonField.h"

namespace engine {

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant converts implicitly
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick(std::mt19937& rng) const {
    if (min == max) return min;
    return min + (max - min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
  }
  float constant() const { return max; }
};

template <>
struct JsonField<FloatRange> {
  static constexpr bool dataAlone = true;
  static void Write(nlohmann::ordered_json& j, const FloatRange& r) {
    if (r.min == r.max)
      j = r.min;
    else
      j = {{"min", r.min}, {"max", r.max}};
  }
  static void Read(const nlohmann::ordered_json& j, FloatRange& r, const std::string& path) {
    if (j.is_number()) {
      JsonField<float>::Read(j, r.min, path);
      r.max = r.min;
    } else if (j.is_array() && j.size() == 2) {
      JsonField<float>::Read(j[0], r.min, path + "[0]");
      JsonField<float>::Read(j[1], r.max, path + "[1]");
    } else if (j.is_object() && j.contains("min") && j.contains("max")) {
      JsonField<float>::Read(j["min"], r.min, path + ".min");
      JsonField<float>::Read(j["max"], r.max, path + ".max");
    } else {
      throw RecordError(path, "expected a number, [min, max] or {\"min\", \"max\"}");
    }
  }
};

}  // namespace engine

#pragma once
// A curve of keys (time, value, in and out slopes), evaluated with cubic Hermite segments and
// held flat before the first key and after the last. Without keys it is 0 everywhere.
// Keys are kept sorted by time.
#include <vector>

#include "platform/core/JsonField.h"

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  static AnimationCurve Constant(float value);
  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// From (t0, v0) to (t1, v1), easing in and out.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  void AddKey(Keyframe key);
  /// The keys to fill from data; call Sort afterwards.
  std::vector<Keyframe>& mutableKeys() { return keys_; }
  void Sort();
  /// The time of the last key (0 without keys).
  float duration() const;

  /// Slopes that make the curve straight between keys (for keys given as plain points).
  void SetLinearTangents();

 private:
  std::vector<Keyframe> keys_;
};

/// In data: a number (a constant), a list of keys ({"time", "value", "inTangent", "outTangent"}
/// or [time, value] points joined by straight lines), or {"keys": [...]}.
template <>
struct JsonField<AnimationCurve> {
  static constexpr bool dataAlone = true;
  static void Write(nlohmann::ordered_json& j, const AnimationCurve& c);
  static void Read(const nlohmann::ordered_json& j, AnimationCurve& c, const std::string& path);
};

}  // namespace engine

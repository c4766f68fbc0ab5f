/*
 * Evaluates a curve through keyframes by cubic Hermite interpolation and reads it from JSON. The
 * constructor and AddKey keep the keys in time order, which the binary search in Evaluate and the
 * last-key lookup in duration depend on. Code that changes key times in place must call Sort
 * afterwards.
 */
#include "platform/render/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

void AnimationCurve::Sort() {
  // Stable, so keys sharing a time keep their given order, and the last of them starts the next
  // segment.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({Keyframe{0, value, 0, 0}}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Both tangents equal the slope, which reduces the cubic to a straight line; equal times would
  // divide by zero.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({Keyframe{t0, v0, slope, slope}, Keyframe{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  // Inserts behind keys of the same time, matching the order Sort leaves.
  auto at =
      std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

float AnimationCurve::duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (!(time > keys_.front().time)) return keys_.front().value;  // also catches NaN
  if (time >= keys_.back().time) return keys_.back().value;
  // The checks above put time strictly inside the curve, so next is neither begin nor end and next
  // - 1 is valid.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe* b = &*next;
  const Keyframe* a = &*(next - 1);
  float dt = b->time - a->time;
  if (dt <= 0.0f) return b->value;
  // A non-finite tangent on either side holds the earlier value until the next key's time.
  if (!std::isfinite(a->outTangent) || !std::isfinite(b->inTangent)) return a->value;  // a step
  float t = (time - a->time) / dt;
  float t2 = t * t, t3 = t2 * t;
  // Tangents are in value per second, hence the factor dt below. With zero tangents from (0, 0) to
  // (1, 10), time 0.25 gives h01 = 0.15625 and a value of 1.5625.
  float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
  return h00 * a->value + h10 * dt * a->outTangent + h01 * b->value + h11 * dt * b->inTangent;
}

// Needs sorted keys, since slopes come from neighbours. The first key's inTangent and the last
// key's outTangent stay as they were.
void AnimationCurve::SetLinearTangents() {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (i > 0) {
      float dt = keys_[i].time - keys_[i - 1].time;
      keys_[i].inTangent = dt > 0 ? (keys_[i].value - keys_[i - 1].value) / dt : 0.0f;
    }
    if (i + 1 < keys_.size()) {
      float dt = keys_[i + 1].time - keys_[i].time;
      keys_[i].outTangent = dt > 0 ? (keys_[i + 1].value - keys_[i].value) / dt : 0.0f;
    }
  }
}

void JsonField<AnimationCurve>::Write(nlohmann::ordered_json& j, const AnimationCurve& c) {
  j = nlohmann::ordered_json::object();
  detail::Write(j["keys"], c.keys());
}

// Accepts a bare number, a list of keys, or an object holding the list under "keys". The curve is
// assigned only once everything has been read, so an error leaves it unchanged.
void JsonField<AnimationCurve>::Read(const nlohmann::ordered_json& j, AnimationCurve& c, const std::string& path) {
  if (j.is_number()) {
    float v = 0;
    JsonField<float>::Read(j, v, path);
    c = AnimationCurve::Constant(v);
    return;
  }
  const nlohmann::ordered_json* list = &j;
  std::string where = path;
  if (j.is_object() && j.contains("keys")) {
    list = &j["keys"];
    where = detail::MemberPath(path, "keys");
  }
  if (!list->is_array()) throw RecordError(where, "expected a number or a list of keys");
  std::vector<Keyframe> keys;
  bool points = false;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    std::string at = detail::ElementPath(where, i);
    Keyframe k;
    if (item.is_array() && item.size() == 2) {
      JsonField<float>::Read(item[0], k.time, at + "[0]");
      JsonField<float>::Read(item[1], k.value, at + "[1]");
      points = true;
    } else {
      JsonField<Keyframe>::Read(item, k, at);
    }
    keys.push_back(k);
  }
  c = AnimationCurve(std::move(keys));
  // One [time, value] pair is enough to make the whole curve linear, replacing tangents given by
  // full keys in the same list. It runs after the constructor has sorted them.
  if (points) c.SetLinearTangents();
}

}  // namespace engine

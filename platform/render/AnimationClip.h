#pragma once
// A keyframed clip: number curves and text keys bound to properties of objects under the
// animated one, and events that call a named message at a time.
//
// A binding names the object by a path of child names from the animated object ("" is the
// object itself), optionally the component by its type name, and the property:
//   "position.x", "position.y", "rotation", "scale.x", "scale.y"  (the local transform)
//   "active"                                                      (the object's active flag)
//   "enabled"                                                     (any component)
//   anything an AnimationTarget component offers ("color.a", "sprite", ...).
#include <string>
#include <vector>

#include "platform/render/AnimationCurve.h"

namespace engine {

struct AnimationBinding {
  std::string path;
  std::string component;  // type name; empty: the first component that has the property
  std::string property;
  template <class V>
  void Fields(V& v) {
    v("path", path);
    v("component", component);
    v("property", property);
  }
  /// One text naming the binding (to share a binding between clips).
  std::string Key() const { return path + '\x1f' + component + '\x1f' + property; }
};

struct AnimationFloatCurve {
  AnimationBinding binding;
  AnimationCurve curve;
  template <class V>
  void Fields(V& v) {
    binding.Fields(v);
    v("keys", curve);
  }
};

struct TextKey {
  float time = 0.0f;
  std::string value;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("value", value);
  }
};

/// Text keys hold their value until the next key (sprites are swapped, not blended).
struct AnimationTextCurve {
  AnimationBinding binding;
  std::vector<TextKey> keys;
  template <class V>
  void Fields(V& v) {
    binding.Fields(v);
    v("keys", keys);
  }
  const std::string* Evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("functionName", functionName);
  }
};

class AnimationClip {
 public:
  std::string name;
  bool loop = false;
  float length = 0.0f;  // 0: the time of the last key or event
  std::vector<AnimationFloatCurve> curves;
  std::vector<AnimationTextCurve> texts;
  std::vector<AnimationEvent> events;

  /// The clip's length in seconds (never below 1/60 s, so normalized times stay finite).
  float Length() const;
  /// Sorts keys and builds curves after the clip was read from data.
  void Prepare();

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("loop", loop);
    v("length", length);
    v("curves", curves);
    v("texts", texts);
    v("events", events);
  }
};

}  // namespace engine

#pragma once
// The data of an animator: parameters (floats, integers, booleans, triggers), layers of states
// that each play a clip, and transitions between states with conditions on the parameters, an
// optional exit time and a cross-fade duration. Read from JSON (assets/animators/<name>.json):
//
//   { "name": "Chest",
//     "parameters": [ { "name": "open", "type": 3 } ],
//     "clips": [ { "name": "Idle", "loop": true, "curves": [ { "path": "Lid", "property": "rotation",
//                  "keys": [[0, 0], [0.5, 10], [1, 0]] } ] }, ... ],
//     "layers": [ { "name": "Base", "defaultState": "Idle",
//                   "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Open", "clip": "Open" } ],
//                   "transitions": [ { "from": "Idle", "to": "Open",
//                                      "conditions": [ { "parameter": "open", "mode": 0 } ] } ] } ] }
//
// A transition whose "from" is "Any" (or empty) can leave any state.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultValue = 0.0f;  // floats, integers (rounded) and booleans (non-zero is true)
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("defaultValue", defaultValue);
  }
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
  template <class V>
  void Fields(V& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("threshold", threshold);
  }
};

struct AnimatorTransition {
  std::string from;  // a state name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;             // normalized time of the source state
  float duration = 0.0f;             // cross-fade, seconds
  bool canTransitionToSelf = false;  // for transitions from any state
  template <class V>
  void Fields(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("duration", duration);
    v("canTransitionToSelf", canTransitionToSelf);
  }
  bool fromAny() const { return from.empty() || from == "Any"; }
};

struct AnimatorState {
  std::string name;
  std::string clip;  // a clip of the controller; empty: a state that animates nothing
  float speed = 1.0f;
  std::string tag;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("clip", clip);
    v("speed", speed);
    v("tag", tag);
  }
};

struct AnimatorLayer {
  std::string name;
  std::string defaultState;  // empty: the first state
  float weight = 1.0f;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("defaultState", defaultState);
    v("weight", weight);
    v("states", states);
    v("transitions", transitions);
  }
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("parameters", parameters);
    v("clips", clips);
    v("layers", layers);
  }

  /// Reads a controller from JSON text; null with a log line naming the problem.
  static std::shared_ptr<AnimatorController> FromJsonText(const std::string& text, const std::string& source);
  /// Reads assets/<assetPath> (e.g. "animators/Chest.json").
  static std::shared_ptr<AnimatorController> Load(const std::string& assetPath);

  const AnimationClip* FindClip(const std::string& clipName) const;
  /// Sorts keys and drops what cannot work (logged): states with unknown clips keep no clip,
  /// transitions to unknown states or testing unknown parameters are removed.
  void Prepare(const std::string& source);
};

}  // namespace engine

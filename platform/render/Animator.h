#pragma once
// Plays an animator controller on its object: each layer is in one state (playing that state's
// clip) or cross-fading to the next; transitions fire on triggers, booleans, integers and
// floats and on exit times; clips key transforms, active flags, enabled flags and any property
// an AnimationTarget offers; clip events send their message to the object (SendMessage).
//
// The animator runs after the other components' Update (or in the physics step, or on unscaled
// time, by its update mode). Properties that the current states do not animate are held at the
// values they had when the animator bound them (its defaults).
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/AnimatorController.h"

namespace engine {

class AnimationTarget;

enum class AnimatorUpdateMode { Normal = 0, AnimatePhysics = 1, UnscaledTime = 2 };

struct AnimatorStateInfo {
  int nameHash = 0;
  int tagHash = 0;
  float normalizedTime = 0.0f;  // keeps growing past 1 (loops count whole cycles)
  float length = 0.0f;          // seconds of the state's clip
  float speed = 1.0f;
  bool loop = false;
  bool IsName(std::string_view name) const;
  bool IsTag(std::string_view tag) const;
};

class Animator : public Component {
 public:
  /// The number that names a parameter or state (the same text always gives the same number).
  static int StringToHash(std::string_view name);

  const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
  /// Swaps the controller: parameters and states start from the new one's defaults.
  void setRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
  /// The controller's asset path ("animators/Chest.json"), loaded when the animator wakes.
  const std::string& controllerPath() const { return controllerPath_; }

  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void setUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }

  // --- Parameters (unknown names are logged once and ignored) ---
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  int GetInteger(int hash) const;
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  bool HasParameter(std::string_view name) const;

  // --- States ---
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  /// Jumps to a state (layer -1: the first layer that has it) at a normalized time and poses it
  /// at once. With kKeepTime a state that is already playing goes on, another starts at 0.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime) {
    Play(StringToHash(stateName), layer, normalizedTime);
  }
  void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  /// The state being faded to (a zero info when not in a transition).
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }
  bool HasState(int layer, int stateHash) const;

  /// Puts every animated property back to its default, the parameters and states to theirs.
  void Rebind();
  /// Advances by `deltaTime` seconds (times the speed) and poses; the frame loop calls it.
  void Evaluate(float deltaTime);

  int ExecutionOrder() const override { return 900; }
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  template <class V>
  void Fields(V& v) {
    v("controller", controllerPath_);
    v("speed", speed_);
    v("updateMode", updateMode_);
  }

 private:
  enum class Kind { PositionX, PositionY, Rotation, ScaleX, ScaleY, Active, Enabled, TargetFloat, TargetText };
  struct Binding {
    Kind kind = Kind::TargetFloat;
    Ref<GameObject> object;
    Ref<Component> component;
    AnimationTarget* target = nullptr;  // the component, as a target (valid while it lives)
    std::string property;
    float defaultValue = 0.0f;
    std::string defaultText;
    bool alive = false;
  };
  struct ClipBindings {
    std::vector<int> curves;  // binding index per float curve (-1: unbound)
    std::vector<int> texts;
  };
  struct Parameter {
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float value = 0.0f;
    float defaultValue = 0.0f;
  };
  struct LayerState {
    int state = -1;
    float time = 0.0f;  // seconds in the state
    int next = -1;
    float nextTime = 0.0f;
    float elapsed = 0.0f;  // of the transition
    float duration = 0.0f;
  };
  struct PendingEvent {
    std::string message;
  };

  void Bind();
  void ResetStates();
  void ResetParameters();
  int BindingFor(const AnimationBinding& b);
  bool ResolveBinding(const AnimationBinding& spec, Binding& out);
  float ReadBinding(const Binding& b) const;
  void WriteBinding(Binding& b, float value);
  void WriteText(Binding& b, const std::string& value);
  Parameter* FindParameter(int hash, AnimatorParameterType type, const char* what);
  const Parameter* FindParameter(int hash) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void CheckTransitions(int layer);
  void StartTransition(int layer, int to, float duration);
  void CollectEvents(const AnimatorState& state, float from, float to, bool inclusive);
  void Pose();
  const AnimatorState* StateAt(int layer, int state) const;
  const AnimationClip* ClipOf(const AnimatorState& state) const;
  float ClipTime(const AnimationClip& clip, float time) const;
  AnimatorStateInfo InfoFor(int layer, int state, float time) const;
  int FindStateIndex(int layer, int hash) const;

  std::string controllerPath_;
  std::shared_ptr<AnimatorController> controller_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

  std::vector<Binding> bindings_;
  std::unordered_map<std::string, int> bindingIndex_;
  std::unordered_map<const AnimationClip*, ClipBindings> clipBindings_;
  std::vector<Parameter> parameters_;
  std::vector<LayerState> layers_;
  std::vector<PendingEvent> events_;
  std::vector<float> values_;
  std::vector<const std::string*> texts_;
  mutable std::set<int> reportedUnknown_;
  bool bound_ = false;
};

}  // namespace engine

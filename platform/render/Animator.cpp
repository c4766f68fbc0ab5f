/*
 * Resolves the properties keyed by a controller's clips to bindings on live objects, then advances
 * each layer's state clock and writes the blended result back. Binding records each property's
 * value as its default, so anything that binds again must first write the old defaults back. A
 * step moves the clocks, queues the clip events passed, checks transitions, poses, and sends the
 * queued messages at the end. Layers, bindings and per-clip index lists are built together from
 * one controller and refer to each other by index, so they are rebuilt together.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/AnimationTarget.h"

namespace engine {

namespace {
// Bounds the work of one huge step over a short looping clip. CollectEvents visits the first cycle
// plus at most this many more, and events in later cycles of that step are dropped.
constexpr int kMaxEventCycles = 100;

const char* TypeText(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "integer";
    case AnimatorParameterType::Bool:
      return "boolean";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  // Reached only for a value outside the enumeration; it keeps the function returning a valid
  // string.
  return "?";
}
}  // namespace

// Hashes byte by byte in 32-bit unsigned arithmetic, where overflow wraps by definition. Reading
// the bytes as unsigned char matters: a signed char of 0x80 or more would be sign-extended before
// the xor and give another number for non-ASCII names. The result may be negative.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const { return nameHash == Animator::StringToHash(name); }
bool AnimatorStateInfo::IsTag(std::string_view tag) const { return tagHash == Animator::StringToHash(tag); }

// ---------------------------------------------------------------------------------------------
// Set-up

void Animator::Awake() {
  // A controller set from code before waking takes precedence over the path, and since the setter
  // has already bound it, the second block is skipped too.
  if (!controller_ && !controllerPath_.empty()) {
    controller_ = AnimatorController::Load(controllerPath_);
    if (!controller_) Log::Warning("Animator: '" + gameObject()->name() + "' has no controller");
  }
  if (controller_ && !bound_) {
    ResetParameters();
    Bind();
    ResetStates();
  }
}

// Order matters here: the old defaults are written while the old bindings still exist, and only
// then is everything derived from the old controller dropped. Otherwise Bind would record
// half-animated values as the new defaults. A null controller leaves the animator empty, with no
// layers or parameters.
void Animator::setRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
  if (bound_) {
    for (Binding& b : bindings_) {  // leave the old controller's properties as they started
      if (b.kind == Kind::TargetText)
        WriteText(b, b.defaultText);
      else
        WriteBinding(b, b.defaultValue);
    }
  }
  controller_ = std::move(controller);
  bound_ = false;
  bindings_.clear();
  bindingIndex_.clear();
  clipBindings_.clear();
  layers_.clear();
  parameters_.clear();
  if (!controller_) return;
  ResetParameters();
  Bind();
  ResetStates();
}

// Each parameter type is stored as a float, brought to its type's form here: an integer default of
// 2.6 becomes 3, and a non-zero boolean becomes 1. A trigger starts unset whatever its default
// says.
void Animator::ResetParameters() {
  parameters_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    float v = p.defaultValue;
    if (p.type == AnimatorParameterType::Int) v = std::round(v);
    if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) v = v != 0.0f ? 1.0f : 0.0f;
    if (p.type == AnimatorParameterType::Trigger) v = 0.0f;
    parameters_.push_back({StringToHash(p.name), p.type, v, v});
  }
}

// Puts each layer in its default state, or in its first state when that name is not found; a layer
// without states gets -1 and is skipped when stepping. The slightly negative start time marks a
// state as not yet begun: Evaluate then includes the start of the interval when collecting events
// and brings the clock up to 0.
void Animator::ResetStates() {
  layers_.assign(controller_ ? controller_->layers.size() : 0, LayerState{});
  for (size_t i = 0; i < layers_.size(); ++i) {
    const AnimatorLayer& layer = controller_->layers[i];
    int start = layer.states.empty() ? -1 : 0;
    for (size_t s = 0; s < layer.states.size(); ++s) {
      if (layer.states[s].name == layer.defaultState) start = static_cast<int>(s);
    }
    layers_[i].state = start;
  }
  // Events at time 0 of the first states fire on the first step.
  for (size_t i = 0; i < layers_.size(); ++i) layers_[i].time = -1e-6f;
}

// Expects bindings_ and bindingIndex_ to be empty, and objects to hold their unanimated values,
// since resolving reads the defaults. The index lists run parallel to each clip's curves and texts
// and are keyed by the clip's address, so the controller's clips must not be added, removed or
// moved while bound.
void Animator::Bind() {
  bound_ = true;
  for (const AnimationClip& clip : controller_->clips) {
    ClipBindings cb;
    for (const auto& curve : clip.curves) cb.curves.push_back(BindingFor(curve.binding));
    for (const auto& text : clip.texts) cb.texts.push_back(BindingFor(text.binding));
    clipBindings_[&clip] = std::move(cb);
  }
  values_.assign(bindings_.size(), 0.0f);
  texts_.assign(bindings_.size(), nullptr);
}

// Clips that key the same property share one binding, which is what lets states and layers blend
// on it. A failure is remembered as -1, so it is logged once and not tried again until the next
// rebind. Callers keep indices rather than pointers because bindings_ may reallocate as it grows.
int Animator::BindingFor(const AnimationBinding& spec) {
  std::string key = spec.Key();
  auto it = bindingIndex_.find(key);
  if (it != bindingIndex_.end()) return it->second;
  Binding b;
  if (!ResolveBinding(spec, b)) {
    Log::Warning("Animator: '" + gameObject()->name() + "' cannot animate '" + spec.property + "' of '" +
                 (spec.path.empty() ? std::string(".") : spec.path) + "'");
    bindingIndex_[key] = -1;
    return -1;
  }
  int index = static_cast<int>(bindings_.size());
  bindings_.push_back(std::move(b));
  bindingIndex_[key] = index;
  return index;
}

// Finds the object by path, then the property on it. Built-in names apply only when no component
// is named; otherwise the first live component that matches and offers the property wins.
bool Animator::ResolveBinding(const AnimationBinding& spec, Binding& out) {
  GameObject* object = gameObject();
  if (!spec.path.empty() && spec.path != ".") {
    Transform* t = transform()->Find(spec.path);
    if (!t) return false;
    object = t->gameObject();
  }
  out.object = object;
  out.property = spec.property;
  out.alive = true;
  static const std::pair<const char*, Kind> transformKinds[] = {
      {"position.x", Kind::PositionX}, {"position.y", Kind::PositionY}, {"rotation", Kind::Rotation},
      {"scale.x", Kind::ScaleX},       {"scale.y", Kind::ScaleY},       {"active", Kind::Active}};
  for (const auto& [name, kind] : transformKinds) {
    if (spec.property == name && spec.component.empty()) {
      out.kind = kind;
      out.defaultValue = ReadBinding(out);
      return true;
    }
  }
  for (const auto& c : object->components()) {
    if (c->IsDestroyRequested()) continue;
    if (!spec.component.empty() && c->TypeName() != spec.component) continue;
    if (auto* target = dynamic_cast<AnimationTarget*>(c.get())) {
      // Text is asked for before a number, so a property that a target offers as both is bound as
      // text.
      if (auto text = target->GetAnimatedText(spec.property)) {
        out.kind = Kind::TargetText;
        out.component = c.get();
        out.target = target;
        out.defaultText = *text;
        return true;
      }
      if (auto value = target->GetAnimatedFloat(spec.property)) {
        out.kind = Kind::TargetFloat;
        out.component = c.get();
        out.target = target;
        out.defaultValue = *value;
        return true;
      }
    }
    // Comes after the target's own properties, so a target that exposes "enabled" itself handles
    // it. The component must be named, as otherwise it would be unclear which one to switch.
    if (spec.property == "enabled" && !spec.component.empty()) {
      out.kind = Kind::Enabled;
      out.component = c.get();
      out.defaultValue = c->enabled() ? 1.0f : 0.0f;
      return true;
    }
  }
  return false;
}

// Flags read as 1 or 0 so that they can go through the same blending as other numbers. A binding
// whose object or component is gone reads as 0.
float Animator::ReadBinding(const Binding& b) const {
  GameObject* go = b.object.get();
  if (!go) return 0.0f;
  Transform* t = go->transform();
  switch (b.kind) {
    case Kind::PositionX:
      return t->localPosition().x;
    case Kind::PositionY:
      return t->localPosition().y;
    case Kind::Rotation:
      return t->localRotation();
    case Kind::ScaleX:
      return t->localScale().x;
    case Kind::ScaleY:
      return t->localScale().y;
    case Kind::Active:
      return go->activeSelf() ? 1.0f : 0.0f;
    case Kind::Enabled:
      return b.component && b.component->enabled() ? 1.0f : 0.0f;
    case Kind::TargetFloat:
      if (b.component && b.target) return b.target->GetAnimatedFloat(b.property).value_or(0.0f);
      return 0.0f;
    case Kind::TargetText:
      return 0.0f;
  }
  return 0.0f;
}

// Drops non-finite values, so a bad curve cannot put NaN into a transform. Transform values and
// flags are written only when they differ, which spares the setters on poses that change nothing.
// Flags turn on above 0.5, so a fade between 0 and 1 flips them just past the middle.
void Animator::WriteBinding(Binding& b, float value) {
  GameObject* go = b.object.get();
  if (!go || !std::isfinite(value)) return;
  Transform* t = go->transform();
  // Both axes are read afresh for each binding, so writing one axis keeps what an earlier binding
  // just wrote to the other.
  Vector2 p = t->localPosition(), s = t->localScale();
  switch (b.kind) {
    case Kind::PositionX:
      if (p.x != value) t->setLocalPosition({value, p.y});
      break;
    case Kind::PositionY:
      if (p.y != value) t->setLocalPosition({p.x, value});
      break;
    case Kind::Rotation:
      if (t->localRotation() != value) t->setLocalRotation(value);
      break;
    case Kind::ScaleX:
      if (s.x != value) t->setLocalScale({value, s.y});
      break;
    case Kind::ScaleY:
      if (s.y != value) t->setLocalScale({s.x, value});
      break;
    case Kind::Active:
      if (go->activeSelf() != (value > 0.5f)) go->SetActive(value > 0.5f);
      break;
    case Kind::Enabled:
      if (b.component && b.component->enabled() != (value > 0.5f)) b.component->setEnabled(value > 0.5f);
      break;
    case Kind::TargetFloat:
      if (b.component && b.target) b.target->SetAnimatedFloat(b.property, value);
      break;
    case Kind::TargetText:
      break;
  }
}

void Animator::WriteText(Binding& b, const std::string& value) {
  if (b.kind != Kind::TargetText || !b.component || !b.target) return;
  // An empty optional compares unequal to any string, so a target that currently reports no text
  // is still written.
  if (b.target->GetAnimatedText(b.property) != value) b.target->SetAnimatedText(b.property, value);
}

// Defaults go back onto the objects before the bindings are cleared, because Bind reads them again
// from there. Without this the current pose would become the new default.
void Animator::Rebind() {
  if (!controller_) return;
  for (Binding& b : bindings_) {
    if (b.kind == Kind::TargetText)
      WriteText(b, b.defaultText);
    else
      WriteBinding(b, b.defaultValue);
  }
  bindings_.clear();
  bindingIndex_.clear();
  clipBindings_.clear();
  ResetParameters();
  Bind();
  ResetStates();
}

// ---------------------------------------------------------------------------------------------
// Parameters

const Animator::Parameter* Animator::FindParameter(int hash) const {
  for (const Parameter& p : parameters_) {
    if (p.hash == hash) return &p;
  }
  return nullptr;
}

// The lookup for setters: a parameter of another type counts as not found, so a setter cannot
// store a value that does not fit the type. Warnings share reportedUnknown_ with Play, so a given
// hash is logged at most once per animator.
Animator::Parameter* Animator::FindParameter(int hash, AnimatorParameterType type, const char* what) {
  for (Parameter& p : parameters_) {
    if (p.hash == hash) {
      if (p.type == type) return &p;
      if (reportedUnknown_.insert(hash).second) {
        Log::Warning(std::string("Animator: '") + gameObject()->name() + "': parameter is a " + TypeText(p.type) +
                     ", not a " + what);
      }
      return nullptr;
    }
  }
  if (reportedUnknown_.insert(hash).second) {
    Log::Warning(std::string("Animator: '") + gameObject()->name() + "' has no " + what + " parameter of hash " +
                 std::to_string(hash));
  }
  return nullptr;
}

void Animator::SetTrigger(int hash) {
  if (Parameter* p = FindParameter(hash, AnimatorParameterType::Trigger, "trigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(int hash) {
  if (Parameter* p = FindParameter(hash, AnimatorParameterType::Trigger, "trigger")) p->value = 0.0f;
}
void Animator::SetBool(int hash, bool value) {
  if (Parameter* p = FindParameter(hash, AnimatorParameterType::Bool, "boolean")) p->value = value ? 1.0f : 0.0f;
}
// Works on any parameter type, so it also tells whether a trigger is still pending.
bool Animator::GetBool(int hash) const {
  const Parameter* p = FindParameter(hash);
  return p && p->value != 0.0f;
}
void Animator::SetInteger(int hash, int value) {
  if (Parameter* p = FindParameter(hash, AnimatorParameterType::Int, "integer")) p->value = static_cast<float>(value);
}
int Animator::GetInteger(int hash) const {
  const Parameter* p = FindParameter(hash);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}
void Animator::SetFloat(int hash, float value) {
  // A NaN stored here would fail both Greater and Less conditions until replaced, so the previous
  // value is kept instead.
  if (!std::isfinite(value)) return;
  if (Parameter* p = FindParameter(hash, AnimatorParameterType::Float, "float")) p->value = value;
}
float Animator::GetFloat(int hash) const {
  const Parameter* p = FindParameter(hash);
  return p ? p->value : 0.0f;
}
bool Animator::HasParameter(std::string_view name) const { return FindParameter(StringToHash(name)) != nullptr; }

// ---------------------------------------------------------------------------------------------
// States

const AnimatorState* Animator::StateAt(int layer, int state) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return nullptr;
  const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  return &states[static_cast<size_t>(state)];
}

const AnimationClip* Animator::ClipOf(const AnimatorState& state) const {
  return state.clip.empty() ? nullptr : controller_->FindClip(state.clip);
}

// Maps an ever-growing state clock to a time within the clip. With a 2 second clip and a time of
// 5, a looping clip is sampled at 1 and any other holds its end at 2. Times at or below 0, such as
// the not-yet-begun marker, give 0.
float Animator::ClipTime(const AnimationClip& clip, float time) const {
  float length = clip.Length();
  if (time <= 0.0f) return 0.0f;
  return clip.loop ? std::fmod(time, length) : std::min(time, length);
}

int Animator::FindStateIndex(int layer, int hash) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return -1;
  const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i) {
    if (StringToHash(states[i].name) == hash) return static_cast<int>(i);
  }
  return -1;
}

bool Animator::HasState(int layer, int stateHash) const { return FindStateIndex(layer, stateHash) >= 0; }

AnimatorStateInfo Animator::InfoFor(int layer, int state, float time) const {
  AnimatorStateInfo info;
  const AnimatorState* s = StateAt(layer, state);
  if (!s) return info;
  info.nameHash = StringToHash(s->name);
  info.tagHash = StringToHash(s->tag);
  info.speed = s->speed;
  const AnimationClip* clip = ClipOf(*s);
  info.length = clip ? clip->Length() : 0.0f;
  info.loop = clip && clip->loop;
  // Clamping hides the small negative start time from callers. A state without a clip reports 1,
  // so code waiting for the state to finish does not wait forever.
  info.normalizedTime = info.length > 0 ? std::max(0.0f, time) / info.length : 1.0f;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  return InfoFor(layer, ls.state, ls.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerState& ls = layers_[static_cast<size_t>(layer)];
  return ls.next >= 0 ? InfoFor(layer, ls.next, ls.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

// Cancels any fade on the chosen layer and poses straight away, without sending events. The clip
// time jumped over collects no events either, as the next step starts from the new time.
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  if (!controller_) {
    Log::Warning("Animator: '" + gameObject()->name() + "' plays without a controller");
    return;
  }
  if (!bound_) Awake();
  // A negative layer widens the search to all layers; the loop still stops at the first one that
  // has the state.
  int first = layer < 0 ? 0 : layer, last = layer < 0 ? layerCount() - 1 : layer;
  for (int l = first; l <= last && l < layerCount(); ++l) {
    int index = FindStateIndex(l, stateHash);
    if (index < 0) continue;
    LayerState& ls = layers_[static_cast<size_t>(l)];
    const AnimatorState& state = *StateAt(l, index);
    const AnimationClip* clip = ClipOf(state);
    float length = clip ? clip->Length() : 1.0f;
    if (normalizedTime == kKeepTime) {
      // The clock is left alone only if the layer is already in this state and not fading; during
      // a fade, even the state being left starts again.
      if (ls.state != index || ls.next >= 0) ls.time = -1e-6f;  // from the start, events at 0 included
    } else {
      // A normalized time of 1.5 on a 2 second clip gives 3 seconds. Without a clip the length
      // counts as 1, so the number is taken as seconds.
      ls.time = std::isfinite(normalizedTime) ? normalizedTime * length : 0.0f;
    }
    ls.state = index;
    ls.next = -1;
    Pose();
    return;
  }
  if (reportedUnknown_.insert(stateHash).second) {
    Log::Warning("Animator: '" + gameObject()->name() + "' has no state of hash " + std::to_string(stateHash));
  }
}

// ---------------------------------------------------------------------------------------------
// Stepping

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Parameter* p = FindParameter(StringToHash(c.parameter));
    if (!p) return false;
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = p->value != 0.0f;
        break;
      case AnimatorConditionMode::IfNot:
        ok = p->value == 0.0f;
        break;
      case AnimatorConditionMode::Greater:
        ok = p->value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = p->value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        // Both sides are rounded, since integers are stored as floats: a value of 1.6 equals a
        // threshold of 2.
        ok = std::lround(p->value) == std::lround(c.threshold);
        break;
      case AnimatorConditionMode::NotEqual:
        ok = std::lround(p->value) != std::lround(c.threshold);
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears only the triggers named by the transition being taken; others stay pending. Layers are
// checked in order, so a trigger used by layer 0 is already gone when layer 1 looks at it in the
// same step.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    int hash = StringToHash(c.parameter);
    for (Parameter& p : parameters_) {
      if (p.hash == hash && p.type == AnimatorParameterType::Trigger) p.value = 0.0f;
    }
  }
}

// A duration of 0 or less switches at once; otherwise the target runs beside the current state
// until Evaluate completes the fade. Either way, events at exactly time 0 are queued here, because
// later steps leave out the start of their interval and would miss them.
void Animator::StartTransition(int layer, int to, float duration) {
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  if (duration <= 0.0f) {
    ls.state = to;
    ls.time = 0.0f;
    ls.next = -1;
    CollectEvents(*StateAt(layer, to), 0.0f, 0.0f, true);
    return;
  }
  ls.next = to;
  ls.nextTime = 0.0f;
  ls.elapsed = 0.0f;
  ls.duration = duration;
  CollectEvents(*StateAt(layer, to), 0.0f, 0.0f, true);
}

void Animator::CheckTransitions(int layer) {
  LayerState& ls = layers_[static_cast<size_t>(layer)];
  // A running fade is never interrupted by another transition; conditions that become true
  // meanwhile wait until it ends.
  if (ls.next >= 0 || ls.state < 0) return;
  const AnimatorLayer& data = controller_->layers[static_cast<size_t>(layer)];
  const AnimatorState& current = *StateAt(layer, ls.state);
  const AnimationClip* clip = ClipOf(current);
  float length = clip ? clip->Length() : 1.0f;
  // Not wrapped for loops: after 3.2 cycles this is 3.2, so an exit time of 0.9 has long been met.
  // A state without a clip counts its exit time in seconds.
  float normalized = std::max(0.0f, ls.time) / length;
  // Tests that need no parameters come first, and triggers are consumed only once everything else
  // has passed, so a rejected transition leaves them set.
  auto consider = [&](const AnimatorTransition& t) -> bool {
    int to = FindStateIndex(layer, StringToHash(t.to));
    if (to < 0) return false;
    if (t.fromAny() && to == ls.state && !t.canTransitionToSelf) return false;
    if (t.hasExitTime && normalized < t.exitTime) return false;
    if (t.conditions.empty() && !t.hasExitTime) return false;  // would fire on every frame
    if (!ConditionsHold(t)) return false;
    ConsumeTriggers(t);
    StartTransition(layer, to, t.duration);
    return true;
  };
  // Transitions from any state take priority over the current state's own, and within each group
  // the order in the data decides. At most one is taken per call.
  for (const AnimatorTransition& t : data.transitions) {
    if (t.fromAny() && consider(t)) return;
  }
  for (const AnimatorTransition& t : data.transitions) {
    if (!t.fromAny() && t.from == current.name && consider(t)) return;
  }
}

// Queues the events between two state times. The start is normally excluded, so an event landing
// exactly on a step boundary fires once rather than in both steps. Time running backwards or a NaN
// yields nothing.
void Animator::CollectEvents(const AnimatorState& state, float from, float to, bool inclusive) {
  const AnimationClip* clip = ClipOf(state);
  if (!clip || clip->events.empty() || !(to >= from) || !std::isfinite(to)) return;
  float length = clip->Length();
  auto in = [&](float t) { return (inclusive ? t >= from : t > from) && t <= to; };
  if (!clip->loop) {
    for (const AnimationEvent& e : clip->events) {
      if (in(e.time)) events_.push_back({e.functionName});
    }
    return;
  }
  // Checks each cycle the step touches. With a 1 second clip, an event at 0.2 and a step from 0.9
  // to 2.3, cycles 0 to 2 give 0.2, 1.2 and 2.2; the first lies before the step, so the event
  // fires twice.
  double firstCycle = std::floor(static_cast<double>(std::max(0.0f, from)) / length);
  double lastCycle = std::min(std::floor(static_cast<double>(to) / length), firstCycle + kMaxEventCycles);
  for (int step = 0; step <= kMaxEventCycles && firstCycle + step <= lastCycle; ++step) {
    double k = firstCycle + step;
    for (const AnimationEvent& e : clip->events) {
      // An event past the clip's end would otherwise land inside the following cycle.
      if (e.time > length) continue;
      if (in(static_cast<float>(k * length) + e.time)) events_.push_back({e.functionName});
    }
  }
}

void Animator::Evaluate(float deltaTime) {
  if (!controller_) return;
  if (!bound_) Awake();
  // A negative delta or animator speed stops the animator rather than reversing it.
  float dt = std::max(0.0f, deltaTime) * std::max(0.0f, speed_);
  for (int l = 0; l < layerCount(); ++l) {
    LayerState& ls = layers_[static_cast<size_t>(l)];
    const AnimatorState* state = StateAt(l, ls.state);
    if (!state) continue;
    float before = ls.time;
    ls.time += dt * state->speed;
    // An overflowing or NaN step is undone, since a non-finite clock would never recover.
    if (!std::isfinite(ls.time)) ls.time = before;
    CollectEvents(*state, before, ls.time, before < 0.0f);
    if (before < 0.0f) ls.time = std::max(ls.time, 0.0f);
    // While fading, both states advance at their own speeds and both queue events, but the fade
    // itself is timed without the state speeds. At the end the target keeps the time it has
    // reached, so its clip goes on without a jump.
    if (ls.next >= 0) {
      const AnimatorState* next = StateAt(l, ls.next);
      float nb = ls.nextTime;
      ls.nextTime += dt * next->speed;
      if (!std::isfinite(ls.nextTime)) ls.nextTime = nb;
      CollectEvents(*next, nb, ls.nextTime, false);
      ls.elapsed += dt;
      if (ls.elapsed >= ls.duration) {
        ls.state = ls.next;
        ls.time = ls.nextTime;
        ls.next = -1;
      }
    }
    CheckTransitions(l);
  }
  Pose();
  // Messages last: a handler may set parameters or play states.
  std::vector<PendingEvent> events;
  // Taking the queue out first means a handler that calls Evaluate again neither resends these
  // events nor changes the list being walked.
  events.swap(events_);
  for (const PendingEvent& e : events) gameObject()->SendMessage(e.message);
}

// Rebuilds the whole pose from the defaults, lays each layer over the result of those below, and
// writes to the objects only at the end. Starting from the defaults is what returns a property to
// rest once no state keys it.
void Animator::Pose() {
  if (!controller_ || bindings_.empty()) return;
  for (size_t i = 0; i < bindings_.size(); ++i) {
    values_[i] = bindings_[i].defaultValue;
    texts_[i] = nullptr;
  }
  std::vector<float> layerValue(bindings_.size());
  std::vector<char> touched(bindings_.size());
  std::vector<const std::string*> layerText(bindings_.size());
  // Samples one state into the given arrays and marks the bindings it keys. A state without a clip
  // marks nothing, so whatever lies beneath shows through.
  auto sample = [&](const AnimatorState* s, float time, std::vector<float>& out, std::vector<char>& mark,
                    std::vector<const std::string*>& text) {
    const AnimationClip* clip = s ? ClipOf(*s) : nullptr;
    if (!clip) return;
    const ClipBindings& cb = clipBindings_[clip];
    float t = ClipTime(*clip, time);
    for (size_t c = 0; c < clip->curves.size(); ++c) {
      int b = cb.curves[c];
      if (b < 0) continue;
      out[static_cast<size_t>(b)] = clip->curves[c].curve.Evaluate(t);
      mark[static_cast<size_t>(b)] = 1;
    }
    for (size_t c = 0; c < clip->texts.size(); ++c) {
      int b = cb.texts[c];
      if (b < 0) continue;
      text[static_cast<size_t>(b)] = clip->texts[c].Evaluate(t);
      mark[static_cast<size_t>(b)] = 1;
    }
  };
  for (int l = 0; l < layerCount(); ++l) {
    const LayerState& ls = layers_[static_cast<size_t>(l)];
    // The base layer always counts fully, whatever weight its data gives.
    float weight = l == 0 ? 1.0f : Mathf::Clamp01(controller_->layers[static_cast<size_t>(l)].weight);
    // Only the marks and texts need resetting; old numbers in layerValue are harmless because they
    // are read only where touched is set.
    std::fill(touched.begin(), touched.end(), 0);
    std::fill(layerText.begin(), layerText.end(), nullptr);
    sample(StateAt(l, ls.state), ls.time, layerValue, touched, layerText);
    if (ls.next >= 0) {
      std::vector<float> nextValue(bindings_.size());
      std::vector<char> nextTouched(bindings_.size());
      std::vector<const std::string*> nextText(bindings_.size());
      sample(StateAt(l, ls.next), ls.nextTime, nextValue, nextTouched, nextText);
      float w = ls.duration > 0 ? Mathf::Clamp01(ls.elapsed / ls.duration) : 1.0f;
      for (size_t i = 0; i < bindings_.size(); ++i) {
        if (!touched[i] && !nextTouched[i]) continue;
        // A side that does not key the property uses the value from below. With 0 beneath, a
        // current value of 10, no key in the target and a quarter of the fade done, the result is
        // 7.5.
        float a = touched[i] ? layerValue[i] : values_[i];
        float b = nextTouched[i] ? nextValue[i] : values_[i];
        layerValue[i] = Mathf::Lerp(a, b, w);
        // Texts cannot be mixed, so the target's text takes over at the middle of the fade. If the
        // target has none, the current one stays until the fade ends.
        if (w >= 0.5f && nextTouched[i]) layerText[i] = nextText[i];
        touched[i] = 1;
      }
    }
    for (size_t i = 0; i < bindings_.size(); ++i) {
      if (!touched[i]) continue;
      // A layer of weight 0.5 giving 7.5 over a value of 2 results in 4.75. Texts need a weight of
      // at least 0.5 to replace the one below.
      values_[i] = Mathf::Lerp(values_[i], layerValue[i], weight);
      if (layerText[i] && weight >= 0.5f) texts_[i] = layerText[i];
    }
  }
  for (size_t i = 0; i < bindings_.size(); ++i) {
    Binding& b = bindings_[i];
    // Relies on the order of Kind: Enabled and everything after it needs a living component,
    // everything before it only the object. A new kind must be placed accordingly.
    if (!b.object || (b.kind >= Kind::Enabled && !b.component)) continue;
    if (b.kind == Kind::TargetText)
      WriteText(b, texts_[i] ? *texts_[i] : b.defaultText);
    else
      WriteBinding(b, values_[i]);
  }
}

// Each update mode is handled by either this method or FixedUpdate, not both, so time is not
// advanced twice.
void Animator::Update() {
  if (updateMode_ == AnimatorUpdateMode::Normal)
    Evaluate(Time::deltaTime());
  else if (updateMode_ == AnimatorUpdateMode::UnscaledTime)
    Evaluate(Time::unscaledDeltaTime());
}

void Animator::FixedUpdate() {
  if (updateMode_ == AnimatorUpdateMode::AnimatePhysics) Evaluate(Time::fixedDeltaTime());
}

}  // namespace engine

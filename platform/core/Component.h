#pragma once
// A component: a piece of behaviour or data attached to a game object. The engine calls its
// callbacks in the usual order: Awake when its object first becomes active, OnEnable/OnDisable as it
// is switched on and off, Start before its first Update, then FixedUpdate on every physics step and
// Update/LateUpdate once per frame while it is enabled and its object is active in the hierarchy.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// The per-frame callbacks, as bits: a component's type says which of them it fills in, and the
/// engine calls only those (Component's own are empty).
enum UpdatePhase : unsigned char {
  kFixedUpdatePhase = 1,
  kUpdatePhase = 2,
  kLateUpdatePhase = 4,
  kAllUpdatePhases = 7,
};

/// The contact callbacks, as bits: the physics layer sends a contact only to the components whose
/// type fills its callback in (Component's own are empty).
enum ContactCallback : unsigned char {
  kTriggerEnterCallback = 1,
  kTriggerStayCallback = 2,
  kTriggerExitCallback = 4,
  kCollisionEnterCallback = 8,
  kCollisionStayCallback = 16,
  kCollisionExitCallback = 32,
  kAllContactCallbacks = 63,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  /// The object's transform (null before the component is on an object). Kept here, so that the
  /// frame's many asks cost no call.
  Transform* transform() const { return transform_; }
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }
  /// OnDestroy has run: searches pass over it until it is freed.
  bool destroyed() const { return destroyed_; }

  /// A name for logs: the class name unless a component says otherwise.
  virtual std::string TypeName() const;
  /// Components with a lower order get their callbacks first (default 0).
  virtual int ExecutionOrder() const { return 0; }

  // --- Lifecycle callbacks ---
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // --- Physics callbacks (sent by the physics layer after each step) ---
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  /// Whether this component's type fills in any of these contact callbacks (a ContactCallback mask).
  bool HandlesContact(unsigned char callbacks) const { return (contactCallbacks_ & callbacks) != 0; }

  // --- Routines ---
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();

  // --- Delayed calls by name ---
  void Invoke(const std::string& name, float delay, std::function<void()> call);
  void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;
  bool IsInvoking() const;

  // --- Named messages (animation events, SendMessage) ---
  void RegisterMessage(const std::string& name, std::function<void()> handler);
  /// Runs this component's handler of that name; false when it has none.
  bool ReceiveMessage(const std::string& name);

  // --- Convenience lookups on the component's object ---
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend struct ComponentAccess;
  template <class T, class... Args>
  friend std::unique_ptr<T> MakeComponent(Args&&... args);
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // the object's, set with gameObject_ and when it is replaced
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;                                      // OnEnable has run and OnDisable has not
  bool destroyed_ = false;                                 // OnDestroy has run
  bool startedRoutine_ = false;                            // a routine was started with it as owner
  long sequence_ = 0;                                      // creation order, for a stable callback order
  size_t liveSlot_ = 0;                                    // position in the engine's update list
  unsigned char updatePhases_ = kAllUpdatePhases;          // which per-frame callbacks the type fills in
  unsigned char contactCallbacks_ = kAllContactCallbacks;  // and which contact callbacks
  std::uint32_t phaseSlots_[3] = {};                       // position in the engine's list of each phase
  std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

namespace detail {
// The per-frame callbacks T fills in. One is left out only when its name plainly finds Component's
// own empty one; a callback T hides (private, overloaded) counts as filled in.
template <class T>
constexpr unsigned char UpdatePhasesOf() {
  using Empty = void (Component::*)();
  unsigned char phases = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Empty>; }) phases |= kFixedUpdatePhase;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Empty>; }) phases |= kUpdatePhase;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Empty>; }) phases |= kLateUpdatePhase;
  return phases;
}

// The contact callbacks T fills in, by the same rule.
template <class T>
constexpr unsigned char ContactCallbacksOf() {
  using Trigger = void (Component::*)(Collider2D*);
  using Collision = void (Component::*)(const Collision2D&);
  unsigned char callbacks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter2D), Trigger>; })
    callbacks |= kTriggerEnterCallback;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay2D), Trigger>; })
    callbacks |= kTriggerStayCallback;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit2D), Trigger>; })
    callbacks |= kTriggerExitCallback;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionEnter2D), Collision>; })
    callbacks |= kCollisionEnterCallback;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionStay2D), Collision>; })
    callbacks |= kCollisionStayCallback;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionExit2D), Collision>; })
    callbacks |= kCollisionExitCallback;
  return callbacks;
}
}  // namespace detail

/// Makes a component of type T (exactly), noting which per-frame and contact callbacks T fills in.
/// A component made another way gets all of them called.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  c->updatePhases_ = detail::UpdatePhasesOf<T>();
  c->contactCallbacks_ = detail::ContactCallbacksOf<T>();
  return c;
}

}  // namespace engine

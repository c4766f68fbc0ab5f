#pragma once
// A component: a piece of behaviour or data attached to a game object. The engine calls its
// callbacks in the usual order: Awake when its object first becomes active, OnEnable/OnDisable as it
// is switched on and off, Start before its first Update, then FixedUpdate on every physics step and
// Update/LateUpdate once per frame while it is enabled and its object is active in the hierarchy.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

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
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend struct ComponentAccess;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;         // OnEnable has run and OnDisable has not
  bool destroyed_ = false;    // OnDestroy has run
  long sequence_ = 0;         // creation order, for a stable callback order
  size_t liveSlot_ = 0;       // position in the engine's update list
  std::vector<std::pair<std::string, std::function<void()>>> messages_;
};

}  // namespace engine

#pragma once
// A game object: a name, a tag, a physics layer, an active flag, a transform and its components.
// Objects are owned by the engine; game code holds raw pointers for the moment or Ref<T> across
// frames. Create objects with GameObject::Create (or by instantiating a template) and end them with
// Object::Destroy.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  /// Makes a new active object in the active scene (under `parent` when given).
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  Transform* transform() const { return transform_; }
  /// Swaps the plain transform for a subclass (the interface toolkit's rect transform), keeping
  /// the hierarchy and local values. Only before the object has other components that cached it.
  template <class T>
  T* ReplaceTransform();

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  /// Layers are 0..31; other values are clamped with a log line.
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* scene() const;

  // --- Components ---
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  /// Adds an already made component (used by the template loader).
  Component* AddComponentInstance(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// Calls f(T*) for each component GetComponents<T>() would list, in order, without making the list.
  template <class T, class F>
  void ForEachComponent(F&& f) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The contact callbacks (engine::ContactCallback bits) that any component of this object fills
  /// in, switched on or not: the physics layer passes over an object whose components take none.
  unsigned char contactCallbacks() const { return contactCallbacks_; }

  /// Runs the named message handler of every component that registered one.
  void SendMessage(const std::string& name);

  // --- Finding ---
  /// The first active object with that name, or a path of names from a root ("Canvas/Panel").
  static GameObject* Find(const std::string& nameOrPath);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  GameObject() = default;
  void AttachComponent(Component* c);
  void UpdateActiveInHierarchy(bool parentActive);
  /// Gathers contactCallbacks() again from the components (after one went or was swapped).
  void GatherContactCallbacks();
  void SetContactCallbacks(unsigned char callbacks);

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // set once the object is placed
  Scene* scene_ = nullptr;          // for root objects; children ask their root
  bool loading_ = false;            // being built from a template: callbacks wait
  bool freeing_ = false;            // being destroyed right now
  bool retired_ = false;            // destroyed; freed at the next compaction
  size_t index_ = 0;                // position in the engine's object list
  unsigned char contactCallbacks_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Templates of the header.

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_base_of_v<Transform, T>, "use ReplaceTransform for transforms");
  auto owned = MakeComponent<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  AddComponentInstance(std::move(owned));
  return raw;
}

template <class T>
T* GameObject::ReplaceTransform() {
  static_assert(std::is_base_of_v<Transform, T>);
  auto fresh = MakeComponent<T>();
  T* raw = fresh.get();
  Transform* old = transform_;
  raw->localPosition_ = old->localPosition_;
  raw->localRotation_ = old->localRotation_;
  raw->localScale_ = old->localScale_;
  raw->localZ_ = old->localZ_;
  raw->parent_ = old->parent_;
  raw->children_ = old->children_;
  for (Transform* child : raw->children_) {
    child->parent_ = raw;
    child->Invalidate();  // their versions count from the new transform's
  }
  if (old->parent_) {
    for (Transform*& sibling : old->parent_->children_)
      if (sibling == old) sibling = raw;
  }
  old->parent_ = nullptr;
  old->children_.clear();
  raw->NoteChangeBelow();
  raw->gameObject_ = this;
  for (auto& c : components_) {
    if (c.get() == old) {
      c = std::move(fresh);
      break;
    }
  }
  transform_ = raw;
  for (auto& c : components_) c->transform_ = raw;
  GatherContactCallbacks();
  return raw;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = ComponentCast<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T, class F>
void GameObject::ForEachComponent(F&& f) const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = ComponentCast<T>(c.get())) f(t);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  auto mine = GetComponents<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (Transform* child : transform_->children()) {
    auto theirs = child->gameObject()->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), theirs.begin(), theirs.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent()) {
    if (T* found = t->gameObject()->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

/*
 * Keeps the flags a game object caches in step with its place in the hierarchy and with its
 * components, and tells the engine when one changes. Activity flows down from parent to child,
 * while the scene is looked up at the root. The setters test Engine::Current() and skip the notice
 * when there is none. The static finders scan the engine's object list in order.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  return Engine::Get().CreateObject(name, parent);
}

GameObject::~GameObject() = default;

// Clamps before comparing, so 40 on an object already at layer 31 logs a warning but changes
// nothing and sends no notice.
void GameObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("Layer " + std::to_string(layer) + " of '" + name_ + "' is outside 0..31");
    layer = layer < 0 ? 0 : 31;
  }
  if (layer == layer_) return;
  layer_ = layer;
  if (transform_) transform_->NoteChangeBelow();
  if (Engine* engine = Engine::Current()) engine->NoteLayerChange();
}

// Turning on a child of an inactive parent sets activeSelf_ but leaves activeInHierarchy_ false,
// so the engine hears nothing. When it is told, the flags of the whole subtree are already up to
// date.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy_;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
  if (was != activeInHierarchy_ && Engine::Current()) Engine::Current()->OnActiveChanged(this, was);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = activeSelf_ && parentActive;
  for (Transform* child : transform_->children()) child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

Scene* GameObject::scene() const {
  const Transform* root = transform_->root();
  return root->gameObject()->scene_;
}

void GameObject::AttachComponent(Component* c) {
  c->gameObject_ = this;
  c->transform_ = transform_;
  c->setName(name_);
  // Bits are only ORed in here, so attaching never clears one; clearing takes
  // GatherContactCallbacks.
  SetContactCallbacks(static_cast<unsigned char>(contactCallbacks_ | c->contactCallbacks_));
}

void GameObject::GatherContactCallbacks() {
  unsigned char callbacks = 0;
  for (const auto& c : components_) callbacks |= c->contactCallbacks_;
  SetContactCallbacks(callbacks);
}

void GameObject::SetContactCallbacks(unsigned char callbacks) {
  if (callbacks == contactCallbacks_) return;
  contactCallbacks_ = callbacks;
  if (Engine* engine = Engine::Current()) engine->NoteContactCallbacksChanged();
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  AttachComponent(raw);
  components_.push_back(std::move(component));
  // The component is already in components_ by now, so code the engine runs can find it on the
  // object.
  if (Engine::Current()) Engine::Current()->OnComponentAdded(raw);
  return raw;
}

void GameObject::SendMessage(const std::string& name) {
  // Index loop: a handler may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    // This address stays good if a handler grows the vector, and since size() is read again each
    // pass, a component added midway gets the message too.
    Component* c = components_[i].get();
    if (!c->IsDestroyRequested()) c->ReceiveMessage(name);
  }
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
  Engine& e = Engine::Get();
  size_t slash = nameOrPath.find('/');
  if (slash != std::string::npos) {
    bool rooted = slash == 0;
    // "/Canvas/Panel" and "Canvas/Panel" both give the head "Canvas" and leave "Panel" for
    // Transform::Find.
    std::string rest = rooted ? nameOrPath.substr(1) : nameOrPath;
    size_t cut = rest.find('/');
    std::string head = rest.substr(0, cut);
    for (const auto& go : e.objects()) {
      if (go->transform()->parent() || go->name() != head || !go->activeInHierarchy()) continue;
      // Reached only for a single name after a leading slash, such as "/Canvas": the root itself
      // is the answer.
      if (cut == std::string::npos) return go.get();
      if (Transform* t = go->transform()->Find(rest.substr(cut + 1)); t && t->gameObject()->activeInHierarchy())
        return t->gameObject();
    }
    return nullptr;
  }
  for (const auto& go : e.objects()) {
    if (go->name() == nameOrPath && go->activeInHierarchy() && !go->IsDestroyRequested()) return go.get();
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  for (const auto& go : Engine::Get().objects()) {
    if (go->tag_ == tag && go->activeInHierarchy() && !go->IsDestroyRequested()) return go.get();
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (const auto& go : Engine::Get().objects()) {
    if (go->tag_ == tag && go->activeInHierarchy() && !go->IsDestroyRequested()) out.push_back(go.get());
  }
  return out;
}

}  // namespace engine

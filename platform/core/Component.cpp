/*
 * Passes a component's routines and delayed calls to the engine with the component as owner, and
 * keeps its named message handlers itself. Those engine calls go through Engine::Get(), while
 * setEnabled first asks whether there is a current engine. The tag calls need a component already
 * on an object, as gameObject_ is null before that.
 */
#include "platform/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

void Component::setEnabled(bool value) {
  // Setting the same value again stops here, so the engine hears only of real changes.
  if (enabled_ == value) return;
  enabled_ = value;
  // Without an object or an engine only the flag changes, and nobody is told.
  if (gameObject_ && Engine::Current()) Engine::Current()->OnComponentEnabledChanged(this);
}

std::string Component::TypeName() const {
  int status = 0;
  // typeid(*this) names the most derived class, not Component. The demangler allocates its result
  // with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                   std::free);
  // If demangling fails, the raw type name is used.
  std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
  // Keep the game's own namespaces (they tell classes of the same name apart), drop the engine's.
  if (name.rfind("engine::", 0) == 0) name = name.substr(8);
  return name;
}

Coroutine Component::StartCoroutine(Routine routine) { return Engine::Get().StartCoroutine(this, std::move(routine)); }
void Component::StopCoroutine(const Coroutine& coroutine) { Engine::Get().StopCoroutine(coroutine); }
void Component::StopAllCoroutines() { Engine::Get().StopAllCoroutines(this); }

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
  // The rate of 0 is all that sets this apart from InvokeRepeating.
  Engine::Get().AddInvoke(this, name, delay, 0.0f, std::move(call));
}
void Component::InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> call) {
  Engine::Get().AddInvoke(this, name, delay, rate, std::move(call));
}
void Component::CancelInvoke(const std::string& name) { Engine::Get().CancelInvoke(this, &name); }
// A null name stands for the component's calls of whatever name.
void Component::CancelInvoke() { Engine::Get().CancelInvoke(this, nullptr); }
bool Component::IsInvoking(const std::string& name) const { return Engine::Get().IsInvoking(this, &name); }
bool Component::IsInvoking() const { return Engine::Get().IsInvoking(this, nullptr); }

// A name registered twice keeps its place and takes the new handler, so names stay unique and
// ReceiveMessage can stop at the first match.
void Component::RegisterMessage(const std::string& name, std::function<void()> handler) {
  for (auto& [n, h] : messages_) {
    if (n == name) {
      h = std::move(handler);
      return;
    }
  }
  messages_.emplace_back(name, std::move(handler));
}

// True means a handler was found, whatever came of running it. It returns right after the call
// because a handler that registers a new name may move messages_, which would leave the loop's
// references dangling.
bool Component::ReceiveMessage(const std::string& name) {
  for (auto& [n, h] : messages_) {
    if (n == name) {
      auto call = h;  // the handler may re-register itself
      Engine::Get().SafeCall(this, name.c_str(), call);
      return true;
    }
  }
  return false;
}

}  // namespace engine

/*
 * Ties a game object to the room service for as long as its view holds an id. Awake asks the
 * module for one, Attach registers it and hooks up the stream and the remote-call handlers, and
 * Detach takes all of that back. Writing and reading state go through the same component callback,
 * and the stream's mode tells it which is meant.
 */
#include "platform/net/NetworkView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkModule.h"

namespace engine {

bool NetworkView::IsMine() const {
  const std::int32_t id = ViewId();
  return id != 0 && module_ != nullptr && module_->Client().IsMine(id);
}

bool NetworkView::SendRpc(const std::string& method, RpcTarget target, NetValues args) {
  const std::int32_t id = ViewId();
  if (id == 0) {
    Log::Warning("Network: remote call " + method + " on " + gameObject()->name() + ", whose view has no id");
    return false;
  }
  // A non-zero ViewId means the view is attached, and module_ is set for all of that time.
  return module_->Client().Rpc(id, method, target, std::move(args));
}

void NetworkView::SetObserved(std::vector<NetworkObservable*> components) {
  observed.clear();
  for (NetworkObservable* c : components) observed.emplace_back(c);
}

void NetworkView::Awake() {
  module_ = NetworkModule::Get();
  if (module_ != nullptr && !attached_) module_->Place(*this);
}

void NetworkView::OnDestroy() { Detach(); }

void NetworkView::Attach(NetworkModule& module, std::int32_t id, std::int32_t owner) {
  module_ = &module;
  ViewRegistry& registry = module.Client().Views();
  // Must come first: the registry ignores streams and handlers for an id it does not know. On
  // failure attached_ stays false, so ViewId reads 0 and Detach does nothing.
  if (!registry.Register(id, owner)) {
    Log::Error("Network: view id " + std::to_string(id) + " of " + gameObject()->name() + " is taken");
    return;
  }
  viewId = id;
  owner_ = owner;
  attached_ = true;
  module.Remember(*this, id);
  registry.SetStream(
      id, [this](NetworkStream& stream) { Write(stream); },
      [this](NetworkStream& stream, const RpcInfo& info) { Read(stream, info); });
  NetworkRpcs rpcs(registry, id, tokens_);
  for (const auto& component : gameObject()->components()) {
    if (auto* receiver = dynamic_cast<NetworkRpcReceiver*>(component.get())) receiver->RegisterRpcs(rpcs);
  }
}

void NetworkView::Detach() {
  if (!attached_ || module_ == nullptr) return;
  // Cleared first, so a repeated Detach, such as the one from OnDestroy, returns at once.
  attached_ = false;
  module_->Client().Views().Unregister(viewId);  // its handlers and stream go with it
  tokens_.clear();
  module_->Forget(*this);
  module_ = nullptr;
}

std::vector<NetworkObservable*> NetworkView::Observed() const {
  std::vector<NetworkObservable*> out;
  for (const Ref<NetworkObservable>& ref : observed) {
    if (ref) out.push_back(ref.get());
  }
  // Tests the configured list, not the result: if its entries are all gone, nothing is streamed
  // instead of every observable component.
  if (observed.empty()) {
    for (const auto& component : gameObject()->components()) {
      if (auto* o = dynamic_cast<NetworkObservable*>(component.get())) out.push_back(o);
    }
  }
  return out;
}

void NetworkView::Write(NetworkStream& stream) {
  const RpcInfo info{module_->Client().LocalActorNumber(), viewId};
  for (NetworkObservable* o : Observed()) o->OnSerializeNetworkView(stream, info);
}

void NetworkView::Read(NetworkStream& stream, const RpcInfo& info) {
  for (NetworkObservable* o : Observed()) o->OnSerializeNetworkView(stream, info);
}

}  // namespace engine

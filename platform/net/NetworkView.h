#pragma once
// The networked view of a game object: its view id (fixed in the scene for scene views,
// given by the room service for created objects), its owner, the remote-call handlers of
// its object's components and the components whose state it streams.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/RemoteCall.h"
#include "platform/net/ViewRegistry.h"

namespace engine {

class NetworkModule;

// Handed to a receiver so it can name its remote-call handlers.
class NetworkRpcs {
 public:
  NetworkRpcs(ViewRegistry& registry, std::int32_t viewId, std::vector<ViewRegistry::Token>& tokens)
      : registry_(registry), viewId_(viewId), tokens_(tokens) {}
  // The handler of a declared call: a member function or a callable taking the call's arguments,
  // of exactly its types, optionally followed by `const RpcInfo&`.
  template <class... Args, class C, class... Ps>
  requires detail::HandlerFits<detail::HandlerParams<Ps...>, Args...>
  void Add(const RemoteCall<Args...>& call, C* object, void (C::*member)(Ps...)) {
    tokens_.push_back(registry_.AddRpc(viewId_, call.name, object, member));
  }
  template <class... Args, class F>
  requires detail::HandlerFits<detail::CallableParams<std::decay_t<F>>, Args...>
  void Add(const RemoteCall<Args...>& call, F&& function) {
    tokens_.push_back(registry_.AddRpc(viewId_, call.name, std::forward<F>(function)));
  }

 private:
  ViewRegistry& registry_;
  std::int32_t viewId_;
  std::vector<ViewRegistry::Token>& tokens_;
};

// A component that takes remote calls through its object's networked view.
class NetworkRpcReceiver {
 public:
  virtual ~NetworkRpcReceiver() = default;
  virtual void RegisterRpcs(NetworkRpcs& rpcs) = 0;
};

// A component whose state a networked view streams: the owner writes, the others read.
class NetworkObservable {
 public:
  virtual ~NetworkObservable() = default;
  virtual void OnSerializeNetworkView(NetworkStream& stream, const RpcInfo& info) = 0;
};

class NetworkView : public Component {
 public:
  // Designer values: the fixed id of a view placed in a scene (below 1000), and the
  // streamed components (empty: every observable component of the object).
  int viewId = 0;
  std::vector<Ref<NetworkObservable>> observed;
  template <class V>
  void Fields(V& v) {
    v("viewId", viewId);
    v("observed", observed);
  }

  // The id the room service knows the view by; 0 until it has one. A view gets its id when it
  // wakes (its object is created or its scene loads) or, for an object the room service creates,
  // with the other views of that object; asking only reads it.
  std::int32_t ViewId() const { return attached_ ? viewId : 0; }
  // The owner's actor number; 0 for scene views and room objects (the master controls them).
  std::int32_t OwnerActorNumber() const { return owner_; }
  // This device controls the view: it owns it, or it is the master and the view has no owner.
  bool IsMine() const;
  bool IsSceneView() const { return ViewId() > 0 && ViewId() < 1000; }

  // Sends a declared call on this view with its target: Send(SetAvatar, 1, std::string("Man")).
  // False (with a log line) when the view has no id.
  template <class... Args, class... Given>
  requires(detail::ArgumentList<Args...>::template Takes<Given...>()) bool Send(const RemoteCall<Args...>& call,
                                                                                Given&&... args) {
    return SendRpc(call.name, call.target, NetValues{ToNetValue(Args(std::forward<Given>(args)))...});
  }

  void SetObserved(std::vector<NetworkObservable*> components);

  void Awake() override;
  void OnDestroy() override;

  // The room service's side: the view gets its id and owner, and lets go of them.
  void Attach(NetworkModule& module, std::int32_t id, std::int32_t owner);
  void Detach();
  bool Attached() const { return attached_; }

 private:
  bool SendRpc(const std::string& method, RpcTarget target, NetValues args);
  void Write(NetworkStream& stream);
  void Read(NetworkStream& stream, const RpcInfo& info);
  std::vector<NetworkObservable*> Observed() const;

  NetworkModule* module_ = nullptr;
  bool attached_ = false;
  std::int32_t owner_ = 0;
  std::vector<ViewRegistry::Token> tokens_;
};

}  // namespace engine

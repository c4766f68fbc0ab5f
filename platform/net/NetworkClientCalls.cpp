/*
 * Sends remote calls and room events, and runs the remote calls that arrive. Depending on its
 * target, a call made here goes out, runs at once on the local view, or both; a relayed call goes
 * to the view registry under its sender's actor number. The ownership tests also decide which
 * streamed views this client writes and which incoming ones it accepts.
 */
#include "platform/net/NetworkClient.h"

// Remote calls and room events.

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/net/NetworkClientParts.h"

namespace engine {

using netclient::Prefix;

// ---- remote calls and events -----------------------------------------------------------

std::int32_t NetworkClient::ControllerOf(std::int32_t viewId) const {
  const std::int32_t owner = views_.OwnerOf(viewId);
  // A negative owner becomes -1. Owner 0 resolves to the current master, so control of such views
  // moves with the master role.
  if (owner < 0) return -1;
  return owner != 0 ? owner : MasterClientActorNumber();
}

bool NetworkClient::IsMine(std::int32_t viewId) const {
  return room_ && localActor_ != 0 && ControllerOf(viewId) == localActor_;
}

void NetworkClient::RunRpcHere(std::int32_t viewId, const std::string& method, const NetValues& args) {
  if (views_.Invoke(viewId, method, args, RpcInfo{localActor_, viewId}) == 0) {
    Log::Warning(Prefix() + "no handler of " + method + " on view " + std::to_string(viewId) + " for these arguments");
  }
}

bool NetworkClient::Rpc(std::int32_t viewId, const std::string& method, RpcTarget target, NetValues args) {
  if (!InRoom()) {
    Log::Warning(Prefix() + "remote call " + method + " outside a room");
    return false;
  }
  if (!views_.Contains(viewId)) {
    Log::Warning(Prefix() + "remote call " + method + " on unknown view " + std::to_string(viewId));
    return false;
  }
  const RpcMsg message{viewId, method, target, std::move(args)};
  const bool runHere = target == RpcTarget::All || target == RpcTarget::AllBuffered ||
                       (target == RpcTarget::MasterClient && IsMasterClient());
  // A master calling MasterClient is its own target, so nothing is sent and the call only runs
  // here.
  const bool sendIt = !(target == RpcTarget::MasterClient && IsMasterClient());
  // A failed send also skips the local run, so the caller's false means the call ran nowhere on
  // this client.
  if (sendIt && !Send(message)) return false;
  if (runHere) RunRpcHere(viewId, message.method, message.args);
  return true;
}

void NetworkClient::OnRelayedRpc(const RpcRelay& m) {
  if (!views_.Contains(m.body.viewId)) {
    Log::Info(Prefix() + "dropped " + m.body.method + " for view " + std::to_string(m.body.viewId) +
              ", which does not exist here");
    return;
  }
  if (views_.Invoke(m.body.viewId, m.body.method, m.body.args, RpcInfo{m.sender, m.body.viewId}) == 0) {
    Log::Warning(Prefix() + "no handler of " + m.body.method + " on view " + std::to_string(m.body.viewId) +
                 " for these arguments");
  }
}

bool NetworkClient::RaiseEvent(std::uint8_t code, NetValues content, bool addToCache) {
  if (!InRoom()) return false;
  return Send(RaiseEventMsg{code, std::move(content), addToCache});
}

}  // namespace engine

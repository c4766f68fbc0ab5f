/*
 * Answers who may act on a networked object, from the room's master client and the actor number
 * that owns a view. The checks rest on Room, which is null outside a room: IsOurs then says yes,
 * so local play goes on, while the From checks refuse the call. They log the refusal through
 * Refuse themselves, so a handler only has to do nothing on false.
 */
#include "fighters/NetworkAuthority.h"

#include <cmath>
#include <string>

#include "foundation/Online.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkModule.h"
#include "platform/net/NetworkView.h"

namespace Brawler {

engine::NetworkClient* NetworkAuthority::Room() { return Online::InRoom() ? Online::Client() : nullptr; }

bool NetworkAuthority::IsMasterClient() { return Online::IsMasterClient(); }

// A view with id 0 counts as local even while this device is in a room.
bool NetworkAuthority::IsNetworked(engine::NetworkView* view) { return view && IsOnline() && view->ViewId() != 0; }

bool NetworkAuthority::IsOurs(engine::NetworkView* view) { return !IsNetworked(view) || view->IsMine(); }

engine::NetworkView* NetworkAuthority::FindView(int viewId) {
  engine::NetworkModule* net = engine::NetworkModule::Get();
  // Ids of 0 and below are answered with null, without a lookup.
  return net && viewId > 0 ? net->FindView(viewId) : nullptr;
}

int NetworkAuthority::ViewIdOf(const engine::Component* component) {
  if (!component) return 0;
  auto* view = component->gameObject()->GetComponent<engine::NetworkView>();
  return view ? view->ViewId() : 0;
}

void NetworkAuthority::Refuse(const engine::RpcInfo& info, std::string_view call, std::string_view why) {
  engine::Log::Warning("Network: refused " + std::string(call) + " on view " + std::to_string(info.viewId) +
                       " from actor " + std::to_string(info.sender) + ": " + std::string(why));
}

bool NetworkAuthority::FromMaster(const engine::RpcInfo& info, std::string_view call) {
  const engine::NetworkClient* room = Room();
  // Sender 0 is turned away first, so that it cannot match a master number that reads 0 too.
  if (room && info.sender != 0 && info.sender == room->MasterClientActorNumber()) return true;
  Refuse(info, call, "only the master client decides it");
  return false;
}

namespace {
std::int32_t ControllerOf(engine::NetworkView* view, const engine::NetworkClient& room) {
  const std::int32_t owner = view ? view->OwnerActorNumber() : 0;
  // A view owned by actor 0, or no view at all, falls to the master: owner 0 with master 3 gives
  // 3.
  return owner != 0 ? owner : room.MasterClientActorNumber();
}
}  // namespace

bool NetworkAuthority::FromController(engine::NetworkView* view, const engine::RpcInfo& info, std::string_view call) {
  const engine::NetworkClient* room = Room();
  if (room && info.sender != 0 && info.sender == ControllerOf(view, *room)) return true;
  Refuse(info, call, "only the fighter's owner decides it");
  return false;
}

bool NetworkAuthority::FromControllerOrMaster(engine::NetworkView* view, const engine::RpcInfo& info,
                                              std::string_view call) {
  const engine::NetworkClient* room = Room();
  if (room && info.sender != 0 &&
      (info.sender == ControllerOf(view, *room) || info.sender == room->MasterClientActorNumber()))
    return true;
  Refuse(info, call, "only the fighter's owner or the master client decides it");
  return false;
}

// NaN and infinity fail before the comparison; a value equal to the limit fits.
bool NetworkAuthority::Fits(float value, float limit) { return std::isfinite(value) && std::abs(value) <= limit; }

// Tested per axis, so (2, 2) fits a limit of 2 although its length is about 2.83.
bool NetworkAuthority::Fits(engine::Vector2 value, float limit) { return Fits(value.x, limit) && Fits(value.y, limit); }

}  // namespace Brawler

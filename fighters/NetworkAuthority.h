#pragma once
// Who decides what in an online match, in one place. The master client decides hits, damage and
// punches; the owner of a fighter's networked view decides its input, facing and moves. Offline
// (no room, or a fighter without a networked view) this device decides everything.
//
// Remote-call handlers check the sender the room service stamped on the call and refuse, with a
// log line, calls from a player who does not decide that thing.
#include <string_view>

#include "platform/core/Math.h"
#include "platform/net/NetworkCallbackTarget.h"

namespace engine {
class Component;
class NetworkClient;
class NetworkView;
}  // namespace engine

namespace Brawler {

class NetworkAuthority {
 public:
  /// The room this device plays in, or null offline.
  static engine::NetworkClient* Room();
  static bool IsOnline() { return Room() != nullptr; }
  static bool IsMasterClient();
  /// The view takes part in the room: it has its view id.
  static bool IsNetworked(engine::NetworkView* view);
  /// This device decides for the view's object: offline, a view outside the room, or the view is ours.
  static bool IsOurs(engine::NetworkView* view);

  /// The view with this id in the room, or null.
  static engine::NetworkView* FindView(int viewId);
  /// The view id of the networked view on a component's object, 0 when it has none.
  static int ViewIdOf(const engine::Component* component);

  /// Whether the call came from the master client; logs the refusal otherwise.
  static bool FromMaster(const engine::RpcInfo& info, std::string_view call);
  /// Whether the call came from the player who controls the view (its owner, or the master for a
  /// view without one); logs the refusal otherwise.
  static bool FromController(engine::NetworkView* view, const engine::RpcInfo& info, std::string_view call);
  /// The controller or the master client.
  static bool FromControllerOrMaster(engine::NetworkView* view, const engine::RpcInfo& info, std::string_view call);

  /// Checks numbers that came from the network: finite and no larger than `limit`.
  static bool Fits(float value, float limit);
  static bool Fits(engine::Vector2 value, float limit);
  /// Logs a refused remote call or stream update.
  static void Refuse(const engine::RpcInfo& info, std::string_view call, std::string_view why);
};

}  // namespace Brawler

#pragma once
// What the hazards share: which layers count as fighters' bodies and as bullets, and who decides a
// hazard's moves online (the master client; offline this device).
#include <string_view>

#include "fighters/NetworkAuthority.h"
#include "foundation/RemoteCalls.h"

namespace engine {
class GameObject;
class NetworkView;
}  // namespace engine

namespace Brawler {

/// Whether an object lies on one of the four fighter body layers.
bool OnFighterBodyLayer(const engine::GameObject* go);
/// Whether an object lies on one of the bullet layers (the players', the enemies' and the turrets').
bool OnBulletLayer(const engine::GameObject* go);

namespace Hazards {

/// This device moves and fires the hazards: offline, or the master client of the room.
inline bool Decides() { return !NetworkAuthority::IsOnline() || NetworkAuthority::IsMasterClient(); }

/// A decision of the master's: offline (or through a view outside the room) `local` runs at once;
/// online the master sends `call` to everyone, which runs it here too; the other device does
/// nothing and waits for the call.
template <class... A, class Local, class... Given>
void Decide(engine::NetworkView* view, const RemoteCall<A...>& call, Local&& local, Given&&... arguments) {
  if (!NetworkAuthority::IsNetworked(view)) {
    if (!NetworkAuthority::IsOnline() || NetworkAuthority::IsMasterClient()) local(arguments...);
    return;
  }
  if (NetworkAuthority::IsMasterClient()) RemoteCalls::Send(view, call, std::forward<Given>(arguments)...);
}

}  // namespace Hazards
}  // namespace Brawler

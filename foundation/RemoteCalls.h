#pragma once
// The wire vocabulary of an online match in one place: every remote call, declared once with its
// name, its target, its argument types in order and who decides it, and the one room event (the
// rematch, code 0). Senders write `view->Send(RemoteCalls::PunchNetwork, victimView)` and handlers
// `rpcs.Add(RemoteCalls::PunchNetwork, ...)`: both are typed from the entry here, so a call of the
// wrong types, or one by a bare name, does not compile. Nothing else is reachable from the network.
//
// It sits below the subsystems so that fighters, weapons, match and the rest share one table.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/NetworkView.h"
#include "platform/net/RemoteCall.h"

namespace Brawler {

/// Who may send a call; the handler checks the sender the room service stamped on it.
enum class Decider {
  Master,      // the room's master client
  Owner,       // the owner of the view's object (the master for views without one)
  EachDevice,  // every device reports its own (lobby data, its fighter loaded, its round result)
  NotSent,     // never sent: the handler is called directly
};

/// One call of the vocabulary: the typed wire declaration and who decides it.
template <class... Args>
struct RemoteCall : engine::RemoteCall<Args...> {
  Decider decider;
};

/// What the vocabulary says of one call, without its types (for listing and checking by name).
struct RemoteCallEntry {
  std::string_view name;
  engine::RpcTarget target;
  std::vector<engine::NetValueType> arguments;
  Decider decider;
};

struct RemoteCalls {
  using To = engine::RpcTarget;
  using V = engine::Vector2;
  using S = std::string;

  // Lobby.
  static constexpr RemoteCall<int, S> SetAvatar{{"SetAvatar", To::AllBuffered}, Decider::EachDevice};
  static constexpr RemoteCall<S, int> SetUpgradeSettings{{"SetUpgradeSettings", To::AllBuffered}, Decider::EachDevice};
  static constexpr RemoteCall<> SetReceived{{"SetReceived", To::AllBuffered}, Decider::EachDevice};
  // Match start, rounds and the ledger.
  static constexpr RemoteCall<int, int> Loaded{{"Loaded", To::All}, Decider::EachDevice};
  static constexpr RemoteCall<> StartGame{{"StartGame", To::AllViaServer}, Decider::Master};
  static constexpr RemoteCall<int, bool> AddWinCount{{"AddWinCount", To::AllViaServer}, Decider::EachDevice};
  static constexpr RemoteCall<int> SetSuddenDeath{{"SetSuddenDeath", To::All}, Decider::Master};
  /// Dealer's view id (-2: no dealer), taker's view id, damage.
  static constexpr RemoteCall<int, int, float> UpdateDamageAmountNetwork{{"UpdateDamageAmountNetwork", To::All},
                                                                         Decider::Master};
  /// Damage, hit point, hit normal, death force, index of the body part hit (-1: none).
  static constexpr RemoteCall<float, V, V, float, int> TakeDamageNetwork{{"TakeDamageNetwork", To::All},
                                                                         Decider::Master};
  // Pickups, claimed by the owner of the fighter that touched them.
  static constexpr RemoteCall<int> SetHealthNetwork{{"SetHealthNetwork", To::All}, Decider::Owner};
  static constexpr RemoteCall<int> SetShieldNetwork{{"SetShieldNetwork", To::All}, Decider::Owner};
  // The fighter's facing and limbs.
  static constexpr RemoteCall<> MoveToTheLeft{{"MoveToTheLeft", To::All}, Decider::Owner};
  static constexpr RemoteCall<> MoveToTheRight{{"MoveToTheRight", To::All}, Decider::Owner};
  static constexpr RemoteCall<bool> UseLimits{{"UseLimits", To::All}, Decider::Owner};
  static constexpr RemoteCall<> FlipTransforms{{"FlipTransforms", To::All}, Decider::NotSent};
  // Fists.
  static constexpr RemoteCall<int> PunchNetwork{{"PunchNetwork", To::All}, Decider::Master};
  static constexpr RemoteCall<bool> DropGunOnPunch{{"DropGunOnPunch", To::All}, Decider::Master};
  /// Either player shows an emote on the panel's scene view; the handler takes the side from the sender.
  static constexpr RemoteCall<bool, int> CallEmoteRPC{{"CallEmoteRPC", To::All}, Decider::EachDevice};
  // Guns.
  static constexpr RemoteCall<int> CollisionControlNetwork{{"CollisionControlNetwork", To::All}, Decider::Owner};
  static constexpr RemoteCall<int> GetGun{{"GetGun", To::All}, Decider::Owner};
  /// A gun's shot: aim, seed of the shot's draws.
  static constexpr RemoteCall<V, int> Fire{{"Fire", To::All}, Decider::Owner};
  static constexpr RemoteCall<V, int> Bullet{{"Bullet", To::All}, Decider::Master};
  static constexpr RemoteCall<int, V> SetBulletPropsNet{{"SetBulletPropsNet", To::All}, Decider::Owner};
  static constexpr RemoteCall<> SetFlippedGunHands{{"SetFlippedGunHands", To::All}, Decider::Owner};
  static constexpr RemoteCall<> SetNormalGunHands{{"SetNormalGunHands", To::All}, Decider::Owner};
  static constexpr RemoteCall<> SetMelee{{"SetMelee", To::All}, Decider::Owner};
  static constexpr RemoteCall<> StopMelee{{"StopMelee", To::All}, Decider::Owner};
  // Hero specials.
  static constexpr RemoteCall<V> HarleyHit{{"HarleyHit", To::All}, Decider::Owner};
  static constexpr RemoteCall<V> JackShoot{{"JackShoot", To::All}, Decider::Owner};
  static constexpr RemoteCall<V> Teleport{{"Teleport", To::All}, Decider::Owner};
  // Projectiles, spawners and hazards.
  static constexpr RemoteCall<int, V, V> NonBulletForceNetwork{{"NonBulletForceNetwork", To::All}, Decider::Master};
  static constexpr RemoteCall<int> SelectGun{{"SelectGun", To::All}, Decider::Master};
  static constexpr RemoteCall<int> SetGunActiveNetwork{{"SetGunActiveNetwork", To::All}, Decider::Master};
  static constexpr RemoteCall<float, float, float, float> SpawnObject{{"SpawnObject", To::All}, Decider::Master};
  static constexpr RemoteCall<int, float> SetBombNetwork{{"SetBombNetwork", To::All}, Decider::Master};
  /// A turret's shot: the same wire name as the gun's, without arguments.
  static constexpr RemoteCall<> TurretFire{{"Fire", To::All}, Decider::Master};
  static constexpr RemoteCall<> ShootMethod{{"ShootMethod", To::All}, Decider::Master};
  static constexpr RemoteCall<> ShowDeathAndExplode{{"ShowDeathAndExplode", To::All}, Decider::Master};
  static constexpr RemoteCall<int> StartMove{{"StartMove", To::All}, Decider::Master};
  static constexpr RemoteCall<> ChangePos{{"ChangePos", To::All}, Decider::Master};
  static constexpr RemoteCall<int> SetRandomWP{{"SetRandomWP", To::All}, Decider::Master};
  static constexpr RemoteCall<int> SetRandomReverse{{"SetRandomReverse", To::All}, Decider::Master};

  /// The room event by which each player asks for a rematch: [actor number, next arena index or -1].
  static constexpr std::uint8_t RematchEvent = 0;

  /// Every call above, in order ("Fire" has two entries with different arguments).
  static const std::vector<RemoteCallEntry>& All();
  /// The entries with this wire name (none when the name is not in the vocabulary).
  static std::vector<const RemoteCallEntry*> Named(std::string_view name);
  /// The entry whose name and argument types fit these arguments (an empty position fits any
  /// type), or null.
  static const RemoteCallEntry* Match(std::string_view name, const engine::NetValues& arguments);
  /// The number of distinct wire names.
  static int NameCount();

  /// Sends a call through a view that may be missing (false, with a log line, when there is none
  /// or it is not in a room); `view->Send(call, ...)` does the same for a view at hand.
  template <class... A, class... Given>
  requires(engine::detail::ArgumentList<A...>::template Takes<Given...>()) static bool Send(
      engine::NetworkView* view, const RemoteCall<A...>& call, Given&&... arguments) {
    if (!view) return NoView(call.name);
    return view->Send(call, std::forward<Given>(arguments)...);
  }

  /// The content of a rematch event, checked: two integers, an arena index from -1 to `arenas` - 1.
  static bool ReadRematch(const engine::EventData& event, int arenas, int& actor, int& arena);

 private:
  static bool NoView(const char* name);
};

}  // namespace Brawler

/*
 * Holds the table of remote calls and checks outgoing calls and incoming rematch events against
 * it. Send finds the row by name and argument types and takes the delivery target from that row,
 * so a caller cannot pick one. The table is built at first use and only read afterwards, so the
 * row pointers that Named and Match hand out stay valid. The decider column is meant for the
 * handlers: Send acts on NotSent alone and does not check who is calling.
 */
#include "match/RemoteCalls.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/net/NetworkView.h"

namespace Brawler::Matches {

namespace {

using T = engine::NetValueType;
using engine::RpcTarget;
// One-letter type names let a table row read like a signature: {I, I, F} is two integers followed
// by a float.
constexpr T I = T::Int, F = T::Float, B = T::Bool, S = T::String, V = T::Vector2;

// Row order matters only between rows that share a name, because Match returns the first that
// fits. The two "Fire" rows take two arguments and none, so one argument list cannot fit both.
std::vector<RemoteCall> MakeVocabulary() {
  return {
      // Lobby.
      {"SetAvatar", RpcTarget::AllBuffered, {I, S}, Decider::EachDevice},
      {"SetUpgradeSettings", RpcTarget::AllBuffered, {S, I}, Decider::EachDevice},
      {"SetReceived", RpcTarget::AllBuffered, {}, Decider::EachDevice},
      // Match start, rounds and the ledger.
      {"Loaded", RpcTarget::All, {I, I}, Decider::EachDevice},
      {"StartGame", RpcTarget::AllViaServer, {}, Decider::Master},
      {"AddWinCount", RpcTarget::AllViaServer, {I, B}, Decider::EachDevice},
      {"SetSuddenDeath", RpcTarget::All, {I}, Decider::Master},
      {"UpdateDamageAmountNetwork", RpcTarget::All, {I, I, F}, Decider::Master},
      {"TakeDamageNetwork", RpcTarget::All, {F, V, V, F, I}, Decider::Master},
      // Pickups, claimed by the owner of the fighter that touched them.
      {"SetHealthNetwork", RpcTarget::All, {I}, Decider::Owner},
      {"SetShieldNetwork", RpcTarget::All, {I}, Decider::Owner},
      // The fighter's facing and limbs.
      {"MoveToTheLeft", RpcTarget::All, {}, Decider::Owner},
      {"MoveToTheRight", RpcTarget::All, {}, Decider::Owner},
      {"UseLimits", RpcTarget::All, {B}, Decider::Owner},
      {"FlipTransforms", RpcTarget::All, {}, Decider::NotSent},
      // Fists.
      {"PunchNetwork", RpcTarget::All, {I}, Decider::Master},
      {"DropGunOnPunch", RpcTarget::All, {B}, Decider::Master},
      {"CallEmoteRPC", RpcTarget::All, {B, I}, Decider::Owner},
      // Guns.
      {"CollisionControlNetwork", RpcTarget::All, {I}, Decider::Owner},
      {"GetGun", RpcTarget::All, {I}, Decider::Owner},
      {"Fire", RpcTarget::All, {V, I}, Decider::Owner},
      {"Bullet", RpcTarget::All, {V, I}, Decider::Master},
      {"SetBulletPropsNet", RpcTarget::All, {I, V}, Decider::Owner},
      {"SetFlippedGunHands", RpcTarget::All, {}, Decider::Owner},
      {"SetNormalGunHands", RpcTarget::All, {}, Decider::Owner},
      {"SetMelee", RpcTarget::All, {}, Decider::Owner},
      {"StopMelee", RpcTarget::All, {}, Decider::Owner},
      // Hero specials.
      {"HarleyHit", RpcTarget::All, {V}, Decider::Owner},
      {"JackShoot", RpcTarget::All, {V}, Decider::Owner},
      {"Teleport", RpcTarget::All, {V}, Decider::Owner},
      // Projectiles, spawners and hazards.
      {"NonBulletForceNetwork", RpcTarget::All, {I, V, V}, Decider::Master},
      {"SelectGun", RpcTarget::All, {I}, Decider::Master},
      {"SetGunActiveNetwork", RpcTarget::All, {I}, Decider::Master},
      {"SpawnObject", RpcTarget::All, {F, F, F, F}, Decider::Master},
      {"SetBombNetwork", RpcTarget::All, {I, F}, Decider::Master},
      {"Fire", RpcTarget::All, {}, Decider::Master},
      {"ShootMethod", RpcTarget::All, {}, Decider::Master},
      {"ShowDeathAndExplode", RpcTarget::All, {}, Decider::Master},
      {"StartMove", RpcTarget::All, {I}, Decider::Master},
      {"ChangePos", RpcTarget::All, {}, Decider::Master},
      {"SetRandomWP", RpcTarget::All, {I}, Decider::Master},
      {"SetRandomReverse", RpcTarget::All, {I}, Decider::Master},
  };
}

// The counts must be equal, so there are no optional trailing arguments. Types are compared
// position by position without conversion: an integer in a place listed as F is refused.
bool Fits(const RemoteCall& call, const engine::NetValues& arguments) {
  if (arguments.size() != call.arguments.size()) return false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const T type = engine::TypeOf(arguments[i]);
    if (type != T::Empty && type != call.arguments[i]) return false;  // a sender may leave a position empty
  }
  return true;
}

}  // namespace

// A local static is built once, on the first call, so the table is ready even when another file's
// static initializer asks for it.
const std::vector<RemoteCall>& RemoteCalls::All() {
  static const std::vector<RemoteCall> vocabulary = MakeVocabulary();
  return vocabulary;
}

std::vector<const RemoteCall*> RemoteCalls::Named(std::string_view name) {
  std::vector<const RemoteCall*> found;
  for (const RemoteCall& call : All())
    if (call.name == name) found.push_back(&call);
  return found;
}

// "Fire" with no arguments passes over the {V, I} row and returns the empty one. Null stands both
// for an unknown name and for arguments that do not fit, which is why Send has one message for the
// two cases.
const RemoteCall* RemoteCalls::Match(std::string_view name, const engine::NetValues& arguments) {
  for (const RemoteCall* call : Named(name))
    if (Fits(*call, arguments)) return call;
  return nullptr;
}

// The set merges rows with the same name, so the two "Fire" rows count once.
int RemoteCalls::NameCount() {
  std::set<std::string_view> names;
  for (const RemoteCall& call : All()) names.insert(call.name);
  return static_cast<int>(names.size());
}

bool RemoteCalls::Send(engine::NetworkView* view, std::string_view name, engine::NetValues arguments) {
  const RemoteCall* call = Match(name, arguments);
  if (!call) {
    engine::Log::Error("Remote call " + std::string(name) + " with " + std::to_string(arguments.size()) +
                       " arguments is not one of the match's calls; not sent");
    return false;
  }
  if (call->decider == Decider::NotSent) {
    engine::Log::Error("Remote call " + std::string(name) + " is never sent");
    return false;
  }
  // A view id of 0 is treated like a missing view: other devices would have no id by which to find
  // the object.
  if (!view || view->ViewId() == 0) {
    engine::Log::Warning("Remote call " + std::string(name) + " has no networked view to go through; not sent");
    return false;
  }
  // The arguments are moved only here, after the checks and the log line that still read them.
  return view->SendRpc(std::string(name), call->target, std::move(arguments));
}

// The outputs are written only after every check has passed, so a refused event leaves the
// caller's values alone. With 3 arenas the accepted indexes are -1, 0, 1 and 2. The actor number
// is not compared with the sender here; the caller does that.
bool RemoteCalls::ReadRematch(const engine::EventData& event, int arenas, int& actor, int& arena) {
  if (event.code != RematchEvent || event.content.size() != 2) return false;
  // The types are tested before std::get, which throws when the value holds another type. Unlike
  // in Fits, an empty position is refused.
  if (engine::TypeOf(event.content[0]) != T::Int || engine::TypeOf(event.content[1]) != T::Int) return false;
  const int index = std::get<std::int32_t>(event.content[1]);
  if (index < -1 || index >= arenas) return false;
  actor = std::get<std::int32_t>(event.content[0]);
  arena = index;
  return true;
}

}  // namespace Brawler::Matches

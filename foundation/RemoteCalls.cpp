/*
 * Turns the typed call declarations into one untyped table, built on first use, and answers
 * lookups from it by name or by name and argument types. It also checks the content of a rematch
 * event, which is a room event and so has no entry in the table.
 */
#include "foundation/RemoteCalls.h"

#include <set>

#include "platform/core/Log.h"

namespace Brawler {

namespace {

using T = engine::NetValueType;

template <class... A>
RemoteCallEntry Entry(const RemoteCall<A...>& call) {
  return {call.name, call.target, call.Signature(), call.decider};
}

// The count must match exactly, even when positions are empty: two empty values can fit the gun's
// "Fire" but not the turret's, which takes none.
bool Fits(const RemoteCallEntry& call, const engine::NetValues& arguments) {
  if (arguments.size() != call.arguments.size()) return false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const T type = engine::TypeOf(arguments[i]);
    if (type != T::Empty && type != call.arguments[i]) return false;  // a sender may leave a position empty
  }
  return true;
}

}  // namespace

const std::vector<RemoteCallEntry>& RemoteCalls::All() {
  using R = RemoteCalls;
  // A call declared in the header must also be listed here, or Named and Match will not find it.
  static const std::vector<RemoteCallEntry> vocabulary = {
      Entry(R::SetAvatar),
      Entry(R::SetUpgradeSettings),
      Entry(R::SetReceived),
      Entry(R::Loaded),
      Entry(R::StartGame),
      Entry(R::AddWinCount),
      Entry(R::SetSuddenDeath),
      Entry(R::UpdateDamageAmountNetwork),
      Entry(R::TakeDamageNetwork),
      Entry(R::SetHealthNetwork),
      Entry(R::SetShieldNetwork),
      Entry(R::MoveToTheLeft),
      Entry(R::MoveToTheRight),
      Entry(R::UseLimits),
      Entry(R::FlipTransforms),
      Entry(R::PunchNetwork),
      Entry(R::DropGunOnPunch),
      Entry(R::CallEmoteRPC),
      Entry(R::CollisionControlNetwork),
      Entry(R::GetGun),
      Entry(R::Fire),
      Entry(R::Bullet),
      Entry(R::SetBulletPropsNet),
      Entry(R::SetFlippedGunHands),
      Entry(R::SetNormalGunHands),
      Entry(R::SetMelee),
      Entry(R::StopMelee),
      Entry(R::HarleyHit),
      Entry(R::JackShoot),
      Entry(R::Teleport),
      Entry(R::NonBulletForceNetwork),
      Entry(R::SelectGun),
      Entry(R::SetGunActiveNetwork),
      Entry(R::SpawnObject),
      Entry(R::SetBombNetwork),
      Entry(R::TurretFire),
      Entry(R::ShootMethod),
      Entry(R::ShowDeathAndExplode),
      Entry(R::StartMove),
      Entry(R::ChangePos),
      Entry(R::SetRandomWP),
      Entry(R::SetRandomReverse),
  };
  return vocabulary;
}

// The pointers stay valid because the table is static and never changes after it is built.
std::vector<const RemoteCallEntry*> RemoteCalls::Named(std::string_view name) {
  std::vector<const RemoteCallEntry*> found;
  for (const RemoteCallEntry& call : All())
    if (call.name == name) found.push_back(&call);
  return found;
}

// The first fit in table order wins. "Fire" with a vector and an integer gives the gun's entry;
// without arguments it gives TurretFire.
const RemoteCallEntry* RemoteCalls::Match(std::string_view name, const engine::NetValues& arguments) {
  for (const RemoteCallEntry* call : Named(name))
    if (Fits(*call, arguments)) return call;
  return nullptr;
}

// The set merges the shared "Fire", so 42 entries give 41 names.
int RemoteCalls::NameCount() {
  std::set<std::string_view> names;
  for (const RemoteCallEntry& call : All()) names.insert(call.name);
  return static_cast<int>(names.size());
}

// Returns false so that Send can pass the result straight on.
bool RemoteCalls::NoView(const char* name) {
  engine::Log::Warning(std::string("Remote call ") + name + " has no networked view to go through; not sent");
  return false;
}

bool RemoteCalls::ReadRematch(const engine::EventData& event, int arenas, int& actor, int& arena) {
  if (event.code != RematchEvent || event.content.size() != 2) return false;
  // std::get throws on another type, so both are tested first; an empty position is refused here,
  // unlike in Fits.
  if (engine::TypeOf(event.content[0]) != T::Int || engine::TypeOf(event.content[1]) != T::Int) return false;
  const int index = std::get<std::int32_t>(event.content[1]);
  // With 3 arenas, -1 to 2 pass. The outputs are written only after this last check, so a refused
  // event leaves them untouched.
  if (index < -1 || index >= arenas) return false;
  actor = std::get<std::int32_t>(event.content[0]);
  arena = index;
  return true;
}

}  // namespace Brawler

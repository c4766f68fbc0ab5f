#pragma once
// The wire vocabulary of an online match in one place: every remote call by name, with its target,
// its argument types in order and who decides it, and the one room event (the rematch, code 0).
// Handlers are registered explicitly on their networked views under these names; nothing else is
// reachable from the network. Senders go through Send, which refuses a call that is not in the
// vocabulary or does not have its argument types, so both ends always speak the same language.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/NetworkCallbackTarget.h"
#include "platform/net/proto/NetProtocol.h"
#include "platform/net/ViewRegistry.h"
#include "platform/net/proto/NetValue.h"

namespace engine {
class NetworkView;
}

namespace Brawler::Matches {

/// Who may send a call; the handler checks the sender the room service stamped on it.
enum class Decider {
  Master,      // the room's master client
  Owner,       // the owner of the view's object (the master for views without one)
  EachDevice,  // every device reports its own (lobby data, its fighter loaded, its round result)
  NotSent,     // never sent: the handler is called directly
};

struct RemoteCall {
  std::string_view name;
  engine::RpcTarget target;
  std::vector<engine::NetValueType> arguments;
  Decider decider;
};

class RemoteCalls {
 public:
  // The names the match itself sends and handles.
  static constexpr const char* SetAvatar = "SetAvatar";
  static constexpr const char* SetUpgradeSettings = "SetUpgradeSettings";
  static constexpr const char* SetReceived = "SetReceived";
  static constexpr const char* Loaded = "Loaded";
  static constexpr const char* StartGame = "StartGame";
  static constexpr const char* AddWinCount = "AddWinCount";
  static constexpr const char* SetSuddenDeath = "SetSuddenDeath";
  static constexpr const char* UpdateDamageAmountNetwork = "UpdateDamageAmountNetwork";
  static constexpr const char* TakeDamageNetwork = "TakeDamageNetwork";
  static constexpr const char* DropGunOnPunch = "DropGunOnPunch";

  /// The room event by which each player asks for a rematch: [actor number, next arena index or -1].
  static constexpr std::uint8_t RematchEvent = 0;

  /// Every call of the vocabulary (41 names; "Fire" has two entries with different arguments).
  static const std::vector<RemoteCall>& All();
  /// The entries with this name (none when the name is not in the vocabulary).
  static std::vector<const RemoteCall*> Named(std::string_view name);
  /// The entry whose name and argument types fit these arguments, or null.
  static const RemoteCall* Match(std::string_view name, const engine::NetValues& arguments);
  /// The number of distinct names.
  static int NameCount();

  /// Sends a call of the vocabulary through a view with the vocabulary's target. Refused (false,
  /// with a log line) when the call is unknown, its arguments do not fit, or the view is not in a room.
  static bool Send(engine::NetworkView* view, std::string_view name, engine::NetValues arguments);
  template <class... A>
  static bool Send(engine::NetworkView* view, std::string_view name, A&&... arguments) {
    return Send(view, name, engine::NetValues{engine::ToNetValue(std::forward<A>(arguments))...});
  }

  /// The content of a rematch event, checked: two integers, an arena index from -1 to `arenas` - 1.
  static bool ReadRematch(const engine::EventData& event, int arenas, int& actor, int& arena);
};

}  // namespace Brawler::Matches

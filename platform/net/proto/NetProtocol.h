#pragma once
// Constants and enumerations of the room service's wire protocol, shared by the
// server and the client layer. Every limit here is enforced by MessageCodec on decode.

#include <cstddef>
#include <cstdint>

namespace engine {

namespace NetProtocol {

// Bumped whenever a message's layout changes; peers of another version are refused.
inline constexpr std::int32_t Version = 1;

inline constexpr std::uint16_t DefaultPort = 47700;
inline constexpr std::size_t ChannelCount = 2;
inline constexpr std::uint8_t ReliableChannel = 0;  // ordered and reliable: everything but streams
inline constexpr std::uint8_t StreamChannel = 1;    // unreliable and sequenced: streamed views

// Sizes and counts.
inline constexpr std::size_t MaxMessageBytes = 16 * 1024;
inline constexpr std::size_t MaxStreamMessageBytes = 4 * 1024;
inline constexpr std::size_t MaxNameBytes = 128;       // method, template and scene names, game versions
inline constexpr std::size_t MaxTextBytes = 8 * 1024;  // a string argument
inline constexpr std::size_t MaxValues = 32;           // arguments of a call, content of an event
inline constexpr std::size_t MaxStreamValues = 128;    // values of one streamed view
inline constexpr std::size_t MaxStreamViews = 64;      // views in one stream message
inline constexpr std::size_t MaxObjectViews = 32;      // views of one networked object
inline constexpr std::size_t MaxRoomActors = 64;       // a room's member list
inline constexpr std::size_t MaxNesting = 5;           // deepest array nesting of any message
// The longest array of any message (a streamed view's values); longer ones are refused
// before anything is built from them.
inline constexpr std::size_t MaxArrayElements = MaxStreamValues;
static_assert(MaxArrayElements >= MaxValues && MaxArrayElements >= MaxStreamViews &&
              MaxArrayElements >= MaxObjectViews && MaxArrayElements >= MaxRoomActors);
inline constexpr std::uint8_t MaxPlayersPerRoom = 16;

// Actors and views. Actor a allocates the view ids of its block [a * ViewIdsPerActor + 1,
// a * ViewIdsPerActor + ViewIdsPerActor - 1]; block 0 holds the views placed in scenes.
inline constexpr std::int32_t ViewIdsPerActor = 1000;
inline constexpr std::int32_t MaxActorNumber = 2'000'000;
inline constexpr std::int32_t MaxViewId = (MaxActorNumber + 1) * ViewIdsPerActor - 1;

// Whether a view id lies in the block that `actor` allocates from.
inline constexpr bool IsInViewBlock(std::int32_t actor, std::int32_t viewId) {
  const std::int64_t first = static_cast<std::int64_t>(actor) * ViewIdsPerActor + 1;
  return viewId >= first && viewId < first + ViewIdsPerActor - 1;
}

// Time-outs the client may ask the server to apply to its connection (milliseconds).
inline constexpr std::uint32_t MinTimeoutMs = 500;
inline constexpr std::uint32_t MaxTimeoutMs = 120'000;

}  // namespace NetProtocol

enum class MessageKind : std::uint8_t {
  // client to server
  Hello = 1,
  JoinLobby = 2,
  JoinRandomRoom = 3,
  CreateRoom = 4,
  LeaveRoom = 5,
  SetRoomFlags = 6,
  Rpc = 7,
  RaiseEvent = 8,
  Instantiate = 9,
  Destroy = 10,
  LoadLevel = 11,
  Stream = 12,
  SetTimeout = 13,
  // server to client
  Welcome = 64,
  JoinedLobby = 65,
  OperationFailed = 66,
  JoinedRoom = 67,
  PlayerEntered = 68,
  PlayerLeft = 69,
  LeftRoom = 70,
  AppStats = 71,
  // server to client: a member's message relayed with the sender's actor number
  RelayRoomFlags = 96,
  RelayRpc = 97,
  RelayEvent = 98,
  RelayInstantiate = 99,
  RelayDestroy = 100,
  RelayLoadLevel = 101,
  RelayStream = 102,
};

enum class RpcTarget : std::uint8_t {
  All = 0,           // runs at once on the sender, the server forwards it to the others
  AllBuffered = 1,   // as All, and the room keeps it for later joiners
  AllViaServer = 2,  // the server sends it to every member, the sender included
  Others = 3,        // every member but the sender
  MasterClient = 4,  // the master client only (at once when the sender is the master)
};
inline constexpr std::uint8_t MaxRpcTarget = 4;

// Error codes of OperationFailed.
enum class OperationError : std::uint8_t {
  NoMatchFound = 1,   // join random: no open, visible room with a free place
  AlreadyInRoom = 2,  // one room per connection
  NotInRoom = 3,
  NotAllowed = 4,  // e.g. a room object or a level load from a non-master
  Invalid = 5,     // e.g. view ids outside the sender's block or already taken
  CacheFull = 6,
  ServerFull = 7,
};
inline constexpr std::uint8_t MaxOperationError = 7;

// The data value of an ENet disconnect sent by the server.
enum class DisconnectReason : std::uint32_t {
  None = 0,
  ProtocolMismatch = 1,
  BadMessages = 2,
  ServerShutdown = 3,
  ServerFull = 4,
  HelloExpected = 5,
  MessageTooLarge = 6,     // a message over MaxMessageBytes
  TooManyConnections = 7,  // the sender's address already holds its share of connections
  TooSlow = 8,             // the peer did not take what it was sent fast enough
  MessageIncomplete = 9,   // a fragmented message was left unfinished for too long
  IdleWhileFull = 10,      // the server ran short of slots and the connection did nothing
};

}  // namespace engine

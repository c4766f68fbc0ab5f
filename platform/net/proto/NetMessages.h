/*
 * Defines every message as a plain struct whose Fields template hands each member, with its
 * limits, to a visitor. Encoder and decoder are such visitors, so one list fixes wire order and
 * bounds for both, and changing its order or types changes the protocol. NetMessage gathers the
 * structs in a variant, and each one's Kind constant is the number sent ahead of its fields.
 * Relayed wraps a client message body for the way back out, putting the sender in front.
 */
#pragma once
// The messages of the room service. Each describes its fields once (Fields), in wire
// order, with the bounds the decoder enforces; the encoder writes the same list.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/proto/NetProtocol.h"
#include "platform/net/proto/NetValue.h"

namespace engine {

// ---- client to server -------------------------------------------------------------

struct HelloMsg {
  static constexpr MessageKind Kind = MessageKind::Hello;
  bool operator==(const HelloMsg&) const = default;
  std::string gameVersion;
  std::uint32_t timeoutMs = 10'000;  // how long the server keeps a silent connection
  template <class V>
  void Fields(V& v) {
    v.Name("gameVersion", gameVersion, false);
    // The accepted range is 500 to 120'000 ms; the default of 10'000 lies inside it, so a message
    // that leaves the field alone still encodes.
    v.UInt("timeoutMs", timeoutMs, NetProtocol::MinTimeoutMs, NetProtocol::MaxTimeoutMs);
  }
};

// With no fields, the message is just the version and the kind on the wire: [1, 2].
struct JoinLobbyMsg {
  static constexpr MessageKind Kind = MessageKind::JoinLobby;
  bool operator==(const JoinLobbyMsg&) const = default;
  template <class V>
  void Fields(V&) {}
};

struct JoinRandomRoomMsg {
  static constexpr MessageKind Kind = MessageKind::JoinRandomRoom;
  bool operator==(const JoinRandomRoomMsg&) const = default;
  template <class V>
  void Fields(V&) {}
};

struct CreateRoomMsg {
  static constexpr MessageKind Kind = MessageKind::CreateRoom;
  bool operator==(const CreateRoomMsg&) const = default;
  std::uint8_t maxPlayers = 2;
  bool isOpen = true;
  bool isVisible = true;
  template <class V>
  void Fields(V& v) {
    // A room for nobody is out of bounds, and 16 is the most a client may ask for.
    v.Byte("maxPlayers", maxPlayers, 1, NetProtocol::MaxPlayersPerRoom);
    v.Bool("isOpen", isOpen);
    v.Bool("isVisible", isVisible);
  }
};

struct LeaveRoomMsg {
  static constexpr MessageKind Kind = MessageKind::LeaveRoom;
  bool operator==(const LeaveRoomMsg&) const = default;
  template <class V>
  void Fields(V&) {}
};

struct SetRoomFlagsMsg {
  static constexpr MessageKind Kind = MessageKind::SetRoomFlags;
  bool operator==(const SetRoomFlagsMsg&) const = default;
  std::optional<bool> isOpen;     // empty: unchanged
  std::optional<bool> isVisible;  // empty: unchanged
  template <class V>
  void Fields(V& v) {
    // Each flag has three states on the wire. With isOpen false and isVisible empty, the room
    // closes and its visibility stays as it was.
    v.OptionalBool("isOpen", isOpen);
    v.OptionalBool("isVisible", isVisible);
  }
};

struct RpcMsg {
  static constexpr MessageKind Kind = MessageKind::Rpc;
  bool operator==(const RpcMsg&) const = default;
  std::int32_t viewId = 0;
  std::string method;
  RpcTarget target = RpcTarget::All;
  NetValues args;
  template <class V>
  void Fields(V& v) {
    // The default of 0 is below the minimum, so a call whose view was never set does not encode.
    // Scene views, ids 1 to 999, are valid here.
    v.Int("viewId", viewId, 1, NetProtocol::MaxViewId);
    v.Name("method", method, false);
    // The enum travels as a number checked against MaxRpcTarget, so a new target needs that
    // constant raised too.
    v.Enum("target", target, MaxRpcTarget);
    v.Values("args", args, NetProtocol::MaxValues);
  }
};

struct RaiseEventMsg {
  static constexpr MessageKind Kind = MessageKind::RaiseEvent;
  bool operator==(const RaiseEventMsg&) const = default;
  std::uint8_t code = 0;
  NetValues content;
  bool addToCache = false;
  template <class V>
  void Fields(V& v) {
    // The whole byte range is allowed; no code is reserved at this level.
    v.Byte("code", code, 0, 255);
    v.Values("content", content, NetProtocol::MaxValues);
    v.Bool("addToCache", addToCache);
  }
};

struct InstantiateMsg {
  static constexpr MessageKind Kind = MessageKind::Instantiate;
  bool operator==(const InstantiateMsg&) const = default;
  std::string templateName;
  NetVector2 position;
  float rotation = 0.0f;  // degrees
  bool roomObject = false;
  std::vector<std::int32_t> viewIds;  // the object's views in template order; the first is the object id
  template <class V>
  void Fields(V& v) {
    v.Name("templateName", templateName, false);
    v.Vector("position", position);
    v.Float("rotation", rotation);
    v.Bool("roomObject", roomObject);
    // Takes 1 to 32 ids, each from 1001, the first id of actor 1, up to 2'000'000'999, which still
    // fits an int32. Scene ids are therefore refused. The bounds do not tell whose block an id is
    // in; for actor 7 that is 7001 to 7999, which IsInViewBlock answers.
    v.Ids("viewIds", viewIds, 1, NetProtocol::MaxObjectViews, NetProtocol::ViewIdsPerActor + 1, NetProtocol::MaxViewId);
  }
  // The fallback 0 is below every id the wire accepts, so it cannot be mistaken for a real object.
  std::int32_t ObjectId() const { return viewIds.empty() ? 0 : viewIds.front(); }
};

struct DestroyMsg {
  static constexpr MessageKind Kind = MessageKind::Destroy;
  bool operator==(const DestroyMsg&) const = default;
  std::int32_t objectId = 0;
  template <class V>
  void Fields(V& v) {
    v.Int("objectId", objectId, 1, NetProtocol::MaxViewId);  // scene objects too (master only)
  }
};

struct LoadLevelMsg {
  static constexpr MessageKind Kind = MessageKind::LoadLevel;
  bool operator==(const LoadLevelMsg&) const = default;
  std::string sceneName;
  template <class V>
  void Fields(V& v) {
    v.Name("sceneName", sceneName, false);
  }
};

// Travels as [viewId, [values...]]. Message, entry list, entry and value list are four nested
// arrays, which leaves one of the five levels of MaxNesting for an array inside a value.
struct StreamEntry {
  std::int32_t viewId = 0;
  NetValues values;
  bool operator==(const StreamEntry&) const = default;
};

struct StreamMsg {
  static constexpr MessageKind Kind = MessageKind::Stream;
  bool operator==(const StreamMsg&) const = default;
  std::vector<StreamEntry> entries;
  template <class V>
  void Fields(V& v) {
    // No bounds are passed here, unlike the other fields: the limits are MaxStreamViews entries
    // with MaxStreamValues values each, and the message as a whole has the smaller stream size
    // cap.
    v.Streams("entries", entries);
  }
};

struct SetTimeoutMsg {
  static constexpr MessageKind Kind = MessageKind::SetTimeout;
  bool operator==(const SetTimeoutMsg&) const = default;
  std::uint32_t timeoutMs = 10'000;
  template <class V>
  void Fields(V& v) {
    v.UInt("timeoutMs", timeoutMs, NetProtocol::MinTimeoutMs, NetProtocol::MaxTimeoutMs);
  }
};

// ---- server to client -------------------------------------------------------------

struct WelcomeMsg {
  static constexpr MessageKind Kind = MessageKind::Welcome;
  bool operator==(const WelcomeMsg&) const = default;
  template <class V>
  void Fields(V&) {}
};

struct JoinedLobbyMsg {
  static constexpr MessageKind Kind = MessageKind::JoinedLobby;
  bool operator==(const JoinedLobbyMsg&) const = default;
  template <class V>
  void Fields(V&) {}
};

struct OperationFailedMsg {
  static constexpr MessageKind Kind = MessageKind::OperationFailed;
  bool operator==(const OperationFailedMsg&) const = default;
  std::uint8_t operation = 0;  // the MessageKind of the refused request
  OperationError error = OperationError::Invalid;
  std::string message;
  std::int32_t subject = 0;  // the object id of a refused creation, else 0
  template <class V>
  void Fields(V& v) {
    // The range 1 to 63 is where client kinds live, matching IsClientKind; a server kind cannot be
    // named as the refused request.
    v.Byte("operation", operation, 1, 63);
    v.Enum("error", error, MaxOperationError);
    // Held to 128 bytes, not the 8 KiB of a string argument. A longer explanation makes Encode
    // return nothing, so the refusal would not be sent.
    v.Text("message", message, NetProtocol::MaxNameBytes);
    v.Int("subject", subject, 0, NetProtocol::MaxViewId);
  }
};

// The zero defaults of roomId, actorNumber and masterActor and the empty member list all lie
// outside their bounds, so a partly filled message fails to encode instead of reaching the joiner.
struct JoinedRoomMsg {
  static constexpr MessageKind Kind = MessageKind::JoinedRoom;
  bool operator==(const JoinedRoomMsg&) const = default;
  std::uint32_t roomId = 0;
  std::int32_t actorNumber = 0;
  std::int32_t masterActor = 0;
  std::uint8_t maxPlayers = 2;
  bool isOpen = true;
  bool isVisible = true;
  std::vector<std::int32_t> actors;  // every member, the joiner included, ascending
  std::string levelName;             // the master's last level load, empty when none
  template <class V>
  void Fields(V& v) {
    v.UInt("roomId", roomId, 1, UINT32_MAX);
    v.Int("actorNumber", actorNumber, 1, NetProtocol::MaxActorNumber);
    v.Int("masterActor", masterActor, 1, NetProtocol::MaxActorNumber);
    v.Byte("maxPlayers", maxPlayers, 1, NetProtocol::MaxPlayersPerRoom);
    v.Bool("isOpen", isOpen);
    v.Bool("isVisible", isVisible);
    v.Ids("actors", actors, 1, NetProtocol::MaxRoomActors, 1, NetProtocol::MaxActorNumber);
    // The one name that passes true: an empty level name is a valid answer here, while the other
    // names in this list of messages pass false.
    v.Name("levelName", levelName, true);
  }
};

struct PlayerEnteredMsg {
  static constexpr MessageKind Kind = MessageKind::PlayerEntered;
  bool operator==(const PlayerEnteredMsg&) const = default;
  std::int32_t actorNumber = 0;
  template <class V>
  void Fields(V& v) {
    v.Int("actorNumber", actorNumber, 1, NetProtocol::MaxActorNumber);
  }
};

struct PlayerLeftMsg {
  static constexpr MessageKind Kind = MessageKind::PlayerLeft;
  bool operator==(const PlayerLeftMsg&) const = default;
  std::int32_t actorNumber = 0;
  std::int32_t masterActor = 0;  // the master after the departure
  template <class V>
  void Fields(V& v) {
    v.Int("actorNumber", actorNumber, 1, NetProtocol::MaxActorNumber);
    // At least 1, so a departure is announced with a master in place. When an ordinary member
    // leaves, this repeats the current master.
    v.Int("masterActor", masterActor, 1, NetProtocol::MaxActorNumber);
  }
};

// The room's flags after a member changed them.
struct RoomFlags {
  // There is no Kind, because this travels only as the body of RoomFlagsRelay. It holds both
  // resulting values, where SetRoomFlagsMsg holds only the requested changes, so a receiver need
  // not know the earlier state.
  bool operator==(const RoomFlags&) const = default;
  bool isOpen = true;
  bool isVisible = true;
  template <class V>
  void Fields(V& v) {
    v.Bool("isOpen", isOpen);
    v.Bool("isVisible", isVisible);
  }
};

struct LeftRoomMsg {
  static constexpr MessageKind Kind = MessageKind::LeftRoom;
  bool operator==(const LeftRoomMsg&) const = default;
  template <class V>
  void Fields(V&) {}
};

struct AppStatsMsg {
  static constexpr MessageKind Kind = MessageKind::AppStats;
  bool operator==(const AppStatsMsg&) const = default;
  std::uint32_t playersInRooms = 0;
  std::uint32_t playersNotInRooms = 0;
  std::uint32_t rooms = 0;
  template <class V>
  void Fields(V& v) {
    v.UInt("playersInRooms", playersInRooms, 0, UINT32_MAX);
    v.UInt("playersNotInRooms", playersNotInRooms, 0, UINT32_MAX);
    v.UInt("rooms", rooms, 0, UINT32_MAX);
  }
};

// A member's message as the server passes it on: stamped with the sender's actor number,
// which is the only sender a receiver may believe.
template <class Body, MessageKind RelayKind>
struct Relayed {
  // Taken from the template argument, not from Body::Kind, so a call and its relay differ on the
  // wire: 7 from the client, 97 from the server.
  static constexpr MessageKind Kind = RelayKind;
  bool operator==(const Relayed&) const = default;
  std::int32_t sender = 0;
  Body body;
  template <class V>
  void Fields(V& v) {
    // The sender goes first and the body's fields follow in the same array, not in a nested one.
    // An Rpc [1, 7, viewId, method, target, args] becomes [1, 97, sender, viewId, method, target,
    // args]. StampRelay depends on this layout to reuse the field bytes as they are.
    v.Int("sender", sender, 1, NetProtocol::MaxActorNumber);
    body.Fields(v);
  }
};

using RoomFlagsRelay = Relayed<RoomFlags, MessageKind::RelayRoomFlags>;
using RpcRelay = Relayed<RpcMsg, MessageKind::RelayRpc>;
using EventRelay = Relayed<RaiseEventMsg, MessageKind::RelayEvent>;
using InstantiateRelay = Relayed<InstantiateMsg, MessageKind::RelayInstantiate>;
using DestroyRelay = Relayed<DestroyMsg, MessageKind::RelayDestroy>;
using LoadLevelRelay = Relayed<LoadLevelMsg, MessageKind::RelayLoadLevel>;
using StreamRelay = Relayed<StreamMsg, MessageKind::RelayStream>;

using NetMessage = std::variant<HelloMsg, JoinLobbyMsg, JoinRandomRoomMsg, CreateRoomMsg, LeaveRoomMsg, SetRoomFlagsMsg,
                                RpcMsg, RaiseEventMsg, InstantiateMsg, DestroyMsg, LoadLevelMsg, StreamMsg,
                                SetTimeoutMsg, WelcomeMsg, JoinedLobbyMsg, OperationFailedMsg, JoinedRoomMsg,
                                PlayerEnteredMsg, PlayerLeftMsg, LeftRoomMsg, AppStatsMsg, RoomFlagsRelay, RpcRelay,
                                EventRelay, InstantiateRelay, DestroyRelay, LoadLevelRelay, StreamRelay>;

MessageKind KindOf(const NetMessage& message);
const char* MessageKindName(MessageKind kind);
// Splits the number space at 64: requests are 1 to 13, server messages start at 64 and relays at
// 96. It tells direction only, not whether the kind exists; an unassigned 40 also gives true.
inline bool IsClientKind(MessageKind kind) { return static_cast<std::uint8_t>(kind) < 64; }
// Covers the client's message and its relay, so both directions can be given the same treatment.
inline bool IsStreamKind(MessageKind kind) { return kind == MessageKind::Stream || kind == MessageKind::RelayStream; }

}  // namespace engine

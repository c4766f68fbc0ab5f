/*
 * These tests drive a Room directly through Join, Handle and Leave, with no socket involved.
 * Whatever the room sends lands in a RecordingOutbox, which decodes the bytes and files the
 * messages by client id, so a test reads back exactly what a given client got. Clients carry ids
 * such as 10, 20 and 30, while the room numbers its actors 1, 2, 3 in order of joining; messages
 * show actor numbers, and the outbox is keyed by client id. Recordings pile up until cleared, so a
 * test clears the outbox just before the step whose output it checks.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "server/Room.h"

namespace Brawler::Server {
namespace {

using namespace engine;

// Collects what the room sends, decoded as a client would.
class RecordingOutbox : public RoomOutbox {
 public:
  void Send(std::span<const ClientId> to, const SharedBytes& bytes) override { Record(to, *bytes, false); }
  // Streams are filed beside the other messages but flagged, so a test can tell which of the two
  // send paths the room chose.
  void SendStream(std::span<const ClientId> to, std::span<const std::uint8_t> bytes) override {
    Record(to, bytes, true);
  }
  // The cache is filed as ordinary messages, one by one, so a joiner's list shows the replay in
  // sequence with whatever was sent before it.
  void Replay(ClientId to, std::vector<SharedBytes> cache) override {
    for (const SharedBytes& bytes : cache) Record(std::span(&to, 1), *bytes, false);
  }
  void Record(std::span<const ClientId> to, std::span<const std::uint8_t> bytes, bool stream) {
    const DecodeResult decoded = MessageCodec::Decode(bytes.data(), bytes.size(), NetDirection::FromServer);
    // A failed ASSERT leaves only this function: the test is marked failed and runs on, and the
    // undecodable message is not filed.
    ASSERT_TRUE(decoded.Ok()) << decoded.detail;
    // A key appears in the map only for a client that was sent something, which lets a test take
    // the set of keys as the set of clients reached.
    for (ClientId id : to) received[id].push_back({*decoded.message, stream});
  }
  struct Item {
    NetMessage message;
    bool stream;
  };
  std::vector<MessageKind> Kinds(ClientId id) const {
    std::vector<MessageKind> kinds;
    // Looks the client up with find, so asking about a client that got nothing gives an empty list
    // and adds no key.
    if (auto found = received.find(id); found != received.end()) {
      for (const Item& item : found->second) kinds.push_back(KindOf(item.message));
    }
    return kinds;
  }
  template <class M>
  std::vector<M> All(ClientId id) const {
    std::vector<M> out;
    if (auto found = received.find(id); found != received.end()) {
      for (const Item& item : found->second) {
        // get_if gives null for any other message kind, so the result keeps just the messages of
        // type M, in order of arrival.
        if (const M* m = std::get_if<M>(&item.message)) out.push_back(*m);
      }
    }
    return out;
  }
  void Clear() { received.clear(); }
  // Ordered by client id, so walking it yields ids in ascending order; expected lists compared
  // with such a walk must be written the same way.
  std::map<ClientId, std::vector<Item>> received;
};

class SilentLog : public ServerLog {
 public:
  void Info(const std::string&) override {}
  void Error(const std::string&) override {}
};

class RoomTest : public ::testing::Test {
 protected:
  // The room is built straight into the caller's variable. It is a local of the test body, so it
  // is destroyed before the fixture's outbox and log that it was given.
  Room MakeRoom(std::uint8_t maxPlayers = 4) {
    return Room(1, "v1", CreateRoomMsg{maxPlayers, true, true}, outbox, log);
  }
  RecordingOutbox outbox;
  SilentLog log;
};

RpcMsg Call(std::int32_t viewId, const char* method, RpcTarget target, NetValues args = {}) {
  return RpcMsg{viewId, method, target, std::move(args)};
}

// Follows the master through departures: actor 2 leaving changes nothing, and when actor 1 leaves,
// actors 3 and 4 remain and 3 takes over.
TEST_F(RoomTest, ActorsCountFromOneAreNeverReusedAndTheLowestBecomesMaster) {
  Room room = MakeRoom();
  EXPECT_EQ(room.Join(10), 1);
  EXPECT_EQ(room.Join(20), 2);
  EXPECT_EQ(room.Join(30), 3);
  EXPECT_EQ(room.MasterActor(), 1);
  room.Leave(20, false);
  EXPECT_EQ(room.MasterActor(), 1);
  EXPECT_EQ(room.Join(40), 4);  // 2 is not given out again
  outbox.Clear();
  // With true as the second argument the leaver itself is sent LeftRoom, and nothing else.
  room.Leave(10, true);
  EXPECT_EQ(room.MasterActor(), 3);
  EXPECT_EQ(outbox.Kinds(10), std::vector<MessageKind>{MessageKind::LeftRoom});
  const auto left = outbox.All<PlayerLeftMsg>(30);
  ASSERT_EQ(left.size(), 1u);
  // One message carries both facts, that actor 1 left and that actor 3 is now master, and each
  // remaining member gets the same one.
  EXPECT_EQ(left[0], (PlayerLeftMsg{1, 3}));
  EXPECT_EQ(outbox.All<PlayerLeftMsg>(40), left);
}

// Six messages are accepted but only four are kept: the two AllBuffered calls, the instantiation
// and the event whose last field is true. The plain All call and the event with false reach
// present members only, so client 30 must not see them.
TEST_F(RoomTest, JoinerGetsJoinedRoomThenTheCacheInOriginalOrder) {
  Room room = MakeRoom();
  room.Join(10);
  room.Join(20);
  ASSERT_TRUE(
      room.Handle(10, Call(5, "SetAvatar", RpcTarget::AllBuffered, {std::int32_t{1}, std::string("Man")})).accepted);
  ASSERT_TRUE(room.Handle(20, InstantiateMsg{"Man", {1, 2}, 0, false, {2001, 2002}}).accepted);
  ASSERT_TRUE(room.Handle(10, RaiseEventMsg{0, {std::int32_t{1}, std::int32_t{-1}}, true}).accepted);
  ASSERT_TRUE(room.Handle(20, Call(2001, "Loaded", RpcTarget::AllBuffered)).accepted);
  ASSERT_TRUE(room.Handle(10, Call(5, "NotKept", RpcTarget::All)).accepted);
  ASSERT_TRUE(room.Handle(10, RaiseEventMsg{1, {}, false}).accepted);
  // Clients 10 and 20 have been receiving relays all along; without this, the check that client 10
  // gets a lone PlayerEntered would fail.
  outbox.Clear();

  room.Join(30);
  EXPECT_EQ(outbox.Kinds(30),
            (std::vector<MessageKind>{MessageKind::JoinedRoom, MessageKind::RelayRpc, MessageKind::RelayInstantiate,
                                      MessageKind::RelayEvent, MessageKind::RelayRpc}));
  const auto joined = outbox.All<JoinedRoomMsg>(30);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].actorNumber, 3);
  EXPECT_EQ(joined[0].masterActor, 1);
  // The joiner's own number is in the actor list it receives.
  EXPECT_EQ(joined[0].actors, (std::vector<std::int32_t>{1, 2, 3}));
  const auto calls = outbox.All<RpcRelay>(30);
  EXPECT_EQ(calls[0].sender, 1);
  EXPECT_EQ(calls[0].body.method, "SetAvatar");
  EXPECT_EQ(calls[1].sender, 2);
  EXPECT_EQ(outbox.Kinds(10), std::vector<MessageKind>{MessageKind::PlayerEntered});

  // When actor 2 leaves, its object, its calls and the calls on its object leave the cache.
  room.Leave(20, false);
  outbox.Clear();
  room.Join(40);
  // Of the four kept entries two remain, actor 1's SetAvatar call and its event. The relative
  // order of the survivors is unchanged.
  EXPECT_EQ(outbox.Kinds(40),
            (std::vector<MessageKind>{MessageKind::JoinedRoom, MessageKind::RelayRpc, MessageKind::RelayEvent}));
}

TEST_F(RoomTest, TargetsReachTheRightMembersStampedWithTheRealSender) {
  Room room = MakeRoom();
  room.Join(10);
  room.Join(20);
  room.Join(30);
  struct Case {
    RpcTarget target;
    ClientId sender;
    std::vector<ClientId> reached;
  };
  // All, Others and AllBuffered are relayed to everyone but the sender. AllViaServer also comes
  // back to the sender, and MasterClient goes to client 10 alone, the first to join.
  const std::vector<Case> cases = {
      {RpcTarget::All, 20, {10, 30}},         {RpcTarget::Others, 20, {10, 30}},
      {RpcTarget::AllBuffered, 20, {10, 30}}, {RpcTarget::AllViaServer, 20, {10, 20, 30}},
      {RpcTarget::MasterClient, 30, {10}},
  };
  for (const Case& c : cases) {
    // Each case must start empty, or the calls of earlier cases would break the check for exactly
    // one call per client.
    outbox.Clear();
    // The payload claims actor 1; only the stamp counts.
    ASSERT_TRUE(room.Handle(c.sender, Call(7, "M", c.target, {std::int32_t{1}})).accepted);
    std::vector<ClientId> reached;
    for (const auto& [id, items] : outbox.received) {
      const auto calls = outbox.All<RpcRelay>(id);
      ASSERT_EQ(calls.size(), 1u);
      // Translates the client id into the actor number given at joining: 10 is 1, 20 is 2 and 30
      // is 3.
      EXPECT_EQ(calls[0].sender, c.sender == 10 ? 1 : c.sender == 20 ? 2 : 3);
      reached.push_back(id);
    }
    EXPECT_EQ(reached, c.reached) << static_cast<int>(c.target);
  }
}

TEST_F(RoomTest, RightsOfMastersOwnersAndOthers) {
  Room room = MakeRoom();
  room.Join(10);  // actor 1, master
  room.Join(20);  // actor 2
  ASSERT_TRUE(room.Handle(20, InstantiateMsg{"Man", {}, 0, false, {2001}}).accepted);
  ASSERT_TRUE(room.Handle(10, InstantiateMsg{"Bullet", {}, 0, true, {1001}}).accepted);
  struct Case {
    const char* name;
    ClientId sender;
    NetMessage message;
    bool accepted;
    OperationError error;
  };
  // The cases share one room and run in order. The refusals come first and must leave objects 2001
  // and 1001 alive, because later rows destroy them; closing the room comes last. Ids in the two
  // thousands belong to actor 2 and those in the one thousands to actor 1, while 12 stands for a
  // scene object that no actor created.
  const std::vector<Case> cases = {
      {"room object from a non-master", 20, InstantiateMsg{"Bullet", {}, 0, true, {2002}}, false,
       OperationError::NotAllowed},
      {"view ids in another actor's block", 20, InstantiateMsg{"Man", {}, 0, false, {1005}}, false,
       OperationError::Invalid},
      {"view id taken", 20, InstantiateMsg{"Man", {}, 0, false, {2001}}, false, OperationError::Invalid},
      {"level load from a non-master", 20, LoadLevelMsg{"Arena"}, false, OperationError::NotAllowed},
      {"destroy of the master's room object", 20, DestroyMsg{1001}, false, OperationError::NotAllowed},
      {"destroy of a scene object by a non-master", 20, DestroyMsg{12}, false, OperationError::NotAllowed},
      {"destroy of an unknown object", 20, DestroyMsg{2500}, false, OperationError::Invalid},
      {"join random is no room message", 20, JoinRandomRoomMsg{}, false, OperationError::Invalid},
      {"a stranger's call", 99, Call(5, "M", RpcTarget::All), false, OperationError::NotInRoom},
      {"owner destroys its object", 20, DestroyMsg{2001}, true, OperationError::Invalid},
      {"master destroys its room object", 10, DestroyMsg{1001}, true, OperationError::Invalid},
      {"master destroys a scene object", 10, DestroyMsg{12}, true, OperationError::Invalid},
      {"member closes the room", 20, SetRoomFlagsMsg{false, false}, true, OperationError::Invalid},
  };
  for (const Case& c : cases) {
    const RoomVerdict verdict = room.Handle(c.sender, c.message);
    EXPECT_EQ(verdict.accepted, c.accepted) << c.name;
    // Accepted rows carry an error only to fill the field, so it is compared for refusals alone.
    if (!c.accepted) {
      EXPECT_EQ(verdict.error, c.error) << c.name;
    }
  }
  EXPECT_FALSE(room.IsOpen());
  EXPECT_FALSE(room.IsListed());
  // A refused creation names its object, so the sender can take back its own copy.
  EXPECT_EQ(room.Handle(20, InstantiateMsg{"Bomb", {}, 0, true, {2003}}).subject, 2003);
}

TEST_F(RoomTest, MasterDestroysAnotherActorsObject) {
  Room room = MakeRoom();
  room.Join(10);
  room.Join(20);
  ASSERT_TRUE(room.Handle(20, InstantiateMsg{"Man", {}, 0, false, {2001}}).accepted);
  outbox.Clear();
  ASSERT_TRUE(room.Handle(10, DestroyMsg{2001}).accepted);
  EXPECT_EQ(outbox.Kinds(20), std::vector<MessageKind>{MessageKind::RelayDestroy});
  // Destroying removes the cached instantiation and stores nothing in its place, so a later joiner
  // hears of neither.
  EXPECT_EQ(room.CacheEntries(), 0u);
}

// A stream that names views the sender does not control is still accepted. The room drops those
// entries and relays the rest, so both Handle calls succeed although each holds entries that must
// not pass.
TEST_F(RoomTest, StreamsOnlyCarryViewsTheSenderControls) {
  Room room = MakeRoom();
  room.Join(10);
  room.Join(20);
  ASSERT_TRUE(room.Handle(20, InstantiateMsg{"Man", {}, 0, false, {2001}}).accepted);
  ASSERT_TRUE(room.Handle(10, InstantiateMsg{"Crate", {}, 0, true, {1001}}).accepted);
  outbox.Clear();
  const NetValues state{NetVector2{1, 2}};
  // Actor 2 writes its own view, the master's room object and a scene view: only its own passes.
  ASSERT_TRUE(room.Handle(20, StreamMsg{{{2001, state}, {1001, state}, {3, state}}}).accepted);
  // The master writes its room object and a scene view, and actor 2's view: the first two pass.
  ASSERT_TRUE(room.Handle(10, StreamMsg{{{1001, state}, {3, state}, {2001, state}}}).accepted);
  const auto toMaster = outbox.All<StreamRelay>(10);
  ASSERT_EQ(toMaster.size(), 1u);
  EXPECT_EQ(toMaster[0].sender, 2);
  // Of the three entries sent only 2001 is left, stamped with actor 2.
  EXPECT_EQ(toMaster[0].body.entries, (std::vector<StreamEntry>{{2001, state}}));
  const auto toOther = outbox.All<StreamRelay>(20);
  ASSERT_EQ(toOther.size(), 1u);
  EXPECT_EQ(toOther[0].body.entries, (std::vector<StreamEntry>{{1001, state}, {3, state}}));
  // Confirms that the relay went out through SendStream rather than Send.
  EXPECT_TRUE(outbox.received[20].front().stream);
}

TEST_F(RoomTest, LevelLoadEndsTheOldScenesObjectsAndCallsButKeepsEvents) {
  Room room = MakeRoom();
  room.Join(10);
  ASSERT_TRUE(room.Handle(10, InstantiateMsg{"Man", {}, 0, false, {1001}}).accepted);
  ASSERT_TRUE(room.Handle(10, Call(5, "SetAvatar", RpcTarget::AllBuffered)).accepted);
  ASSERT_TRUE(room.Handle(10, RaiseEventMsg{0, {std::int32_t{1}}, true}).accepted);
  ASSERT_TRUE(room.Handle(10, LoadLevelMsg{"Arena_2"}).accepted);
  // The view id is free again in the new scene.
  ASSERT_TRUE(room.Handle(10, InstantiateMsg{"Man", {}, 0, false, {1001}}).accepted);
  outbox.Clear();
  room.Join(20);
  // The event raised before the load survives it, the SetAvatar call does not, and the one
  // instantiation is that of the new scene.
  EXPECT_EQ(outbox.Kinds(20), (std::vector<MessageKind>{MessageKind::JoinedRoom, MessageKind::RelayEvent,
                                                        MessageKind::RelayInstantiate}));
  EXPECT_EQ(outbox.All<JoinedRoomMsg>(20)[0].levelName, "Arena_2");
}

TEST_F(RoomTest, FullRoomIsNotListedAndTheCacheHasACap) {
  RoomLimits limits;
  limits.maxCacheEntries = 3;
  // Built by hand because MakeRoom takes no limits.
  Room room(1, "v1", CreateRoomMsg{2, true, true}, outbox, log, limits);
  room.Join(10);
  EXPECT_TRUE(room.IsListed());
  // The second player fills a room for two, which takes it off the list without anyone changing
  // its flags.
  room.Join(20);
  EXPECT_FALSE(room.HasSpace());
  EXPECT_FALSE(room.IsListed());
  // Identical calls are not merged: each takes an entry of its own, so three of them reach the
  // cap.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(room.Handle(10, Call(5, "M", RpcTarget::AllBuffered)).accepted);
  const RoomVerdict full = room.Handle(10, Call(5, "M", RpcTarget::AllBuffered));
  EXPECT_FALSE(full.accepted);
  EXPECT_EQ(full.error, OperationError::CacheFull);
  // The refused call left no entry behind.
  EXPECT_EQ(room.CacheEntries(), 3u);
}

TEST_F(RoomTest, CachesBeyondTheirReserveShareOneBudgetThatARemovedRoomGivesBack) {
  RoomLimits limits;
  limits.cacheReserveBytes = 100;
  // The limit is 150 bytes, with nothing used so far.
  CacheBudget budget{150, 0};
  const RpcMsg call = Call(5, "M", RpcTarget::AllBuffered, {std::string(40, 'x')});  // about 60 bytes relayed
  // Held by pointer so that the test can destroy this room while the second lives on.
  auto first = std::make_unique<Room>(1, "v1", CreateRoomMsg{2, true, true}, outbox, log, limits, &budget);
  Room second(2, "v1", CreateRoomMsg{2, true, true}, outbox, log, limits, &budget);
  first->Join(10);
  second.Join(20);
  // The first room fills its reserve and then the whole budget.
  while (first->Handle(10, call).accepted) {
  }
  EXPECT_LE(budget.used, budget.limit);
  // A refusal means that less than one message's worth was left; 70 is a margin a little above the
  // size of one call. At 60 bytes a call, the first room would stop at 240 bytes, having drawn 140
  // of the 150.
  EXPECT_GT(budget.used, budget.limit - 70);
  // Only bytes past the room's own reserve are charged to the budget.
  EXPECT_EQ(budget.used, first->CacheBytes() - limits.cacheReserveBytes);
  // The second room still has its reserve, and beyond it only what the budget had left.
  const std::size_t leftOver = budget.limit - budget.used;
  while (second.Handle(20, call).accepted) {
  }
  // Continuing with 60 bytes a call, 10 are left in the budget. The second room keeps one call,
  // and the next would bring it to 120, needing 20 from the budget, so it stops at 60, within 70
  // of its reserve.
  EXPECT_GE(second.CacheBytes() + 70, limits.cacheReserveBytes);
  EXPECT_LE(second.CacheBytes(), limits.cacheReserveBytes + leftOver);
  EXPECT_LE(budget.used, budget.limit);
  // When the first room goes, its share returns to the budget.
  const std::size_t secondsShare = second.CacheBytes() > 100 ? second.CacheBytes() - 100 : 0;
  first.reset();
  EXPECT_EQ(budget.used, secondsShare);
  // The call that was refused a moment ago now fits, since the budget has the first room's share
  // back.
  EXPECT_TRUE(second.Handle(20, call).accepted);
  EXPECT_GT(second.CacheBytes(), limits.cacheReserveBytes);
  EXPECT_EQ(budget.used, second.CacheBytes() - limits.cacheReserveBytes);
}

// Thousands of tiny entries cost a joiner's replay as many messages: beyond a room's
// reserve of entries, they draw on one count shared by every room, whatever their bytes.
TEST_F(RoomTest, TinyEntriesBeyondTheReserveDrawOnTheSharedEntryBudget) {
  RoomLimits limits;
  limits.cacheReserveEntries = 4;
  // The first pair is the byte limit and bytes used, the second the entry limit and entries used.
  // The byte limit is far above what these calls need, so the six entries run out first.
  CacheBudget budget{1 << 20, 0, 6, 0};
  const RpcMsg tiny = Call(5, "M", RpcTarget::AllBuffered);
  auto first = std::make_unique<Room>(1, "v1", CreateRoomMsg{2, true, true}, outbox, log, limits, &budget);
  Room second(2, "v1", CreateRoomMsg{2, true, true}, outbox, log, limits, &budget);
  first->Join(10);
  second.Join(20);
  while (first->Handle(10, tiny).accepted) {
  }
  // Four entries from the reserve plus all six of the budget.
  EXPECT_EQ(first->CacheEntries(), 10u);
  EXPECT_EQ(budget.entriesUsed, 6u);
  const RoomVerdict full = second.Handle(20, tiny);
  ASSERT_TRUE(full.accepted) << "the second room's own reserve";
  while (second.Handle(20, tiny).accepted) {
  }
  // The budget is exhausted, so the second room gets its reserve of four and no more.
  EXPECT_EQ(second.CacheEntries(), 4u);
  // A level load ends the first room's calls and gives their entries back.
  ASSERT_TRUE(first->Handle(10, LoadLevelMsg{"Arena"}).accepted);
  EXPECT_EQ(budget.entriesUsed, 0u);
  EXPECT_TRUE(second.Handle(20, tiny).accepted);
  // This is the second room's fifth entry, the first one past its reserve.
  EXPECT_EQ(budget.entriesUsed, 1u);
  first.reset();
  // The first room had already returned its entries at the level load, so destroying it must not
  // subtract them a second time.
  EXPECT_EQ(budget.entriesUsed, 1u);
}

TEST_F(RoomTest, ALateDestroyIsRefusedWithoutChargeWhileOtherRefusalsAreCharged) {
  Room room = MakeRoom();
  room.Join(10);
  room.Join(20);
  ASSERT_TRUE(room.Handle(20, InstantiateMsg{"Man", {}, 0, false, {2001}}).accepted);
  ASSERT_TRUE(room.Handle(20, DestroyMsg{2001}).accepted);
  // Both players may destroy one object at once: the second is late, not hostile.
  const RoomVerdict late = room.Handle(10, DestroyMsg{2001});
  // The late destroy is refused, yet it counts neither as a violation nor against the sender's
  // allowance.
  EXPECT_FALSE(late.accepted);
  EXPECT_FALSE(late.violation);
  EXPECT_FALSE(late.charged);
  const RoomVerdict notMaster = room.Handle(20, LoadLevelMsg{"Menu"});
  EXPECT_FALSE(notMaster.accepted);
  // Contrast with the late destroy: a level load from a member who is not master is a violation.
  EXPECT_TRUE(notMaster.violation);
}

}  // namespace
}  // namespace Brawler::Server

/*
 * Pins down what MessageCodec accepts, refuses and produces, with no server or socket involved.
 * One list of valid messages feeds the round-trip, direction and truncation tests, and a list of
 * broken byte strings pairs each with the error code Decode must report. Valid input comes from
 * Encode; input that Encode would refuse is built as JSON and packed, or written byte by byte.
 * Further tests hold the shortcuts StampRelay, ScanStream and StreamRelayOf against Decode, so
 * that the ways of reading a message can't drift apart. Each test builds its own messages and
 * shares no state with the others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/net/proto/MessageCodec.h"

namespace engine {
namespace {

using json = nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// Packs fields without any of the codec's checks, which is how the broken messages get built. The
// JSON number type decides the wire type: 1001 goes out as an integer, 1001.0 as a float.
Bytes Pack(const json& j) { return json::to_msgpack(j); }

// The direction names the side that sent the bytes, not the side reading them. An empty vector may
// hand over a null pointer with size 0, as the empty case and the zero-length prefix do.
DecodeResult DecodeFrom(const Bytes& bytes, NetDirection from) {
  return MessageCodec::Decode(bytes.data(), bytes.size(), from);
}

// Works because a kind belongs to one side only, which the wrong-side test below checks for the
// whole list.
NetDirection SenderOf(const NetMessage& m) {
  return IsClientKind(KindOf(m)) ? NetDirection::FromClient : NetDirection::FromServer;
}

// One of every message, with values at the edges of their bounds.
std::vector<NetMessage> EveryMessage() {
  // One argument each of int, float, bool, text, vector and empty. The text holds a two-byte UTF-8
  // character, so its length in bytes differs from its length in characters. The same call is
  // wrapped in an RpcRelay further down.
  RpcMsg rpc{7,
             "TakeDamageNetwork",
             RpcTarget::AllBuffered,
             {std::int32_t{-5}, 1.5f, true, std::string("h\xC3\xA9llo"), NetVector2{1.25f, -2.0f}, std::monostate{}}};
  // The view ids start at 1001 because an instantiate that names an id of the scene block, such as
  // 5, is refused as a bad field.
  InstantiateMsg inst{"Man", {3.0f, -4.5f}, 90.0f, false, {1001, 1002, 1003}};
  // Two entries of different length and mixed value types, so a reader that loses its place in the
  // first entry fails on the second.
  StreamMsg stream{{{1001, {NetVector2{0.5f, 0.25f}}}, {1002, {1.0f, std::int32_t{3}, false}}}};
  JoinedRoomMsg joined{42, 2, 1, 2, false, true, {1, 2}, "Arena_1"};
  return {
      HelloMsg{"1.0.3", 10'000},
      JoinLobbyMsg{},
      JoinRandomRoomMsg{},
      CreateRoomMsg{2, true, false},
      LeaveRoomMsg{},
      SetRoomFlagsMsg{false, std::nullopt},
      rpc,
      RaiseEventMsg{0, {std::int32_t{1}, std::int32_t{-1}}, true},
      inst,
      DestroyMsg{5},
      LoadLevelMsg{"MultiReset"},
      stream,
      SetTimeoutMsg{30'000},
      WelcomeMsg{},
      JoinedLobbyMsg{},
      OperationFailedMsg{static_cast<std::uint8_t>(MessageKind::Instantiate), OperationError::NotAllowed, "no", 1001},
      joined,
      PlayerEnteredMsg{2},
      PlayerLeftMsg{1, 2},
      LeftRoomMsg{},
      AppStatsMsg{2, 5, 1},
      RoomFlagsRelay{1, {false, false}},
      RpcRelay{2, rpc},
      EventRelay{1, RaiseEventMsg{0, {}, false}},
      InstantiateRelay{1, inst},
      DestroyRelay{2, DestroyMsg{1001}},
      LoadLevelRelay{1, LoadLevelMsg{"Arena_2"}},
      StreamRelay{2, stream},
  };
}

// Encodes each sample, decodes it as coming from its proper side and compares the whole message,
// so a field that is dropped, swapped or retyped on the way shows up.
TEST(MessageCodecTest, EveryMessageSurvivesTheRoundTrip) {
  const std::vector<NetMessage> messages = EveryMessage();
  // A type added to NetMessage fails here until EveryMessage has a sample of it. Only the counts
  // are compared, so keep one sample per type.
  ASSERT_EQ(messages.size(), std::variant_size_v<NetMessage>);
  for (const NetMessage& message : messages) {
    SCOPED_TRACE(MessageKindName(KindOf(message)));
    std::string error;
    const Bytes bytes = MessageCodec::Encode(message, &error);
    // Encode reports a refusal by returning no bytes and filling the error text.
    ASSERT_FALSE(bytes.empty()) << error;
    const DecodeResult result = DecodeFrom(bytes, SenderOf(message));
    // Must stop the test on failure, since the next line dereferences the message.
    ASSERT_TRUE(result.Ok()) << DecodeErrorName(result.error) << ": " << result.detail;
    EXPECT_EQ(*result.message, message);
  }
}

// Intact bytes are used, so the direction is the one thing wrong. This is what keeps a client from
// sending a relay in another actor's name.
TEST(MessageCodecTest, EveryMessageIsRefusedFromTheWrongSide) {
  for (const NetMessage& message : EveryMessage()) {
    const Bytes bytes = MessageCodec::Encode(message);
    const NetDirection wrong =
        SenderOf(message) == NetDirection::FromClient ? NetDirection::FromServer : NetDirection::FromClient;
    EXPECT_EQ(DecodeFrom(bytes, wrong).error, DecodeErrorCode::WrongDirection) << MessageKindName(KindOf(message));
  }
}

// A MessagePack array states its element count up front, so a cut leaves a promise unkept. The
// loop stops before the full length, which has to decode: five bytes give the prefixes of length 0
// to 4. Just the refusal is checked, not its code.
TEST(MessageCodecTest, EveryTruncationOfEveryMessageIsRefused) {
  for (const NetMessage& message : EveryMessage()) {
    const Bytes bytes = MessageCodec::Encode(message);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
      EXPECT_FALSE(DecodeFrom(prefix, SenderOf(message)).Ok()) << MessageKindName(KindOf(message)) << " cut at " << n;
    }
  }
}

// The name appears in the failure output, as the bytes alone would not tell which case broke.
struct HostileCase {
  const char* name;
  Bytes bytes;
  DecodeErrorCode expected;
};

// The parentheses matter: with braces the two values would be taken as a list of bytes. Repeating
// 0x91, the MessagePack header of a one-element array, nests one level per byte.
Bytes Repeat(std::uint8_t byte, std::size_t count) { return Bytes(count, byte); }

// Takes the first part by value, so it appends to a copy of its own and the caller's bytes stay as
// they were.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Takes JSON for every field so that a case can put the wrong type in one of them while the frame
// around it stays valid. RpcFields(0, "M", 0, []) gives [version, Rpc, 0, "M", 0, []], where the
// view id alone is wrong.
json RpcFields(json viewId, json method, json target, json args) {
  return json::array({NetProtocol::Version, static_cast<int>(MessageKind::Rpc), viewId, method, target, args});
}

// Goes from broken framing through the size and depth limits and the header to single bad fields.
// Where a case could fail for more than one reason, the expected code also fixes which check comes
// first.
std::vector<HostileCase> HostileCases() {
  const int rpc = static_cast<int>(MessageKind::Rpc);
  const int inst = static_cast<int>(MessageKind::Instantiate);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  json tooManyArgs = json::array();
  // Pushes 0 to 32, which makes 33 values. Each is a valid int, so the count alone can cause the
  // refusal.
  for (int i = 0; i < 33; ++i) tooManyArgs.push_back(i);
  json deep = json::array({1});
  // Starts at one level and adds eight, making nine; the message's own array around it is the
  // tenth.
  for (int i = 0; i < 8; ++i) deep = json::array({deep});
  // One byte over the text limit, yet small enough for the whole message to pass the size cap, so
  // the answer is BadField and not TooLarge.
  const std::string bigText(NetProtocol::MaxTextBytes + 1, 'a');
  json manyEntries = json::array();
  // Ids 1001 to 1065 are valid and distinct, and an entry may have an empty value list, so the
  // number of entries is the only fault.
  for (int i = 0; i < 65; ++i) manyEntries.push_back(json::array({1001 + i, json::array()}));

  // Size is checked before depth: 100000 nested arrays are TooLarge, while 16000 fit under the cap
  // and are TooDeep. Streams have a lower cap of their own, which 5000 bytes of text exceed. Cases
  // that write the version as a plain 1 and expect BadField rely on it being the current version.
  return {
      {"empty", {}, DecodeErrorCode::Malformed},
      {"one junk byte", {0xC1}, DecodeErrorCode::Malformed},
      {"a float cut short", {0x92, 0x01, 0xCB, 0x40, 0x09}, DecodeErrorCode::Malformed},
      {"an int cut short", {0x92, 0x01, 0xD2, 0x00}, DecodeErrorCode::Malformed},
      {"not an array", Pack(json(5)), DecodeErrorCode::Malformed},
      {"array of one", Pack(json::array({1})), DecodeErrorCode::Malformed},
      {"a map", Pack(json{{"v", 1}, {"k", 7}}), DecodeErrorCode::Malformed},
      {"binary data", Pack(json::array({1, 7, json::binary({1, 2, 3})})), DecodeErrorCode::Malformed},
      {"trailing bytes", Concat(MessageCodec::Encode(JoinLobbyMsg{}), {0x00}), DecodeErrorCode::Malformed},
      {"array32 claiming 4 billion elements", {0xDD, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, DecodeErrorCode::Malformed},
      {"str32 claiming 4 GB", Concat({0x93, 0x01, 0x07, 0xDB, 0xFF, 0xFF, 0xFF, 0xFF}, {'a', 'b'}),
       DecodeErrorCode::Malformed},
      {"nested 10 deep", Pack(json::array({1, rpc, 1001, "M", 0, deep})), DecodeErrorCode::TooDeep},
      {"nested 100000 deep", Repeat(0x91, 100000), DecodeErrorCode::TooLarge},
      {"nested 16000 deep", Repeat(0x91, 16000), DecodeErrorCode::TooDeep},
      {"over the size cap", Concat({0x93, 0x01, 0x07, 0xDA, 0x44, 0x00}, Repeat('a', 0x4400)),
       DecodeErrorCode::TooLarge},
      {"wrong version", Pack(json::array({NetProtocol::Version + 1, 2})), DecodeErrorCode::WrongVersion},
      {"version as text", Pack(json::array({"1", 2})), DecodeErrorCode::Malformed},
      {"unknown kind", Pack(json::array({NetProtocol::Version, 50})), DecodeErrorCode::UnknownKind},
      {"kind out of byte range", Pack(json::array({NetProtocol::Version, 300})), DecodeErrorCode::UnknownKind},
      {"server kind from a client", MessageCodec::Encode(WelcomeMsg{}), DecodeErrorCode::WrongDirection},
      {"missing fields", Pack(json::array({NetProtocol::Version, rpc, 1001})), DecodeErrorCode::BadField},
      {"extra field", Pack(json::array({NetProtocol::Version, static_cast<int>(MessageKind::JoinLobby), 1})),
       DecodeErrorCode::BadField},
      {"view id zero", Pack(RpcFields(0, "M", 0, json::array())), DecodeErrorCode::BadField},
      {"negative view id", Pack(RpcFields(-7, "M", 0, json::array())), DecodeErrorCode::BadField},
      {"view id beyond int32", Pack(RpcFields(5'000'000'000LL, "M", 0, json::array())), DecodeErrorCode::BadField},
      {"view id as float", Pack(RpcFields(1001.0, "M", 0, json::array())), DecodeErrorCode::BadField},
      {"method as int", Pack(RpcFields(1001, 5, 0, json::array())), DecodeErrorCode::BadField},
      {"empty method", Pack(RpcFields(1001, "", 0, json::array())), DecodeErrorCode::BadField},
      {"method with a control char", Pack(RpcFields(1001, "Fi\nre", 0, json::array())), DecodeErrorCode::BadField},
      {"method too long", Pack(RpcFields(1001, std::string(200, 'm'), 0, json::array())), DecodeErrorCode::BadField},
      {"unknown target", Pack(RpcFields(1001, "M", 9, json::array())), DecodeErrorCode::BadField},
      {"args not an array", Pack(RpcFields(1001, "M", 0, 3)), DecodeErrorCode::BadField},
      {"too many args", Pack(RpcFields(1001, "M", 0, tooManyArgs)), DecodeErrorCode::BadField},
      {"NaN argument", Pack(RpcFields(1001, "M", 0, json::array({nan}))), DecodeErrorCode::BadField},
      {"infinite argument", Pack(RpcFields(1001, "M", 0, json::array({inf}))), DecodeErrorCode::BadField},
      {"float beyond float range", Pack(RpcFields(1001, "M", 0, json::array({1e300}))), DecodeErrorCode::BadField},
      {"int argument beyond int32", Pack(RpcFields(1001, "M", 0, json::array({3'000'000'000LL}))),
       DecodeErrorCode::BadField},
      {"vector of three", Pack(RpcFields(1001, "M", 0, json::array({json::array({1.0, 2.0, 3.0})}))),
       DecodeErrorCode::BadField},
      {"vector of ints", Pack(RpcFields(1001, "M", 0, json::array({json::array({1, 2})}))), DecodeErrorCode::BadField},
      {"invalid UTF-8 argument", Pack(RpcFields(1001, "M", 0, json::array({"\xC3\x28"}))), DecodeErrorCode::BadField},
      {"overlong UTF-8 argument", Pack(RpcFields(1001, "M", 0, json::array({"\xC0\xAF"}))), DecodeErrorCode::BadField},
      {"surrogate in UTF-8", Pack(RpcFields(1001, "M", 0, json::array({"\xED\xA0\x80"}))), DecodeErrorCode::BadField},
      {"text argument too long", Pack(RpcFields(1001, "M", 0, json::array({bigText}))), DecodeErrorCode::BadField},
      {"instantiate in the scene block",
       Pack(json::array({1, inst, "Man", json::array({0.0, 0.0}), 0.0, false, json::array({5})})),
       DecodeErrorCode::BadField},
      {"instantiate with no views",
       Pack(json::array({1, inst, "Man", json::array({0.0, 0.0}), 0.0, false, json::array()})),
       DecodeErrorCode::BadField},
      {"instantiate with a repeated view id",
       Pack(json::array({1, inst, "Man", json::array({0.0, 0.0}), 0.0, false, json::array({1001, 1001})})),
       DecodeErrorCode::BadField},
      {"instantiate at a NaN position",
       Pack(json::array({1, inst, "Man", json::array({nan, 0.0}), 0.0, false, json::array({1001})})),
       DecodeErrorCode::BadField},
      {"room of zero players", Pack(json::array({1, static_cast<int>(MessageKind::CreateRoom), 0, true, true})),
       DecodeErrorCode::BadField},
      {"room of 200 players", Pack(json::array({1, static_cast<int>(MessageKind::CreateRoom), 200, true, true})),
       DecodeErrorCode::BadField},
      {"flag as int", Pack(json::array({1, static_cast<int>(MessageKind::CreateRoom), 2, 1, true})),
       DecodeErrorCode::BadField},
      {"time-out beyond the cap", Pack(json::array({1, static_cast<int>(MessageKind::SetTimeout), 10'000'000})),
       DecodeErrorCode::BadField},
      {"stream of 65 views", Pack(json::array({1, static_cast<int>(MessageKind::Stream), manyEntries})),
       DecodeErrorCode::BadField},
      {"stream entry without values",
       Pack(json::array({1, static_cast<int>(MessageKind::Stream), json::array({json::array({1001})})})),
       DecodeErrorCode::BadField},
      {"stream over its size cap",
       Pack(json::array(
           {1, static_cast<int>(MessageKind::Stream),
            json::array({json::array({1001, json::array({std::string(4000, 'x'), std::string(1000, 'y')})})})})),
       DecodeErrorCode::TooLarge},
  };
}

TEST(MessageCodecTest, HostileMessagesAreRefusedWithTheRightError) {
  for (const HostileCase& c : HostileCases()) {
    // Read as client traffic, since client kinds would otherwise fail on their direction before
    // the intended fault is reached.
    const DecodeResult result = DecodeFrom(c.bytes, NetDirection::FromClient);
    EXPECT_FALSE(result.Ok()) << c.name;
    EXPECT_EQ(result.error, c.expected) << c.name << ": " << DecodeErrorName(result.error) << " " << result.detail;
  }
}

// A sender learns of a bad message from its own Encode call, with a reason, instead of having it
// vanish at the other end.
TEST(MessageCodecTest, EncodeRefusesWhatEveryReceiverWouldDrop) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The limits match those on the decoding side. The last case holds 100 copies of a 50-byte text,
  // 5000 bytes in one entry, which is over the stream cap.
  const std::vector<std::pair<const char*, NetMessage>> cases = {
      {"NaN argument", RpcMsg{1001, "M", RpcTarget::All, {nan}}},
      {"view id zero", RpcMsg{0, "M", RpcTarget::All, {}}},
      {"method with a newline", RpcMsg{1001, "a\nb", RpcTarget::All, {}}},
      {"invalid UTF-8 argument", RpcMsg{1001, "M", RpcTarget::All, {std::string("\xFF")}}},
      {"33 arguments", RpcMsg{1001, "M", RpcTarget::All, NetValues(33, std::int32_t{1})}},
      {"infinite rotation", InstantiateMsg{"Man", {}, std::numeric_limits<float>::infinity(), false, {1001}}},
      {"empty game version", HelloMsg{"", 10'000}},
      {"stream over its size cap", StreamMsg{{{1001, NetValues(100, std::string(50, 'x'))}}}},
  };
  for (const auto& [name, message] : cases) {
    std::string error;
    EXPECT_TRUE(MessageCodec::Encode(message, &error).empty()) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

// StampRelay turns a client's encoded message into the server's relay of it by adding the sender's
// actor number. Decoding the result must give the same relay as one built from the message itself.
TEST(MessageCodecTest, RelaysMadeWithoutDecodingAgainAreTheStampedMessages) {
  const RpcMsg rpc{1001, "TakeDamageNetwork", RpcTarget::All, {12.5f, NetVector2{1, 2}, NetVector2{}, 3.0f, -1}};
  const RaiseEventMsg event{0, {1, -1}, true};
  const InstantiateMsg inst{"Man", {1, 2}, 90.0f, false, {2001, 2002}};
  // The middle entry has no values and is left out of the relay below, so the kept entries are not
  // neighbours in the source bytes.
  const StreamMsg stream{{{2001, {NetVector2{0.5f, 0.5f}, true, std::string("x")}}, {2002, {}}, {5, {7}}}};
  // The actor number 2 in the relays has to match the one passed to StampRelay in the loop.
  const std::vector<std::pair<NetMessage, NetMessage>> cases = {
      {rpc, RpcRelay{2, rpc}},
      {event, EventRelay{2, event}},
      {inst, InstantiateRelay{2, inst}},
      {DestroyMsg{2001}, DestroyRelay{2, DestroyMsg{2001}}},
      {LoadLevelMsg{"Arena_2"}, LoadLevelRelay{2, LoadLevelMsg{"Arena_2"}}},
      {stream, StreamRelay{2, stream}},
  };
  for (const auto& [sent, relayed] : cases) {
    const Bytes bytes = MessageCodec::Encode(sent);
    const Bytes stamped = MessageCodec::StampRelay(bytes.data(), bytes.size(), 2);
    // Stamped bytes are of a server kind, so they decode only as coming from the server.
    const DecodeResult decoded = DecodeFrom(stamped, NetDirection::FromServer);
    ASSERT_TRUE(decoded.Ok()) << MessageKindName(KindOf(sent)) << ": " << decoded.detail;
    EXPECT_EQ(*decoded.message, relayed) << MessageKindName(KindOf(sent));
  }
  // Flags are relayed as the room's flags after the change, so they are not stamped.
  const Bytes flags = MessageCodec::Encode(SetRoomFlagsMsg{false, std::nullopt});
  // An empty result is how StampRelay declines a kind.
  EXPECT_TRUE(MessageCodec::StampRelay(flags.data(), flags.size(), 2).empty());

  // A stream is read entry by entry; the relay carries the chosen entries only.
  const Bytes bytes = MessageCodec::Encode(stream);
  std::vector<StreamEntrySpan> entries;
  ASSERT_TRUE(MessageCodec::ScanStream(bytes.data(), bytes.size(), entries));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].viewId, 2001);
  EXPECT_EQ(entries[2].viewId, 5);
  Bytes relay;
  const StreamEntrySpan kept[] = {entries[0], entries[2]};
  // The entries were scanned from this buffer, so the same bytes are passed in, unchanged. Actor
  // 3, not the 2 used above, shows that the number comes from the argument.
  ASSERT_TRUE(MessageCodec::StreamRelayOf(bytes.data(), kept, 3, relay));
  const DecodeResult decoded = DecodeFrom(relay, NetDirection::FromServer);
  ASSERT_TRUE(decoded.Ok()) << decoded.detail;
  // The extra parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ(*decoded.message, (NetMessage{StreamRelay{3, StreamMsg{{stream.entries[0], stream.entries[2]}}}}));
}

// No outcome is written down per case, just that both readers agree. A stream that one took and
// the other refused would be treated differently depending on the path it went through.
TEST(MessageCodecTest, TheStreamScanAcceptsExactlyWhatTheDecoderAccepts) {
  const int kind = static_cast<int>(MessageKind::Stream);
  // Wraps the values in a single entry for view 1001, so the values are all that varies between
  // these cases.
  const auto streamOf = [kind](json values) {
    return Pack(json::array({NetProtocol::Version, kind, json::array({json::array({1001, values})})}));
  };
  json many = json::array();
  for (int i = 0; i < 129; ++i) many.push_back(i);
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"every value type", streamOf(json::array({nullptr, true, -5, 2.5, "txt", json::array({1.0, 2.0})}))},
      {"no entries", Pack(json::array({NetProtocol::Version, kind, json::array()}))},
      {"a vector of ints", streamOf(json::array({json::array({1, 2})}))},
      {"a vector of three", streamOf(json::array({json::array({1.0, 2.0, 3.0})}))},
      {"NaN", streamOf(json::array({std::numeric_limits<double>::quiet_NaN()}))},
      {"beyond float range", streamOf(json::array({1e300}))},
      {"an int beyond int32", streamOf(json::array({5'000'000'000LL}))},
      {"invalid UTF-8", streamOf(json::array({"\xC3\x28"}))},
      {"129 values", streamOf(many)},
      {"a map", streamOf(json::array({json{{"a", 1}}}))},
      {"view id zero", Pack(json::array({NetProtocol::Version, kind, json::array({json::array({0, json::array()})})}))},
      {"an extra field", Pack(json::array({NetProtocol::Version, kind, json::array(), 1}))},
      {"another version", Pack(json::array({NetProtocol::Version + 1, kind, json::array()}))},
      {"a call", MessageCodec::Encode(RpcMsg{1001, "M", RpcTarget::All, {}})},
      {"trailing byte", Concat(streamOf(json::array({1})), {0x01})},
      {"truncated", [&] {
         Bytes b = streamOf(json::array({1.5, 2.5}));
         // Removes the last byte of the second float, while the headers still promise two full
         // values.
         b.pop_back();
         return b;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    std::vector<StreamEntrySpan> entries;
    const bool scanned = MessageCodec::ScanStream(bytes.data(), bytes.size(), entries);
    const DecodeResult decoded = DecodeFrom(bytes, NetDirection::FromClient);
    // The call decodes well but is no stream, so Ok() is true, the type check is false and the
    // scan has to refuse it too. Testing Ok() first also guards the dereference.
    EXPECT_EQ(scanned, decoded.Ok() && std::holds_alternative<StreamMsg>(*decoded.message)) << name;
  }
}

// The float 2.0 and the int 2 are equal in value, so only their types can tell them apart after
// decoding. The empty value must hold its place, or the vector after it would move to index 2, and
// a zero vector must not turn into an empty value.
TEST(MessageCodecTest, EmptyPositionsAndFloatTypesArePreserved) {
  // An int stays an int and a whole float stays a float, so handler signatures match.
  const RpcMsg sent{1001, "Fire", RpcTarget::All, {2.0f, std::int32_t{2}, std::monostate{}, NetVector2{}}};
  const Bytes bytes = MessageCodec::Encode(sent);
  const DecodeResult result = DecodeFrom(bytes, NetDirection::FromClient);
  ASSERT_TRUE(result.Ok());
  // Refers into the decoded message, so the result has to outlive it.
  const auto& args = std::get<RpcMsg>(*result.message).args;
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(TypeOf(args[0]), NetValueType::Float);
  EXPECT_EQ(TypeOf(args[1]), NetValueType::Int);
  EXPECT_EQ(TypeOf(args[2]), NetValueType::Empty);
  EXPECT_EQ(TypeOf(args[3]), NetValueType::Vector2);
}

}  // namespace
}  // namespace engine

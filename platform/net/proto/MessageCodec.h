#pragma once
// Encodes and decodes room-service messages: a MessagePack array
// [protocol version, kind, fields...]. Decoding checks everything a hostile peer could
// get wrong (size, nesting, types, bounds, direction) before a message reaches any logic.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/proto/NetMessages.h"

namespace engine {

enum class NetDirection { FromClient, FromServer };

enum class DecodeErrorCode {
  None,
  TooLarge,      // over the size cap of its kind
  Malformed,     // not a MessagePack value, truncated, trailing bytes, maps or binary data
  TooDeep,       // nested deeper than any message
  WrongVersion,  // another protocol version
  UnknownKind,
  WrongDirection,  // a server message from a client or the other way round
  BadField,        // a field of the wrong type, out of bounds, or a wrong field count
};

const char* DecodeErrorName(DecodeErrorCode code);

struct DecodeResult {
  std::optional<NetMessage> message;
  DecodeErrorCode error = DecodeErrorCode::None;
  std::string detail;  // for the log line; never contains the payload itself
  bool Ok() const { return message.has_value(); }
};

// Where one entry of a client's stream message lies in its bytes ([viewId, [values...]]).
struct StreamEntrySpan {
  std::int32_t viewId = 0;
  std::size_t offset = 0;
  std::size_t size = 0;
};

class MessageCodec {
 public:
  // Empty when a field breaks the limits the receiver enforces (so nothing is sent that
  // every peer would drop); `error` then names the field.
  static std::vector<std::uint8_t> Encode(const NetMessage& message, std::string* error = nullptr);
  static DecodeResult Decode(const std::uint8_t* data, std::size_t size, NetDirection from);

  // The server's relay of a client's message without decoding it again: the same fields
  // behind the relay kind and the sender's actor number. The message must have passed
  // Decode; empty when its kind is not relayed this way or the relay would be too large.
  static std::vector<std::uint8_t> StampRelay(const std::uint8_t* data, std::size_t size, std::int32_t sender);

  // Reads a client's Stream message as Decode would, without building its values: true
  // (with every entry's view id and bytes) exactly when Decode accepts it.
  static bool ScanStream(const std::uint8_t* data, std::size_t size, std::vector<StreamEntrySpan>& entries);
  // Writes into `out` the relay of the chosen entries of the stream message in `data`;
  // false when it would be over the stream size cap.
  static bool StreamRelayOf(const std::uint8_t* data, std::span<const StreamEntrySpan> entries, std::int32_t sender,
                            std::vector<std::uint8_t>& out);
};

}  // namespace engine

#pragma once
// Encodes and decodes room-service messages: a MessagePack array
// [protocol version, kind, fields...]. Decoding checks everything a hostile peer could
// get wrong (size, nesting, types, bounds, direction) before a message reaches any logic.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/proto/NetMessages.h"

namespace engine {

enum class NetDirection { FromClient, FromServer };

enum class DecodeErrorCode {
  None,
  TooLarge,        // over the size cap of its kind
  Malformed,       // not a MessagePack value, truncated, trailing bytes, maps or binary data
  TooDeep,         // nested deeper than any message
  WrongVersion,    // another protocol version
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

class MessageCodec {
 public:
  // Empty when a field breaks the limits the receiver enforces (so nothing is sent that
  // every peer would drop); `error` then names the field.
  static std::vector<std::uint8_t> Encode(const NetMessage& message, std::string* error = nullptr);
  static DecodeResult Decode(const std::uint8_t* data, std::size_t size, NetDirection from);
};

}  // namespace engine

#pragma once
// A cursor over MessagePack bytes that reads the few types our messages use without
// building anything, and a one-pass check of a message's shape. The decoder checks the
// shape before it builds a value tree, so a hostile message costs one pass over its bytes;
// the server reads hot messages (streams) with the cursor alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/proto/MessageCodec.h"

namespace engine {

class MsgPackReader {
 public:
  MsgPackReader(const std::uint8_t* data, std::size_t size) : begin_(data), p_(data), end_(data + size) {}

  bool AtEnd() const { return p_ == end_; }
  std::size_t Offset() const { return static_cast<std::size_t>(p_ - begin_); }
  const std::uint8_t* Here() const { return p_; }

  // Each reads one value of its type and moves past it; false (and the cursor unmoved)
  // when the next value is of another type or runs past the end.
  bool ReadArray(std::uint32_t& count);
  bool ReadInt(std::int64_t& value);  // any integer encoding
  bool ReadFloat(double& value);      // float 32 or float 64 (not an integer)
  bool ReadBool(bool& value);
  bool ReadNil();
  bool ReadString(std::string_view& value);
  // Moves past one value and everything inside it. Iterative, so any depth is safe.
  bool Skip();

 private:
  bool Need(std::size_t bytes) const { return static_cast<std::size_t>(end_ - p_) >= bytes; }
  std::uint64_t Big(const std::uint8_t* at, int bytes) const;
  // The header of the next value: its length in bytes before any payload, the payload's
  // bytes (strings, binary) and the element count (arrays; maps count keys and values).
  struct Header {
    std::size_t headerBytes = 0;
    std::uint64_t payloadBytes = 0;
    std::uint64_t elements = 0;
  };
  bool PeekHeader(Header& header) const;
  bool PeekHeaderBytes(Header& header) const;

  const std::uint8_t* begin_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// Whether `data` is one MessagePack value of the shape every message has: arrays, nil,
// booleans, numbers and strings only; nested at most NetProtocol::MaxNesting deep; no
// array longer than NetProtocol::MaxArrayElements, no string longer than
// NetProtocol::MaxTextBytes; nothing after it. On failure `detail` says what broke it.
DecodeErrorCode CheckMessageShape(const std::uint8_t* data, std::size_t size, std::string* detail);

}  // namespace engine

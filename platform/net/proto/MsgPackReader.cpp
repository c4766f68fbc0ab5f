/*
 * Parses MessagePack in place: the lead byte of a value gives the length of its header, the size
 * of its payload and the number of elements that follow. The typed readers and Skip share one
 * cursor, p_, and leave it where it was when they fail, so a caller can try another type at the
 * same position. CheckMessageShape drives such a reader over a whole message with its own stack of
 * open arrays, and returns the first error it meets.
 */
#include "platform/net/proto/MsgPackReader.h"

#include <cstring>

namespace engine {

// Most significant byte first, the byte order of MessagePack: 0x01 0x2C gives 1 * 256 + 44 = 300.
// The caller must have checked with Need that the bytes are there.
std::uint64_t MsgPackReader::Big(const std::uint8_t* at, int bytes) const {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | at[i];
  return v;
}

// The fixed-size cases below set headerBytes without looking past the lead byte, so a float 64 cut
// off after three bytes is caught only by the second Need here.
bool MsgPackReader::PeekHeader(Header& h) const {
  // Every header must lie wholly within the input, fixed-size numbers included.
  return PeekHeaderBytes(h) && Need(h.headerBytes);
}

bool MsgPackReader::PeekHeaderBytes(Header& h) const {
  if (!Need(1)) return false;
  const std::uint8_t b = *p_;
  h = Header{};
  // For a length field followed by payload. The extra byte is the type byte of an extension value,
  // which sits between length and data and so counts as header.
  const auto sized = [&](std::size_t lengthBytes, std::size_t extra) {
    h.headerBytes = 1 + lengthBytes + extra;
    if (!Need(h.headerBytes)) return false;
    h.payloadBytes = Big(p_ + 1, static_cast<int>(lengthBytes));
    return true;
  };
  // The product is taken in 64 bits, so a map 32 with the largest count, doubled for its keys and
  // values, does not wrap.
  const auto counted = [&](std::size_t lengthBytes, std::uint64_t perElement) {
    h.headerBytes = 1 + lengthBytes;
    if (!Need(h.headerBytes)) return false;
    h.elements = Big(p_ + 1, static_cast<int>(lengthBytes)) * perElement;
    return true;
  };
  if (b <= 0x7F || b >= 0xE0) {
    h.headerBytes = 1;
    return true;
  }
  if (b <= 0x8F) {
    h.headerBytes = 1;
    h.elements = 2u * (b & 0x0F);
    return true;
  }
  if (b <= 0x9F) {
    h.headerBytes = 1;
    h.elements = b & 0x0F;
    return true;
  }
  if (b <= 0xBF) {
    h.headerBytes = 1;
    h.payloadBytes = b & 0x1F;
    return true;
  }
  switch (b) {
    case 0xC0:
    case 0xC2:
    case 0xC3:
      h.headerBytes = 1;
      return true;
    case 0xC4:
      return sized(1, 0);
    case 0xC5:
      return sized(2, 0);
    case 0xC6:
      return sized(4, 0);
    case 0xC7:
      return sized(1, 1);
    case 0xC8:
      return sized(2, 1);
    case 0xC9:
      return sized(4, 1);
    // Fixed-size numbers count wholly as header, 1 + 4 bytes here, with no payload; Skip then
    // needs no special case for them.
    case 0xCA:
      h.headerBytes = 5;
      return true;
    case 0xCB:
      h.headerBytes = 9;
      return true;
    case 0xCC:
    case 0xD0:
      h.headerBytes = 2;
      return true;
    case 0xCD:
    case 0xD1:
      h.headerBytes = 3;
      return true;
    case 0xCE:
    case 0xD2:
      h.headerBytes = 5;
      return true;
    case 0xCF:
    case 0xD3:
      h.headerBytes = 9;
      return true;
    // Fixed extensions are lead byte, type byte and data, all counted as header: 1 + 1 + 1 here,
    // up to 1 + 1 + 16 = 18 for 0xD8.
    case 0xD4:
      h.headerBytes = 3;
      return true;
    case 0xD5:
      h.headerBytes = 4;
      return true;
    case 0xD6:
      h.headerBytes = 6;
      return true;
    case 0xD7:
      h.headerBytes = 10;
      return true;
    case 0xD8:
      h.headerBytes = 18;
      return true;
    case 0xD9:
      return sized(1, 0);
    case 0xDA:
      return sized(2, 0);
    case 0xDB:
      return sized(4, 0);
    case 0xDC:
      return counted(2, 1);
    case 0xDD:
      return counted(4, 1);
    case 0xDE:
      return counted(2, 2);
    case 0xDF:
      return counted(4, 2);
    default:
      return false;  // 0xC1 is never used
  }
}

bool MsgPackReader::ReadArray(std::uint32_t& count) {
  if (!Need(1)) return false;
  const std::uint8_t b = *p_;
  if (b >= 0x90 && b <= 0x9F) {
    count = b & 0x0F;
    p_ += 1;
    return true;
  }
  if ((b != 0xDC && b != 0xDD)) return false;
  Header h;
  if (!PeekHeader(h)) return false;
  count = static_cast<std::uint32_t>(h.elements);
  p_ += h.headerBytes;
  return true;
}

bool MsgPackReader::ReadInt(std::int64_t& value) {
  if (!Need(1)) return false;
  const std::uint8_t b = *p_;
  if (b <= 0x7F) {
    value = b;
    p_ += 1;
    return true;
  }
  if (b >= 0xE0) {
    value = static_cast<std::int8_t>(b);
    p_ += 1;
    return true;
  }
  int bytes = 0;
  bool isSigned = false;
  switch (b) {
    case 0xCC:
      bytes = 1;
      break;
    case 0xCD:
      bytes = 2;
      break;
    case 0xCE:
      bytes = 4;
      break;
    case 0xCF:
      bytes = 8;
      break;
    case 0xD0:
      bytes = 1;
      isSigned = true;
      break;
    case 0xD1:
      bytes = 2;
      isSigned = true;
      break;
    case 0xD2:
      bytes = 4;
      isSigned = true;
      break;
    case 0xD3:
      bytes = 8;
      isSigned = true;
      break;
    default:
      return false;
  }
  if (!Need(1 + static_cast<std::size_t>(bytes))) return false;
  const std::uint64_t raw = Big(p_ + 1, bytes);
  if (isSigned) {
    // Moves the sign bit of the narrow value to bit 63 and shifts back, which copies it downwards.
    // For 0xD0 0xFF, raw is 255 and shift is 56, giving -1.
    const int shift = 64 - 8 * bytes;
    value = static_cast<std::int64_t>(raw << shift) >> shift;
  } else {
    // An unsigned 64-bit value above INT64_MAX has no int64 equivalent; it is refused before the
    // cursor moves.
    if (raw > static_cast<std::uint64_t>(INT64_MAX)) return false;
    value = static_cast<std::int64_t>(raw);
  }
  p_ += 1 + bytes;
  return true;
}

bool MsgPackReader::ReadFloat(double& value) {
  if (!Need(1)) return false;
  if (*p_ == 0xCA && Need(5)) {
    const auto bits = static_cast<std::uint32_t>(Big(p_ + 1, 4));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    value = f;
    p_ += 5;
    return true;
  }
  if (*p_ == 0xCB && Need(9)) {
    const std::uint64_t bits = Big(p_ + 1, 8);
    std::memcpy(&value, &bits, sizeof value);
    p_ += 9;
    return true;
  }
  return false;
}

bool MsgPackReader::ReadBool(bool& value) {
  if (!Need(1) || (*p_ != 0xC2 && *p_ != 0xC3)) return false;
  value = *p_ == 0xC3;
  p_ += 1;
  return true;
}

bool MsgPackReader::ReadNil() {
  if (!Need(1) || *p_ != 0xC0) return false;
  p_ += 1;
  return true;
}

bool MsgPackReader::ReadString(std::string_view& value) {
  if (!Need(1)) return false;
  const std::uint8_t b = *p_;
  if (!((b >= 0xA0 && b <= 0xBF) || b == 0xD9 || b == 0xDA || b == 0xDB)) return false;
  Header h;
  // PeekHeader has shown that the header fits, so the subtraction cannot go below zero. Comparing
  // sizes before adding keeps a huge declared length from pushing the pointer past the end.
  if (!PeekHeader(h) || h.payloadBytes > static_cast<std::uint64_t>(end_ - p_) - h.headerBytes) return false;
  // The view points into the input buffer, so it is valid only as long as those bytes are.
  value = std::string_view(reinterpret_cast<const char*>(p_ + h.headerBytes), static_cast<std::size_t>(h.payloadBytes));
  p_ += h.headerBytes + h.payloadBytes;
  return true;
}

bool MsgPackReader::Skip() {
  const std::uint8_t* const start = p_;
  std::uint64_t remaining = 1;
  while (remaining > 0) {
    Header h;
    if (!PeekHeader(h) || h.payloadBytes > static_cast<std::uint64_t>(end_ - p_) - h.headerBytes) {
      p_ = start;
      return false;
    }
    p_ += h.headerBytes + h.payloadBytes;
    // Every element takes at least a byte, so a count beyond the input cannot be met.
    if (h.elements > static_cast<std::uint64_t>(end_ - p_)) {
      p_ = start;
      return false;
    }
    // One value is done and its elements are now owed. For [1, [2, 3]] remaining goes 1, 2, 1, 2,
    // 1, 0. With no elements the unsigned sum wraps to a plain decrement.
    remaining += h.elements - 1;
  }
  return true;
}

DecodeErrorCode CheckMessageShape(const std::uint8_t* data, std::size_t size, std::string* detail) {
  const auto fail = [detail](DecodeErrorCode code, const char* why) {
    if (detail) *detail = why;
    return code;
  };
  MsgPackReader reader(data, size);
  // Elements still to read in each open array, outermost first.
  std::uint64_t open[NetProtocol::MaxNesting + 1];
  std::size_t depth = 0;
  bool haveRoot = false;
  while (true) {
    while (depth > 0 && open[depth - 1] == 0) --depth;
    // Depth is zero both before the root is read and after it is finished; haveRoot tells the two
    // apart, and also ends the loop after a root that is not an array.
    if (depth == 0 && haveRoot) break;
    // The value about to be read is charged to its parent now, because an array pushes its own
    // entry on top before the loop comes round again.
    if (depth > 0) --open[depth - 1];
    haveRoot = true;
    const std::uint8_t* at = reader.Here();
    if (reader.AtEnd()) return fail(DecodeErrorCode::Malformed, "not a complete MessagePack value");
    const std::uint8_t b = *at;
    std::uint32_t count = 0;
    std::string_view text;
    if (reader.ReadArray(count)) {
      if (count > size - reader.Offset()) return fail(DecodeErrorCode::Malformed, "array count beyond the input");
      // Five arrays may be open at once, and a sixth is refused even when empty. This must come
      // before the push, as it also keeps depth within the stack.
      if (depth >= NetProtocol::MaxNesting) return fail(DecodeErrorCode::TooDeep, "nested too deep");
      if (count > NetProtocol::MaxArrayElements) return fail(DecodeErrorCode::BadField, "array longer than any field");
      open[depth++] = count;
      continue;
    }
    if ((b >= 0x80 && b <= 0x8F) || b == 0xDE || b == 0xDF) return fail(DecodeErrorCode::Malformed, "map");
    if ((b >= 0xC4 && b <= 0xC9) || (b >= 0xD4 && b <= 0xD8)) {
      return fail(DecodeErrorCode::Malformed, "binary data");
    }
    if ((b >= 0xA0 && b <= 0xBF) || b == 0xD9 || b == 0xDA || b == 0xDB) {
      if (!reader.ReadString(text)) return fail(DecodeErrorCode::Malformed, "not a complete MessagePack value");
      if (text.size() > NetProtocol::MaxTextBytes)
        return fail(DecodeErrorCode::BadField, "string longer than any field");
      continue;
    }
    // Arrays, maps, strings and binary data are handled above, so what gets here is a number, a
    // boolean, nil or the unused lead byte, which Skip refuses.
    if (!reader.Skip()) return fail(DecodeErrorCode::Malformed, "not a complete MessagePack value");
  }
  if (!reader.AtEnd()) return fail(DecodeErrorCode::Malformed, "trailing value");
  return DecodeErrorCode::None;
}

}  // namespace engine

/*
 * Wraps a string in a small binary stream and reads it back. Wrap appends header, string record,
 * length, text and end record in a fixed order; Unwrap walks the same order with Reader, which
 * moves its position forward and throws as soon as something differs.
 */
#include "foundation/SerializedString.h"

#include <cstdint>

namespace Brawler {

namespace {

constexpr unsigned char HeaderRecord = 0x00;
constexpr unsigned char StringRecord = 0x06;
constexpr unsigned char EndRecord = 0x0B;
constexpr int32_t RootId = 1, HeaderId = -1, MajorVersion = 1, MinorVersion = 0, ObjectId = 1;

void PutInt32(std::string& out, int32_t value) {
  // Made unsigned first, so the shifts work on plain bits. The lowest byte goes out first: 1
  // becomes 01 00 00 00, and -1 becomes four FF bytes.
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(v >> shift & 0xFF);
}

struct Reader {
  std::string_view bytes;
  size_t pos = 0;

  unsigned char Byte() {
    // Each read goes through this check, so a truncated stream ends in an exception and not in a
    // read past the end.
    if (pos >= bytes.size()) throw SerializedStringError("the stream ends too early");
    return static_cast<unsigned char>(bytes[pos++]);
  }
  int32_t Int32() {
    uint32_t v = 0;
    for (int shift = 0; shift < 32; shift += 8) v |= static_cast<uint32_t>(Byte()) << shift;
    return static_cast<int32_t>(v);
  }
  void Expect(int32_t expected, const char* what) {
    if (Int32() != expected) throw SerializedStringError(std::string("unexpected ") + what + " in the stream header");
  }
};

}  // namespace

std::string SerializedString::Wrap(std::string_view text) {
  std::string out;
  // The fixed parts take 23 bytes and a length below 2^35 at most 5 more, so 30 avoids regrowth.
  out.reserve(text.size() + 30);
  out += static_cast<char>(HeaderRecord);
  PutInt32(out, RootId);
  PutInt32(out, HeaderId);
  PutInt32(out, MajorVersion);
  PutInt32(out, MinorVersion);
  out += static_cast<char>(StringRecord);
  PutInt32(out, ObjectId);
  auto length = static_cast<uint64_t>(text.size());
  // Seven bits go out at a time, lowest first, with the top bit set while more follow: 300 gives
  // AC 02. The loop body runs at least once, so an empty text still writes a single zero byte.
  do {
    unsigned char group = length & 0x7F;
    length >>= 7;
    if (length) group |= 0x80;
    out += static_cast<char>(group);
  } while (length);
  out.append(text);
  out += static_cast<char>(EndRecord);
  return out;
}

std::string SerializedString::Unwrap(std::string_view bytes) {
  Reader in{bytes};
  if (in.Byte() != HeaderRecord) throw SerializedStringError("the file is not a serialized stream");
  in.Expect(RootId, "root id");
  in.Expect(HeaderId, "header id");
  in.Expect(MajorVersion, "major version");
  in.Expect(MinorVersion, "minor version");
  if (in.Byte() != StringRecord) throw SerializedStringError("the stream does not hold a string");
  in.Expect(ObjectId, "object id");
  uint64_t length = 0;
  for (int i = 0;; ++i) {
    // Five groups carry 35 bits, so the shifts stay well inside the 64-bit length.
    if (i == 5) throw SerializedStringError("the string length is malformed");
    const unsigned char group = in.Byte();
    length |= static_cast<uint64_t>(group & 0x7F) << (7 * i);
    if (!(group & 0x80)) break;
  }
  // Subtracting cannot wrap, because pos never passes the size. The check must come before substr,
  // which would silently shorten the text.
  if (length > bytes.size() - in.pos) throw SerializedStringError("the string is longer than the stream");
  std::string text(bytes.substr(in.pos, static_cast<size_t>(length)));
  in.pos += static_cast<size_t>(length);
  if (in.Byte() != EndRecord) throw SerializedStringError("the stream has no end record after the string");
  if (in.pos != bytes.size()) throw SerializedStringError("the stream has bytes after its end record");
  return text;
}

}  // namespace Brawler

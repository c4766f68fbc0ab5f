/*
 * Reads JSON text in one forward pass into an ordered_json, and falls back on ParseJson when the
 * quick reader gives up. FastReader moves a cursor, p_, through the text: Document starts Value,
 * which picks a reader by the next character, and Object and Array call Value again for what they
 * hold. On success a reader leaves the cursor just past what it took; a false from one ends the
 * whole pass. Values are written straight into their place in the tree, so after a failure the
 * output may be half built.
 */
#include "platform/core/JsonFastParse.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// One pass over the text. Any step it does not take returns false, and the caller hands the whole
// text to ParseJson instead: nothing here decides what is refused or why.
class FastReader {
 public:
  // Keeps pointers into the text, not a copy, so the characters must outlive the reader.
  FastReader(std::string_view text, int maxDepth)
      : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

  // Succeeds only if one value uses up the whole text: "1 2" reads the 1, then stops short of the
  // end and returns false.
  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  void SkipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  // The length test keeps memcmp inside the text. What follows the word is left to the caller: in
  // "truex" it meets the x where a comma, a bracket or the end is due.
  bool Literal(const char* word, std::size_t length) {
    if (static_cast<std::size_t>(end_ - p_) < length || std::memcmp(p_, word, length) != 0) return false;
    p_ += length;
    return true;
  }

  // The depth is the number of containers around this value. With maxDepth_ at 1, [1] is read but
  // [[1]] fails at the inner bracket; scalars cost no depth.
  bool Value(Json& out, int depth) {
    if (p_ >= end_) return false;
    switch (*p_) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!Literal("true", 4)) return false;
        out = true;
        return true;
      case 'f':
        if (!Literal("false", 5)) return false;
        out = false;
        return true;
      case 'n':
        if (!Literal("null", 4)) return false;
        out = nullptr;
        return true;
      default:
        return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    if (depth > maxDepth_) return false;
    ++p_;  // '{'
    out = Json(nlohmann::json::value_t::object);
    auto& members = *out.get_ptr<Json::object_t*>();
    SkipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    std::string key;
    for (;;) {
      if (p_ >= end_ || *p_ != '"') return false;
      // String appends, so the shared key buffer must be emptied before each member.
      key.clear();
      if (!String(key)) return false;
      SkipSpace();
      if (p_ >= end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      // As ParseJson: a key given twice keeps its first place and takes the last value.
      Json& slot = members[key];
      if (!Value(slot, depth)) return false;
      SkipSpace();
      if (p_ >= end_) return false;
      if (*p_ == ',') {
        ++p_;
        // The next round demands a quote, so a trailing comma, as in {"a":1,}, fails.
        SkipSpace();
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      return true;
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > maxDepth_) return false;
    ++p_;  // '['
    out = Json(nlohmann::json::value_t::array);
    auto& items = *out.get_ptr<Json::array_t*>();
    SkipSpace();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      // The item is made in place and filled through a reference. Nested calls grow only their own
      // containers, so the reference holds. In [1,] the empty last item meets the bracket, which
      // starts no value, and the read fails.
      items.emplace_back();
      if (!Value(items.back(), depth)) return false;
      SkipSpace();
      if (p_ >= end_) return false;
      if (*p_ == ',') {
        ++p_;
        SkipSpace();
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      return true;
    }
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool Hex4(unsigned& code) {
    if (end_ - p_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(p_[i]);
      if (h < 0) return false;
      code = code * 16 + static_cast<unsigned>(h);
    }
    p_ += 4;
    return true;
  }

  // Splits the code into six-bit groups from the low end, with the rest in the first byte: U+20AC
  // gives E2 82 AC. String has already paired or rejected surrogates.
  static void PutUtf8(std::string& s, unsigned code) {
    if (code < 0x80) {
      s.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      s.push_back(static_cast<char>(0xC0 | (code >> 6)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      s.push_back(static_cast<char>(0xE0 | (code >> 12)));
      s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      s.push_back(static_cast<char>(0xF0 | (code >> 18)));
      s.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      s.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // The length of the well-formed UTF-8 sequence at p_ (its first byte 0x80 or above), or 0.
  std::size_t Utf8Length() const {
    const auto at = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const auto left = end_ - p_;
    const unsigned char b0 = at(0);
    // The bound is tested before the byte is read, so a sequence cut off by the end of the text
    // yields 0.
    const auto tail = [&](std::ptrdiff_t i) { return i < left && (at(i) & 0xC0) == 0x80; };
    if (b0 >= 0xC2 && b0 <= 0xDF) return tail(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
      if (left < 3 || !tail(1) || !tail(2)) return 0;
      if (b0 == 0xE0 && at(1) < 0xA0) return 0;  // overlong
      if (b0 == 0xED && at(1) > 0x9F) return 0;  // surrogates
      return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
      if (left < 4 || !tail(1) || !tail(2) || !tail(3)) return 0;
      if (b0 == 0xF0 && at(1) < 0x90) return 0;  // overlong
      if (b0 == 0xF4 && at(1) > 0x8F) return 0;  // beyond U+10FFFF
      return 4;
    }
    // Left over are stray continuation bytes (80 to BF), C0 and C1, which could only begin
    // overlong forms, and F5 and above.
    return 0;
  }

  // Expects the cursor on the opening quote. Plain ASCII is copied in whole runs; the loop stops
  // only for a quote, a backslash, a control character or a byte of 0x80 and above.
  bool String(std::string& s) {
    ++p_;  // '"'
    for (;;) {
      const char* run = p_;
      while (p_ < end_) {
        // Where char is signed, bytes from 0x80 up would compare as negative and pass for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++p_;
      }
      s.append(run, static_cast<std::size_t>(p_ - run));
      if (p_ >= end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        const std::size_t length = Utf8Length();
        if (length == 0) return false;
        s.append(p_, length);
        p_ += length;
        continue;
      }
      // An escape.
      if (end_ - p_ < 2) return false;
      const char e = p_[1];
      p_ += 2;
      switch (e) {
        case '"':
          s.push_back('"');
          break;
        case '\\':
          s.push_back('\\');
          break;
        case '/':
          s.push_back('/');
          break;
        case 'b':
          s.push_back('\b');
          break;
        case 'f':
          s.push_back('\f');
          break;
        case 'n':
          s.push_back('\n');
          break;
        case 'r':
          s.push_back('\r');
          break;
        case 't':
          s.push_back('\t');
          break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code)) return false;
          // A low surrogate cannot come first; a high one must be followed at once by an escaped
          // low one.
          if (code >= 0xDC00 && code <= 0xDFFF) return false;
          if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          PutUtf8(s, code);
          break;
        }
        default:
          return false;
      }
    }
  }

  // JSON's number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, an integer kept as ParseJson
  // keeps it (unsigned without a sign, signed with one) while it fits, else a double. A double out
  // of range (overflow, underflow) goes to ParseJson.
  bool Number(Json& out) {
    const char* start = p_;
    const char* q = p_;
    const bool negative = q < end_ && *q == '-';
    if (negative) ++q;
    if (q >= end_) return false;
    // Nothing may follow a leading zero but a fraction or exponent. For 01 the number ends after
    // the 0, and the caller then fails on the 1.
    if (*q == '0') {
      ++q;
    } else if (*q >= '1' && *q <= '9') {
      while (q < end_ && *q >= '0' && *q <= '9') ++q;
    } else {
      return false;
    }
    bool integer = true;
    if (q < end_ && *q == '.') {
      integer = false;
      ++q;
      if (q >= end_ || *q < '0' || *q > '9') return false;
      while (q < end_ && *q >= '0' && *q <= '9') ++q;
    }
    if (q < end_ && (*q == 'e' || *q == 'E')) {
      integer = false;
      ++q;
      if (q < end_ && (*q == '+' || *q == '-')) ++q;
      if (q >= end_ || *q < '0' || *q > '9') return false;
      while (q < end_ && *q >= '0' && *q <= '9') ++q;
    }
    p_ = q;
    if (integer) {
      if (negative) {
        std::int64_t v = 0;
        const auto r = std::from_chars(start, q, v);
        if (r.ec == std::errc() && r.ptr == q) {
          out = static_cast<Json::number_integer_t>(v);
          return true;
        }
      } else {
        std::uint64_t v = 0;
        const auto r = std::from_chars(start, q, v);
        if (r.ec == std::errc() && r.ptr == q) {
          out = static_cast<Json::number_unsigned_t>(v);
          return true;
        }
      }
    }
    // Integers too big for 64 bits also land here: 18446744073709551616, one past the unsigned
    // maximum, becomes a double. from_chars ignores the locale, so the point is the decimal sign
    // everywhere.
    double v = 0;
    const auto r = std::from_chars(start, q, v);
    if (r.ec != std::errc() || r.ptr != q) return false;
    out = static_cast<Json::number_float_t>(v);
    return true;
  }

  const char* p_;
  const char* end_;
  int maxDepth_;
};

}  // namespace

bool detail::ReadJsonFast(std::string_view text, nlohmann::ordered_json& out, int maxDepth) {
  return FastReader(text, maxDepth).Document(out);
}

nlohmann::ordered_json ParseJsonFast(std::string_view text, std::string* error, int maxDepth) {
  Json json;
  // A failed quick pass leaves json unused and ParseJson starts again from the full text. Only
  // that second path is given error, so a quick success leaves it as it was.
  if (detail::ReadJsonFast(text, json, maxDepth)) return json;
  return ParseJson<Json>(text, error, maxDepth);
}

}  // namespace engine

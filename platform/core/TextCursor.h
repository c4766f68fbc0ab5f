#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::detail {

/// A read position in a short text, for the strict parsers of DateTime and TimeSpan.
struct TextCursor {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos == text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }

  /// Consumes `c` if it comes next.
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos;
    return true;
  }

  /// Reads between minCount and maxCount decimal digits (at most 18, so no overflow).
  /// `count`, when given, receives how many were read.
  bool Digits(int minCount, int maxCount, int64_t& value, int* count = nullptr) {
    int n = 0;
    int64_t v = 0;
    while (n < maxCount && Peek() >= '0' && Peek() <= '9') {
      v = v * 10 + (text[pos] - '0');
      ++pos;
      ++n;
    }
    if (n < minCount) return false;
    value = v;
    if (count) *count = n;
    return true;
  }
};

/// The start of an untrusted text, in quotes, for an error message.
inline std::string QuoteForError(std::string_view text) {
  constexpr size_t shown = 64;
  return "\"" + std::string(text.substr(0, shown)) + (text.size() > shown ? "...\"" : "\"");
}

}  // namespace engine::detail

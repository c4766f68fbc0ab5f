#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Brawler {

/// One string as a binary record stream (the published format MS-NRBF): the stream header, one string
/// record with object id 1 and the string's UTF-8 bytes behind a 7-bit variable-length count, and the
/// end record. A string of n bytes (n at most 127) gives n + 24 bytes.
class SerializedString {
 public:
  static std::string Wrap(std::string_view text);
  /// The string of a stream written by Wrap; throws SerializedStringError on anything else.
  static std::string Unwrap(std::string_view bytes);
};

class SerializedStringError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Brawler

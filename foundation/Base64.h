#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Brawler {

/// Base64 with the standard alphabet ("+" and "/"), "=" padding and no line breaks.
class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  /// Strict: the length must be a multiple of four and only the alphabet and the final padding may
  /// appear; line ends around the text are tolerated. Throws Base64Error otherwise.
  static std::string Decode(std::string_view text);
};

class Base64Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Brawler

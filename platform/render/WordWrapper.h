#pragma once
// Breaks a text into lines no wider than a width: at line breaks, then greedily between words,
// and a word wider than the width between its characters (never inside a UTF-8 sequence).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/TextLayout.h"

namespace engine {

class WordWrapper {
 public:
  /// The width of a piece of text, in the units of maxWidth.
  using Measure = std::function<float(const std::string&)>;

  /// Appends the lines of `text` to `lines` (with their widths). maxWidth <= 0: break only at
  /// line breaks. A "\r" before a line break is dropped.
  static void Wrap(std::string_view text, float maxWidth, const Measure& measure, std::vector<TextLayout::Line>& lines);
};

}  // namespace engine

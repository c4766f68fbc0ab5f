/*
 * Splits text into paragraphs at line breaks and fills each line with as many words as the
 * caller's measure allows. Finished lines are appended with their widths; the unfinished one is
 * carried from word to word and pushed when its paragraph ends.
 */
#include "platform/render/WordWrapper.h"

#include <algorithm>

namespace engine {

namespace {

/// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray bytes).
size_t Utf8Length(unsigned char lead) {
  // Bytes below 0xC0 are ASCII or continuation bytes, so a stray continuation byte still advances
  // by one.
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

void WordWrapper::Wrap(std::string_view text, float maxWidth, const Measure& measure,
                       std::vector<TextLayout::Line>& lines) {
  auto push = [&](std::string line) {
    float w = measure(line);
    lines.push_back({std::move(line), w});
  };
  size_t start = 0;
  // The <= lets an empty last paragraph through: "a\n" gives "a" and "", and an empty text gives
  // one empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string paragraph(text.substr(start, end - start));
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (maxWidth <= 0 || measure(paragraph) <= maxWidth) {
      push(std::move(paragraph));
    } else {
      // Greedy word wrap; a word wider than the box is broken between characters.
      std::string line;
      size_t i = 0;
      while (i < paragraph.size()) {
        size_t wordEnd = paragraph.find(' ', i);
        if (wordEnd == std::string::npos) wordEnd = paragraph.size();
        std::string word = paragraph.substr(i, wordEnd - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(candidate) <= maxWidth) {
          line = std::move(candidate);
        } else {
          if (!line.empty()) push(std::move(line));
          line.clear();
          if (measure(word) <= maxWidth) {
            line = std::move(word);
          } else {
            std::string piece;
            for (size_t k = 0; k < word.size();) {
              // A sequence cut off at the word's end is shortened to the bytes that are left.
              size_t len = std::min(Utf8Length(static_cast<unsigned char>(word[k])), word.size() - k);
              std::string next = piece + word.substr(k, len);
              // A piece takes its first character even when that alone is too wide, so no empty
              // lines are pushed here.
              if (!piece.empty() && measure(next) > maxWidth) {
                push(std::move(piece));
                piece = word.substr(k, len);
              } else {
                piece = std::move(next);
              }
              k += len;
            }
            // The remainder stays open, so the next word can still join it.
            line = std::move(piece);
          }
        }
        i = wordEnd + 1;
      }
      push(std::move(line));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
}

}  // namespace engine

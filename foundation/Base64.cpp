/*
 * Converts bytes to padded Base64 text and back. Both directions pack three bytes or four
 * characters into one 32-bit integer and share one alphabet: Encode indexes it directly, while
 * Decode looks characters up in a reverse table built from it at compile time, after trimming
 * whitespace around the text.
 */
#include "foundation/Base64.h"

#include <array>
#include <cstdint>

namespace Brawler {

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> table{};
  // -1 marks characters outside the alphabet, because 0 is already the value of 'A'.
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
  return table;
}

constexpr auto Table = MakeTable();

std::string_view TrimLineEnds(std::string_view text) {
  auto isEnd = [](char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; };
  while (!text.empty() && isEnd(text.front())) text.remove_prefix(1);
  while (!text.empty() && isEnd(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  // Going through unsigned char stops bytes from 0x80 up from sign-extending into their
  // neighbours' bits.
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    const uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
    out += Alphabet[v >> 18 & 63];
    out += Alphabet[v >> 12 & 63];
    out += Alphabet[v >> 6 & 63];
    out += Alphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest == 1) {
    const uint32_t v = at(i) << 16;
    out += Alphabet[v >> 18 & 63];
    out += Alphabet[v >> 12 & 63];
    out += "==";
  } else if (rest == 2) {
    const uint32_t v = at(i) << 16 | at(i + 1) << 8;
    out += Alphabet[v >> 18 & 63];
    out += Alphabet[v >> 12 & 63];
    out += Alphabet[v >> 6 & 63];
    out += '=';
  }
  return out;
}

std::string Base64::Decode(std::string_view raw) {
  const std::string_view text = TrimLineEnds(raw);
  if (text.size() % 4 != 0)
    throw Base64Error("Base64 text length " + std::to_string(text.size()) + " is not a multiple of 4");
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int padding = 0;
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // '=' is padding only in the last two places of the final group; elsewhere it reaches the
      // table and is rejected.
      if (c == '=' && last && k >= 2) {
        ++padding;
        v <<= 6;
        continue;
      }
      const int8_t d = Table[static_cast<unsigned char>(c)];
      // The padding test rejects a character that follows '=', as in "TQ=A".
      if (d < 0 || padding > 0) throw Base64Error("Base64 text holds an invalid character at " + std::to_string(i + k));
      v = v << 6 | static_cast<uint32_t>(d);
    }
    // "TQ==" gives 19 << 18 | 16 << 12 = 0x4D0000 with padding 2, so only 'M' is written.
    out += static_cast<char>(v >> 16 & 0xFF);
    if (padding < 2) out += static_cast<char>(v >> 8 & 0xFF);
    if (padding < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

}  // namespace Brawler

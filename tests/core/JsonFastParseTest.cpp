/*
 * Holds ParseJsonFast to ParseJson: the same texts taken, the same values with the same number
 * types and key order, and the same reason given for a refusal. ParsesAlike runs both over one
 * text and Same walks the two results together. The texts are the game's data files, edge cases
 * written by hand, a damaged game file and deep nesting. Equal results can't show whether the
 * quick pass did the work itself, so some tests also call detail::ReadJsonFast directly.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/JsonFastParse.h"
#include "platform/core/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;

// The same value of the same types: == alone takes 5 (unsigned) for 5 (signed) and 1.0 for 1.
::testing::AssertionResult Same(const Json& a, const Json& b, const std::string& at = "$") {
  if (a.type() != b.type())
    return ::testing::AssertionFailure() << at << ": " << a.type_name() << " against " << b.type_name() << " ("
                                         << a.dump() << " / " << b.dump() << ")";
  if (a.is_object()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": object sizes differ";
    auto ia = a.begin();
    auto ib = b.begin();
    // ordered_json keeps keys in the order they were read, so stepping through both at once also
    // compares that order. The sizes are equal by now, so `ib` can't run past its end.
    for (; ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key()) return ::testing::AssertionFailure() << at << ": key " << ia.key() << " / " << ib.key();
      // `at` grows on the way down, as in "$.a[2]", so a failure names the place of the first
      // difference.
      if (auto r = Same(ia.value(), ib.value(), at + "." + ia.key()); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": array sizes differ";
    for (size_t i = 0; i < a.size(); ++i)
      if (auto r = Same(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
    return ::testing::AssertionSuccess();
  }
  if (a.is_number_float()) {
    // Bit for bit (a -0.0 stays negative).
    const double x = a.get<double>(), y = b.get<double>();
    if (std::memcmp(&x, &y, sizeof x) != 0)
      return ::testing::AssertionFailure() << at << ": " << a.dump() << " / " << b.dump();
    return ::testing::AssertionSuccess();
  }
  // Strings, booleans, nulls and integers are left here. Their types are known to be equal, so
  // this compares values alone.
  if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " / " << b.dump();
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ParsesAlike(const std::string& text, int maxDepth = engine::kMaxJsonDepth) {
  // Compared even when both take the text: a reason left behind by one of them after a success is
  // a difference too.
  std::string fastError, plainError;
  const Json fast = engine::ParseJsonFast(text, &fastError, maxDepth);
  const Json plain = engine::ParseJson(text, &plainError, maxDepth);
  if (fast.is_discarded() != plain.is_discarded())
    return ::testing::AssertionFailure() << "one refuses, the other not: " << text;
  if (fastError != plainError)
    return ::testing::AssertionFailure() << "reasons differ: " << fastError << " / " << plainError;
  if (plain.is_discarded()) return ::testing::AssertionSuccess();
  return Same(fast, plain);
}

TEST(JsonFastParse, ReadsEveryDataFileOfTheGameAsParseJsonDoes) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(engine::Assets::Root())) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    // Binary, so that the parsers see the bytes as they lie on the disk, with no line ends
    // translated.
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(ParsesAlike(text.str())) << entry.path();
    // The game's own files are all for the quick pass (none needs ParseJson).
    Json quick;
    EXPECT_TRUE(engine::detail::ReadJsonFast(text.str(), quick, engine::kMaxJsonDepth)) << entry.path();
    ++files;
  }
  // With no files found the loop would pass without having compared anything.
  EXPECT_GT(files, 0) << "no data files under " << engine::Assets::Root();
}

TEST(JsonFastParse, TakesEdgeCasesAsParseJsonDoes) {
  // The first two entries are used again by index below, so they must stay in front.
  // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds, and both parsers
  // must choose the same type for it. The last entry gives its length because it holds a zero
  // byte, where a plain C string would end.
  const std::vector<std::string> cases = {
      // numbers: signed and unsigned integers at their limits and past them, floats, exponents
      "[0, -0, 1, -1, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[0.0, -0.0, 1.5, -2.25e3, 1E+2, 1e-2, 3.14159265358979323846264338327950288, 0.1, 1e308, 4.9e-324]", "[1e400]",
      "[-1e400]", "[1e-400]", "[01]", "[1.]", "[.5]", "[+1]", "[1e]", "[-]", "[0x10]",
      // strings: escapes, surrogate pairs, UTF-8 as it stands, broken sequences
      R"(["a\"b\\c\/d\b\f\n\r\t", "\u0041\u00e9\u4e2d\ud83d\ude00", "\u0000x"])",
      "[\"caf\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80\"]", "[\"\xc3\"]", "[\"\xc0\xaf\"]", "[\"\xed\xa0\x80\"]",
      "[\"\xf4\x90\x80\x80\"]", "[\"\xff\"]", R"(["\ud83d"])", R"(["\ude00"])", R"(["\ud83dx"])", R"(["\x"])",
      R"(["\u12g4"])", "[\"a\tb\"]", "[\"open", "\"\"",
      // structure: empty containers, whitespace, duplicate keys, trailing text and commas, literals
      "{}", "[]", " \n\t{ \"a\" : [ ] , \"b\" : { } }\r\n", R"({"k": 1, "j": 2, "k": 3})", "{\"a\":1}x", "[1,]",
      "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[true, false, null]", "[tru]", "[nul]", "", "   ", "\xef\xbb\xbf{\"bom\":1}",
      "[1 2]", "{\"a\":1}{}", std::string("[\"\0\"]", 5)};
  for (const std::string& text : cases) EXPECT_TRUE(ParsesAlike(text)) << text;
  // The quick pass itself takes the good ones among them.
  Json quick;
  EXPECT_TRUE(engine::detail::ReadJsonFast(cases[0], quick, engine::kMaxJsonDepth));
  EXPECT_TRUE(engine::detail::ReadJsonFast(cases[1], quick, engine::kMaxJsonDepth));
  EXPECT_TRUE(engine::detail::ReadJsonFast(R"(["\u0041\ud83d\ude00"])", quick, engine::kMaxJsonDepth));
  // 1e400 is too large for a double. The quick pass does not take it.
  EXPECT_FALSE(engine::detail::ReadJsonFast("[1e400]", quick, engine::kMaxJsonDepth));
}

// Damaged text (a game file with bytes changed, cut short or doubled) is taken or refused as ParseJson
// takes or refuses it, with the same value. The changes are drawn from a fixed seed: the same cases
// every run.
TEST(JsonFastParse, DamagedTextIsTakenOrRefusedAsParseJsonDoes) {
  const auto original = engine::ReadWholeFile(engine::Assets::Path("prefabs/Fighter.json"));
  ASSERT_TRUE(original);
  const std::string& text = *original;
  const std::string bytes = "{}[]\",:.-+eE0123456789 \n\tantrufl\\u\xc3\xa9\x80\xff\x01";
  // The standard fixes the sequence of mt19937 but not what its distributions make of it. Taking
  // remainders of the raw draws gives the same damage with any standard library.
  std::mt19937 draw(20261228u);
  int refused = 0, taken = 0;
  for (int n = 0; n < 400; ++n) {
    std::string damaged = text;
    const int changes = 1 + static_cast<int>(draw() % 3);
    for (int c = 0; c < changes; ++c) {
      const size_t at = draw() % damaged.size();
      // Four of the eight outcomes fall to the default, which swaps a digit for a digit or a
      // letter for a letter. That often leaves the structure whole, so both counters below have
      // something to count.
      switch (draw() % 8) {
        case 0:
          damaged[at] = bytes[draw() % bytes.size()];
          break;
        case 1:
          damaged.erase(at, 1 + draw() % 8);
          break;
        case 2:
          damaged.insert(at, 1, bytes[draw() % bytes.size()]);
          break;
        case 3:
          damaged.resize(at);
          break;
        default:  // a value's digit or letter changed for another of its kind
          if (std::isdigit(static_cast<unsigned char>(damaged[at])))
            damaged[at] = static_cast<char>('0' + draw() % 10);
          else if (std::isalpha(static_cast<unsigned char>(damaged[at])))
            damaged[at] = static_cast<char>('a' + draw() % 26);
          break;
      }
      // A cut at position 0 leaves nothing, and the next change would then take a remainder by a
      // size of zero.
      if (damaged.empty()) damaged = "{";
    }
    EXPECT_TRUE(ParsesAlike(damaged)) << "case " << n;
    ++(engine::ParseJson(damaged).is_discarded() ? refused : taken);
  }
  EXPECT_GT(refused, 0) << "the damage reached the refusals";
  EXPECT_GT(taken, 0) << "some damage left JSON that reads";
}

TEST(JsonFastParse, RefusesNestingBeyondTheLimitWithParseJsonsReason) {
  // Depths from both sides of the limit. A depth equal to kMaxJsonDepth is still read; one level
  // more is refused.
  for (const int depth : {63, 64, 65, 200}) {
    std::string text = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_TRUE(ParsesAlike(text)) << depth;
    std::string objects;
    // Depth 2 gives {"a":{"a":1}}: the innermost object holds a number, so the count of objects is
    // the depth.
    for (int i = 0; i < depth; ++i) objects += "{\"a\":";
    objects += "1" + std::string(depth, '}');
    EXPECT_TRUE(ParsesAlike(objects)) << depth;
    EXPECT_EQ(engine::ParseJsonFast(text).is_discarded(), depth > engine::kMaxJsonDepth) << depth;
  }
  // Brackets inside strings are no nesting.
  EXPECT_TRUE(ParsesAlike("[\"" + std::string(100, '[') + "\"]", 2));
  // Three arrays against a limit of two, so both parsers have to honour the limit they are given
  // and not just the default.
  EXPECT_TRUE(ParsesAlike("[[[1]]]", 2));
}

}  // namespace

/*
 * Pins down three text formats: the cipher's Base64 output, Base64 itself, and the binary wrapping
 * of a string with its length. Fixed expected values catch a format change that a round trip would
 * miss, because both directions could change together. Each format must also refuse damaged input
 * with its own error type.
 */
#include <gtest/gtest.h>

#include "foundation/Base64.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PassPhrases.h"
#include "foundation/SerializedString.h"

namespace Brawler {
namespace {

TEST(MD5CryptographyTest, FixedVectorOfAnEmptyObject) {
  MD5Cryptography cipher;
  EXPECT_EQ(cipher.Encrypting("{}"), "2rG6gFQeSKA=");
  EXPECT_EQ(cipher.Decrypting("2rG6gFQeSKA="), "{}");
}

TEST(MD5CryptographyTest, RoundTripsTextOfEveryPaddingLength) {
  MD5Cryptography cipher;
  std::string text;
  for (int n = 0; n < 40; ++n) {
    const std::string sealed = cipher.Encrypting(text);
    // Padding is added even to whole blocks of 8 bytes: 0 or 7 characters give 8 bytes, and 8
    // characters give 16.
    EXPECT_EQ(Base64::Decode(sealed).size(), (text.size() / 8 + 1) * 8) << n;
    EXPECT_EQ(cipher.Decrypting(sealed), text) << n;
    text += static_cast<char>('a' + n % 26);
  }
  const std::string utf8 = "Olá, mundo — ünïcødé";
  EXPECT_EQ(cipher.Decrypting(cipher.Encrypting(utf8)), utf8);
}

// A wrong key can by chance yield valid padding, but the text and both phrases are fixed here, so
// the outcome is the same on every run.
TEST(MD5CryptographyTest, TheOtherPassPhraseFailsThePaddingCheck) {
  MD5Cryptography saves;
  MD5Cryptography data(PassPhrases::DataFiles());
  const std::string sealed = data.Encrypting("{\"points\": 700}");
  EXPECT_THROW(saves.Decrypting(sealed), CryptographyError);
}

TEST(MD5CryptographyTest, DamagedTextIsRefused) {
  MD5Cryptography cipher;
  // In order: nothing, missing padding, a character outside the alphabet, less than one cipher
  // block, a whole block that does not decrypt to valid padding, and text after the padding.
  for (const char* bad : {"", "2rG6gFQeSKA", "2rG6gFQe*KA=", "2rG6", "AAAAAAAAAAA=", "2rG6gFQeSKA=2rG6gFQeSKA="})
    EXPECT_THROW(cipher.Decrypting(bad), CryptographyError) << bad;
}

TEST(MD5CryptographyTest, WithoutAPassPhraseNothingIsEnciphered) {
  // Braces are needed: with parentheses this line would declare a function instead of an object.
  MD5Cryptography cipher{std::string()};
  EXPECT_FALSE(cipher.IsReady());
  EXPECT_THROW(cipher.Encrypting("{}"), CryptographyError);
}

TEST(Base64Test, MatchesTheStandardAlphabetAndPadding) {
  struct Case {
    std::string bytes, text;
  };
  // One, two and three bytes cover each padding length, and the last pair reaches the alphabet's
  // "+" and "/".
  const Case cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xfb\xff", "+/8="}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64::Encode(c.bytes), c.text);
    EXPECT_EQ(Base64::Decode(c.text), c.bytes);
  }
  // Line breaks are skipped, while padding inside a group, or after a single character (6 bits,
  // less than a byte), is refused.
  EXPECT_EQ(Base64::Decode("Zm9v\r\n"), "foo");
  EXPECT_THROW(Base64::Decode("Zm=v"), Base64Error);
  EXPECT_THROW(Base64::Decode("Z==="), Base64Error);
}

TEST(SerializedStringTest, ShortStringHasTheDocumentedBytes) {
  const std::string wrapped = SerializedString::Wrap("2rG6gFQeSKA=");
  // 23 header bytes, 12 of text and 1 closing byte.
  ASSERT_EQ(wrapped.size(), 36u);
  const unsigned char header[] = {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0,
                                  0,    0, 0, 0, 0, 0x06, 1,    0,    0,    0, 12};
  // The length is passed explicitly because the header starts with a zero byte, which would end a
  // C string.
  EXPECT_EQ(wrapped.substr(0, sizeof header), std::string(reinterpret_cast<const char*>(header), sizeof header));
  EXPECT_EQ(wrapped.substr(23, 12), "2rG6gFQeSKA=");
  EXPECT_EQ(static_cast<unsigned char>(wrapped.back()), 0x0B);
  EXPECT_EQ(SerializedString::Unwrap(wrapped), "2rG6gFQeSKA=");
}

TEST(SerializedStringTest, LongStringsUseAVariableLengthCount) {
  const std::string text(300, 'x');
  const std::string wrapped = SerializedString::Wrap(text);
  EXPECT_EQ(wrapped.size(), 300u + 25u);
  // Each count byte holds seven bits, lowest first, and its top bit says that another follows: 300
  // = 2 * 128 + 44, so 44 + 128 = 0xAC, then 2.
  EXPECT_EQ(static_cast<unsigned char>(wrapped[22]), 0xAC);  // 300 = 0b10_0101100
  EXPECT_EQ(static_cast<unsigned char>(wrapped[23]), 0x02);
  EXPECT_EQ(SerializedString::Unwrap(wrapped), text);
}

TEST(SerializedStringTest, AnythingElseIsRefused) {
  const std::string good = SerializedString::Wrap("abc");
  std::vector<std::string> bad = {"", "{\"a\":1}", good.substr(0, good.size() - 1), good + "x"};
  std::string wrongRecord = good;
  // Byte 17 is the record's kind, 0x06 in a good string.
  wrongRecord[17] = 0x05;
  bad.push_back(wrongRecord);
  std::string tooLong = good;
  // Byte 22 is the length, now claiming 100 characters where 3 are present.
  tooLong[22] = 100;
  bad.push_back(tooLong);
  // Six count bytes that each announce another; a 32-bit count needs at most five.
  std::string endless = good.substr(0, 22) + std::string(6, '\xff');
  bad.push_back(endless);
  for (const auto& b : bad) EXPECT_THROW(SerializedString::Unwrap(b), SerializedStringError);
}

}  // namespace
}  // namespace Brawler

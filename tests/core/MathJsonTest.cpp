/*
 * Table-driven tests of how JSON text becomes a Vector2 or a Color through
 * engine::JsonField<T>::Read. Both suites start from a value with known components, read one text
 * into it, and expect either exact components or the exact message of a RecordError. The path
 * handed to Read is the start of that message, and the failing index or key is added to it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/MathJson.h"

namespace {

using engine::Color;
using engine::RecordError;
using engine::Vector2;
using Json = nlohmann::ordered_json;

// What a vector or colour field reads from a text, starting from a known value: the value it ends
// with, or the error line it throws (which names the element that did not read).
struct VectorCase {
  const char* text;
  Vector2 expected;
  const char* error;  // null: reads
};

class VectorText : public testing::TestWithParam<VectorCase> {};

TEST_P(VectorText, ReadsOrNamesTheElement) {
  const VectorCase& c = GetParam();
  // Neither start value is zero, so a component that the text omits or sets to null is seen to
  // keep its old value: {"x": 3} ends as (3, 8).
  Vector2 v{7.0f, 8.0f};
  try {
    engine::JsonField<Vector2>::Read(Json::parse(c.text), v, "arm.offset");
    // A row that names an error must not get this far. The assertion returns before the
    // placeholder expected value would be compared.
    ASSERT_EQ(c.error, nullptr) << "no error for " << c.text;
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
  } catch (const RecordError& e) {
    ASSERT_NE(c.error, nullptr) << e.what();
    EXPECT_EQ(std::string(e.what()), c.error);
  }
}

// Null depends on the form: in an object it leaves the component alone, in an array it is an
// error. The largest finite float, 3.4028234663852886e38, must still fit, while 1e39 is a valid
// double but too large for a float.
INSTANTIATE_TEST_SUITE_P(
    MathJson, VectorText,
    testing::Values(VectorCase{"[1.5, -2]", {1.5f, -2.0f}, nullptr}, VectorCase{"[3, 4]", {3.0f, 4.0f}, nullptr},
                    VectorCase{R"({"x": 3})", {3.0f, 8.0f}, nullptr},
                    VectorCase{R"({"y": -1, "x": null})", {7.0f, -1.0f}, nullptr},
                    VectorCase{"[3.4028234663852886e38, -3.4028234663852886e38]",
                               {3.4028234663852886e38f, -3.4028234663852886e38f},
                               nullptr},
                    VectorCase{R"([1, "2"])", {}, "arm.offset[1]: expected a number"},
                    VectorCase{"[null, 2]", {}, "arm.offset[0]: expected a number"},
                    VectorCase{"[1e39, 0]", {}, "arm.offset[0]: number 1e+39 is out of range"},
                    VectorCase{"[0, -1e39]", {}, "arm.offset[1]: number -1e+39 is out of range"},
                    VectorCase{R"({"x": true})", {}, "arm.offset.x: expected a number"},
                    VectorCase{"[1]", {}, "arm.offset: expected [x, y]"},
                    VectorCase{"5", {}, R"(arm.offset: expected a vector {"x":..,"y":..} or [x, y])"}));

struct ColorCase {
  const char* text;
  Color expected;
  const char* error;
};

class ColorText : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorText, ReadsOrNamesTheElement) {
  const ColorCase& c = GetParam();
  Color color{0.1f, 0.2f, 0.3f, 0.4f};
  try {
    engine::JsonField<Color>::Read(Json::parse(c.text), color, "tint");
    ASSERT_EQ(c.error, nullptr) << "no error for " << c.text;
    EXPECT_EQ(color.r, c.expected.r);
    EXPECT_EQ(color.g, c.expected.g);
    EXPECT_EQ(color.b, c.expected.b);
    EXPECT_EQ(color.a, c.expected.a);
  } catch (const RecordError& e) {
    ASSERT_NE(c.error, nullptr) << e.what();
    EXPECT_EQ(std::string(e.what()), c.error);
  }
}

// An array of three sets alpha to 1 instead of keeping the starting 0.4. An object keeps the
// channels it omits or sets to null, so {"g": 1, "a": null} ends as (0.1, 1, 0.3, 0.4).
INSTANTIATE_TEST_SUITE_P(MathJson, ColorText,
                         testing::Values(ColorCase{"[1, 0.5, 0]", {1.0f, 0.5f, 0.0f, 1.0f}, nullptr},
                                         ColorCase{"[0, 0, 1, 0.25]", {0.0f, 0.0f, 1.0f, 0.25f}, nullptr},
                                         ColorCase{R"({"g": 1, "a": null})", {0.1f, 1.0f, 0.3f, 0.4f}, nullptr},
                                         ColorCase{R"([0, 0, 0, "x"])", {}, "tint[3]: expected a number"},
                                         ColorCase{"[0, 1e40, 0]", {}, "tint[1]: number 1e+40 is out of range"},
                                         ColorCase{R"({"b": "blue"})", {}, "tint.b: expected a number"},
                                         ColorCase{"[0, 0]", {}, "tint: expected [r, g, b] or [r, g, b, a]"}));

}  // namespace

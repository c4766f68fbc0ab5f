/*
 * Converts vectors and colours to JSON objects and back. Writing uses the object form; reading
 * picks a branch by the JSON type, and arrays and objects both send their numbers through Number,
 * which falls back on JsonField<float> for what it cannot take itself. Array and string forms
 * replace the whole value once every part has been read, while the object form changes just the
 * members it finds.
 */
#include "platform/core/MathJson.h"

#include <limits>

namespace engine {
namespace {

// A number of a vector or a colour, read as JsonField<float> reads it. Templates and scenes read
// thousands of them each round: the element's path (`path()`), which only an error line needs, is
// made only for a number that does not read.
template <class Path>
float Number(const nlohmann::ordered_json& j, Path&& path) {
  if (j.is_number()) {
    const double v = j.get<double>();
    // Converting a double beyond float's range is undefined, so 1e39 goes on to JsonField<float>
    // below. The test is negated so that NaN, which fails both comparisons, is cast here.
    if (!(v > std::numeric_limits<float>::max() || v < std::numeric_limits<float>::lowest()))
      return static_cast<float>(v);
  }
  // Starts at 0, which is the result if Read leaves the value untouched.
  float f = 0.0f;
  JsonField<float>::Read(j, f, path());
  return f;
}

float Element(const nlohmann::ordered_json& j, size_t index, const std::string& path) {
  return Number(j[index], [&] { return detail::ElementPath(path, index); });
}

// Reads the listed members of an object into floats, keeping those the object leaves out.
template <size_t N>
void ReadMembers(const nlohmann::ordered_json& j, const char* const (&names)[N], float* (&&out)[N],
                 const std::string& path) {
  for (size_t i = 0; i < N; ++i) {
    auto it = j.find(names[i]);
    // Null counts as left out: {"x":null,"y":2} changes y alone. Members are stored one by one, so
    // those before a failing one stay changed.
    if (it != j.end() && !it->is_null()) *out[i] = Number(*it, [&] { return detail::MemberPath(path, names[i]); });
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void JsonField<Vector2>::Write(nlohmann::ordered_json& j, const Vector2& v) {
  j = nlohmann::ordered_json::object();
  j["x"] = v.x;
  j["y"] = v.y;
}

void JsonField<Vector2>::Read(const nlohmann::ordered_json& j, Vector2& v, const std::string& path) {
  if (j.is_array()) {
    if (j.size() != 2) throw RecordError(path, "expected [x, y]");
    v = {Element(j, 0, path), Element(j, 1, path)};
    return;
  }
  if (!j.is_object()) throw RecordError(path, "expected a vector {\"x\":..,\"y\":..} or [x, y]");
  static const char* const names[] = {"x", "y"};
  ReadMembers(j, names, {&v.x, &v.y}, path);
}

void JsonField<Color>::Write(nlohmann::ordered_json& j, const Color& c) {
  j = nlohmann::ordered_json::object();
  j["r"] = c.r;
  j["g"] = c.g;
  j["b"] = c.b;
  j["a"] = c.a;
}

void JsonField<Color>::Read(const nlohmann::ordered_json& j, Color& c, const std::string& path) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // The length check also guarantees that each digit pair below is complete.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      throw RecordError(path, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    float parts[4] = {1, 1, 1, 1};
    // i steps over digit pairs after the '#', k over channels: "#FF8000" gives 255/255 = 1,
    // 128/255 = about 0.5 and 0, and alpha keeps its 1.
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) throw RecordError(path, "bad hex digit in colour \"" + s + "\"");
      parts[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    c = {parts[0], parts[1], parts[2], parts[3]};
    return;
  }
  if (j.is_array()) {
    if (j.size() != 3 && j.size() != 4) throw RecordError(path, "expected [r, g, b] or [r, g, b, a]");
    // Three elements make the colour opaque, whereas an object without "a" keeps the old alpha.
    c = {Element(j, 0, path), Element(j, 1, path), Element(j, 2, path), j.size() == 4 ? Element(j, 3, path) : 1.0f};
    return;
  }
  if (!j.is_object()) throw RecordError(path, "expected a colour");
  static const char* const names[] = {"r", "g", "b", "a"};
  ReadMembers(j, names, {&c.r, &c.g, &c.b, &c.a}, path);
}

}  // namespace engine

#pragma once
// The values a remote call, a room event or a streamed view carries.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct NetVector2 {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const NetVector2&) const = default;
};

// std::monostate is an empty position: the sender left it out, the receiver sees the
// default of the type it expects there (0, 0.0, false, "", the zero vector).
using NetValue = std::variant<std::monostate, std::int32_t, float, bool, std::string, NetVector2>;
using NetValues = std::vector<NetValue>;

enum class NetValueType : std::uint8_t { Empty, Int, Float, Bool, String, Vector2 };

inline NetValueType TypeOf(const NetValue& value) { return static_cast<NetValueType>(value.index()); }
const char* NetValueTypeName(NetValueType type);

}  // namespace engine

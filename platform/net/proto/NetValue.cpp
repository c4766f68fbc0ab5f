/*
 * Turns a type tag into a fixed lowercase word with static lifetime; a number outside the
 * enumeration gives "unknown" rather than running off the end.
 */
#include "platform/net/proto/NetValue.h"

namespace engine {

const char* NetValueTypeName(NetValueType type) {
  switch (type) {
    case NetValueType::Empty:
      return "empty";
    case NetValueType::Int:
      return "int";
    case NetValueType::Float:
      return "float";
    case NetValueType::Bool:
      return "bool";
    case NetValueType::String:
      return "string";
    case NetValueType::Vector2:
      return "vector2";
  }
  return "unknown";
}

}  // namespace engine

/*
 * Parses settings text in stages, each of which can fail with its own message.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/core/Record.h"

namespace engine {

bool PhysicsSettings::FromJsonText(const std::string& text, PhysicsSettings& out, std::string* error) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = "not valid JSON";
    return false;
  }
  if (!j.is_object()) {
    if (error) *error = "expected a JSON object";
    return false;
  }
  // Filled apart from out, so a failure halfway leaves no mixture of old and new values.
  PhysicsSettings fresh;
  if (!TryPopulateFromJson(fresh, j, error)) return false;
  out = std::move(fresh);
  return true;
}

}  // namespace engine

#pragma once
// Something whose properties an animator can key: a component implements it to expose named
// numbers ("color.a", "enabled") and named texts ("sprite"). Transforms and the active flag are
// keyed by the animator itself.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AnimationTarget {
 public:
  virtual ~AnimationTarget() = default;
  /// Sets a number property; false when there is no such property.
  virtual bool SetAnimatedFloat(std::string_view property, float value) = 0;
  virtual std::optional<float> GetAnimatedFloat(std::string_view property) const = 0;
  /// Sets a text property (a sprite by its asset path); false when there is no such property.
  virtual bool SetAnimatedText(std::string_view /*property*/, const std::string& /*value*/) { return false; }
  virtual std::optional<std::string> GetAnimatedText(std::string_view /*property*/) const { return std::nullopt; }
};

}  // namespace engine

#pragma once
// Drawing settings shared by renderers: a colour, the main texture's offset and scale (the
// image repeats), and named number and colour properties that effects and the interface read.
// Renderers share a material until one asks for its own copy (Drawable's material()).
#include <map>
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : name_(std::move(name)) {}
  /// A separate copy (a renderer's own material).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& name() const { return name_; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  Vector2 mainTextureOffset() const { return offset_; }
  void setMainTextureOffset(Vector2 o) { offset_ = o; }
  Vector2 mainTextureScale() const { return scale_; }
  void setMainTextureScale(Vector2 s) { scale_ = s; }

  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  /// The property's value, or `fallback` when it was never set.
  float GetFloat(const std::string& property, float fallback = 0.0f) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
  }
  void SetColor(const std::string& property, Color value) { colors_[property] = value; }
  Color GetColor(const std::string& property, Color fallback = Color::white()) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
  }
  /// Named texture properties (asset paths of images), for effects that read a second picture.
  void SetTexture(const std::string& property, std::string assetPath) { textures_[property] = std::move(assetPath); }
  std::string GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
  }
  bool HasProperty(const std::string& property) const {
    return floats_.count(property) || colors_.count(property) || textures_.count(property);
  }

  template <class V>
  void Fields(V& v) {
    v("name", name_);
    v("color", color_);
    v("mainTextureOffset", offset_);
    v("mainTextureScale", scale_);
    v("floats", floats_);
    v("colors", colors_);
    v("textures", textures_);
  }

 private:
  std::string name_;
  Color color_ = Color::white();
  Vector2 offset_{};
  Vector2 scale_{1.0f, 1.0f};
  std::map<std::string, float> floats_;
  std::map<std::string, Color> colors_;
  std::map<std::string, std::string> textures_;
};

}  // namespace engine

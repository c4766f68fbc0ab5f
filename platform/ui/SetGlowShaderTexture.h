#pragma once
// Feeds a glow material the picture an image shows: SetTexture puts the sprite on the image and
// into the material's texture property; the property gets its old picture back when this goes.
// The material is shared by every image that glows with it.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/ui/UiImage.h"

namespace engine {

class SetGlowShaderTexture : public Component {
 public:
  static constexpr const char* kTextureProperty = "Texture2D_6C807599";

  std::string prevTex;
  Ref<UiImage> im;
  std::shared_ptr<Material> material;

  void Start() override;
  void OnDestroy() override;
  /// Shows `tex` (a sprite's asset path) on the own image and in the glow material.
  void SetTexture(const std::string& tex);

  template <class V>
  void Fields(V& v) {
    v("im", im);
    v("material", material);
  }
};

}  // namespace engine

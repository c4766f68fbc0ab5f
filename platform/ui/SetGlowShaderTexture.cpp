/*
 * Start remembers the material's texture so that OnDestroy can write it back; a SetTexture call
 * before Start would make the new picture the remembered one.
 */
#include "platform/ui/SetGlowShaderTexture.h"

#include "platform/core/GameObject.h"

namespace engine {

void SetGlowShaderTexture::Start() {
  if (material) prevTex = material->GetTexture(kTextureProperty);
}

void SetGlowShaderTexture::SetTexture(const std::string& tex) {
  im = gameObject()->GetComponent<UiImage>();
  if (im) im->setSpritePath(tex);
  if (material) material->SetTexture(kTextureProperty, tex);
}

void SetGlowShaderTexture::OnDestroy() {
  if (material) material->SetTexture(kTextureProperty, prevTex);
}

}  // namespace engine

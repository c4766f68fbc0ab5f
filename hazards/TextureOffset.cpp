/*
 * Adds each frame's share of the scroll to the offset read back from the material, so its y value
 * is kept. Without a renderer nothing happens.
 */
#include "hazards/TextureOffset.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Brawler::Level {

void TextureOffset::Start() { rend = GetComponent<engine::Drawable>(); }

void TextureOffset::Update() {
  if (!rend) return;
  engine::Material& material = rend->material();
  offset = material.mainTextureOffset();
  offset.x += speed * engine::Time::deltaTime();
  material.setMainTextureOffset(offset);
}

void TextureOffset::OnDisable() {
  if (rend) rend->material().setMainTextureOffset({0, 0});
}

}  // namespace Brawler::Level

#include "platform/render/Texture.h"

#include <SDL.h>

namespace engine {

Texture::~Texture() {
  if (sdl) SDL_DestroyTexture(sdl);
}

}  // namespace engine

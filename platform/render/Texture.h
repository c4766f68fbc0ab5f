#pragma once
// A picture as the drawing target holds it: an SDL texture on a window's renderer, or a copy of
// its pixels for the software rasterizer of an off-screen target.
#include <cstdint>
#include <vector>

struct SDL_Texture;

namespace engine {

struct Texture {
  Texture() = default;
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  SDL_Texture* sdl = nullptr;    // a window's texture (destroyed with this)
  std::vector<uint32_t> pixels;  // off-screen: ARGB8888, straight alpha, width * height, rows top-down
  int width = 0;
  int height = 0;
  // Off-screen, for pictures loaded from files: for each row of texels the columns [first, end)
  // outside which it is clear, as first | end << 16 (empty when not known: nothing is skipped).
  std::vector<uint32_t> rowExtents;
};

}  // namespace engine

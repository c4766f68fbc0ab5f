/*
 * Wraps an SDL surface that the image owns from creation until its destructor frees it. Both
 * factories produce the same RGBA32 layout, whatever the source, and PixelAt relies on that to
 * read four bytes per pixel. Failures give null rather than a half-made image.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/core/Log.h"

namespace engine {

std::shared_ptr<Image> Image::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Warning("Image: cannot load '" + path + "': " + IMG_GetError());
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    Log::Warning("Image: cannot convert '" + path + "': " + SDL_GetError());
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<Image> image(new Image());
  image->surface_ = converted;
  image->width_ = converted->w;
  image->height_ = converted->h;
  image->path_ = path;
  return image;
}

std::shared_ptr<Image> Image::FromRgba(int width, int height, std::span<const uint8_t> rgba) {
  // The size must match exactly: 2 by 3 pixels need 24 bytes. Widening before multiplying keeps
  // the product from overflowing int.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Warning("Image: pixel data does not match its size");
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4.
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  }
  std::shared_ptr<Image> image(new Image());
  image->surface_ = surface;
  image->width_ = width;
  image->height_ = height;
  return image;
}

Rgba8 Image::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch +
                     static_cast<size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};  // RGBA32 is r, g, b, a in memory
}

Image::~Image() {
  if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace engine

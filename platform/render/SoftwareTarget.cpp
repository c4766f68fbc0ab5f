/*
 * Owns a 32-bit surface in memory and hands its pixels to the rasterizer, which is switched to
 * holding fills and batches back. Reading pixels or saving a PNG therefore runs the rasterizer's
 * Finish first, since the surface lacks the waiting drawing until then. Pictures enter through
 * MakeTexture, which converts them to the surface's own pixel layout and packs their rows.
 */
#include "platform/render/SoftwareTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Texture.h"

namespace engine {

std::unique_ptr<SoftwareTarget> SoftwareTarget::Create(int width, int height) {
  std::unique_ptr<SoftwareTarget> t(new SoftwareTarget());
  t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!t->surface_) {
    Log::Error(std::string("Renderer: cannot make an off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  // SDL gives the pitch in bytes and the rasterizer wants it in pixels of four bytes: a pitch of
  // 400 becomes 100.
  t->rasterizer_.SetTarget(static_cast<uint32_t*>(t->surface_->pixels), width, height, t->surface_->pitch / 4);
  t->rasterizer_.SetHeld(true);
  return t;
}

SoftwareTarget::~SoftwareTarget() {
  // The surface is null when Create gave up and dropped the half-made target.
  if (surface_) SDL_FreeSurface(surface_);
}

bool SoftwareTarget::ReadSize(int& width, int& height) {
  width = surface_->w;
  height = surface_->h;
  return true;
}

std::unique_ptr<Texture> SoftwareTarget::MakeTexture(SDL_Surface* surface) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) {
    Log::Warning(std::string("Renderer: cannot convert a picture: ") + SDL_GetError());
    return nullptr;
  }
  auto texture = std::make_unique<Texture>();
  texture->width = argb->w;
  texture->height = argb->h;
  texture->pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
  // Copied row by row because SDL may pad a surface's rows, while the texture keeps them tightly
  // packed.
  for (int y = 0; y < argb->h; ++y) {
    std::memcpy(texture->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(argb->w),
                static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(argb->pitch),
                static_cast<size_t>(argb->w) * 4);
  }
  SDL_FreeSurface(argb);
  texture->MeasureRows();
  return texture;
}

void SoftwareTarget::Fill(const PixelRect* rect, Rgba8 c) {
  // Opaque red (255, 0, 0, 255) packs to 0xFFFF0000.
  const uint32_t argb =
      static_cast<uint32_t>(c.a) << 24 | static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
  rasterizer_.Fill(rect ? *rect : PixelRect{0, 0, surface_->w, surface_->h}, argb);
}

Rgba8 SoftwareTarget::ReadPixel(int x, int y) {
  // Runs before the bounds test, so even a read outside the surface, which gives a zero colour,
  // draws what waits.
  rasterizer_.Finish();
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
  const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  uint32_t value;
  std::memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
  Rgba8 p;
  SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
  return p;
}

bool SoftwareTarget::ReadPixels(std::span<Rgba8> out, int width, int height) {
  // The sizes must match exactly. A refused read returns before Finish, so the held commands keep
  // waiting and `out` is untouched.
  if (width != surface_->w || height != surface_->h ||
      out.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return false;
  rasterizer_.Finish();
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    for (int x = 0; x < width; ++x) {
      uint32_t v;
      std::memcpy(&v, row + static_cast<size_t>(x) * 4, 4);
      out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = {
          static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
          static_cast<uint8_t>(v >> 24)};
    }
  }
  return true;
}

bool SoftwareTarget::SavePng(const std::string& path) {
  rasterizer_.Finish();
  return PngWriter::Save(surface_, path);
}

}  // namespace engine

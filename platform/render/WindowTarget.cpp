/*
 * Draws fills and triangle batches into a window through one SDL renderer and reads the pixels
 * back. Create starts SDL's video, opens the window and then makes the renderer; the destructor
 * undoes these steps in reverse, also for a half-built object. Fill, SetClip and Draw work on the
 * frame being built, which Present shows. Pixels are to be read before Present, since SDL does not
 * promise the back buffer's contents after it.
 */
#include "platform/render/WindowTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

// Alpha, like a value outside the enum, leaves the switch and gets ordinary alpha blending.
SDL_BlendMode ToSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add:
      return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply:
      return SDL_BLENDMODE_MOD;
    case BlendMode::Alpha:
      break;
  }
  return SDL_BLENDMODE_BLEND;
}

// x1 and y1 lie just outside the rectangle: x0 = 10 and x1 = 30 give a width of 20.
SDL_Rect ToSdl(const PixelRect& r) { return SDL_Rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0}; }

}  // namespace

// Draw casts BatchVertex arrays to SDL_Vertex, so the size and the offsets of colour and texture
// coordinates must agree; a mismatch stops the build here.
static_assert(sizeof(SDL_Vertex) == sizeof(BatchVertex), "SDL_Vertex layout");
static_assert(offsetof(BatchVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(BatchVertex, u) == offsetof(SDL_Vertex, tex_coord));

std::unique_ptr<WindowTarget> WindowTarget::Create(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("Renderer: no video: ") + SDL_GetError());
    return nullptr;
  }
  // std::make_unique cannot reach the private constructor. From here on an early return destroys
  // t, which releases whatever was made so far.
  std::unique_ptr<WindowTarget> t(new WindowTarget());
  t->videoStarted_ = true;
  t->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::clamp(width, 64, 8192), std::clamp(height, 64, 8192),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!t->window_) {
    Log::Warning(std::string("Renderer: cannot open a window: ") + SDL_GetError());
    return nullptr;  // the destructor closes the video subsystem
  }
  // The machine's accelerated renderer where it has one, else SDL's software one.
  t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_ACCELERATED);
  if (!t->renderer_) t->renderer_ = SDL_CreateRenderer(t->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!t->renderer_) {
    Log::Warning(std::string("Renderer: cannot make a window renderer: ") + SDL_GetError());
    return nullptr;
  }
  return t;
}

WindowTarget::~WindowTarget() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The size is in real pixels, which on a high-DPI screen can exceed the window's own size. On
// failure width and height keep their old values.
bool WindowTarget::ReadSize(int& width, int& height) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  return true;
}

std::unique_ptr<Texture> WindowTarget::MakeTexture(SDL_Surface* surface) {
  SDL_Texture* sdl = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!sdl) {
    Log::Warning(std::string("Renderer: cannot upload a picture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  auto texture = std::make_unique<Texture>();
  texture->sdl = sdl;
  texture->width = surface->w;
  texture->height = surface->h;
  return texture;
}

void WindowTarget::Fill(const PixelRect* rect, Rgba8 color) {
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  if (!rect) {
    SDL_RenderClear(renderer_);
    return;
  }
  SDL_Rect r = ToSdl(*rect);
  // Without blending the colour replaces what is there, alpha included. Draw sets its own mode
  // again, so this one does not leak into it.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &r);
}

void WindowTarget::SetClip(const PixelRect* rect) {
  if (!rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r = ToSdl(*rect);
  SDL_RenderSetClipRect(renderer_, &r);
}

void WindowTarget::Draw(const DrawBatch& batch) {
  const auto vertices = batch.vertices();
  const auto indices = batch.indices();
  SDL_BlendMode mode = ToSdl(batch.blend());
  // SDL blends untextured triangles by the renderer's mode and textured ones by the texture's, so
  // both are set, and on every draw because batches with different modes may share a texture.
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_Texture* sdl = batch.texture() ? batch.texture()->sdl : nullptr;
  if (sdl) SDL_SetTextureBlendMode(sdl, mode);
  SDL_RenderGeometry(renderer_, sdl, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                     static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
}

void WindowTarget::Finish() { SDL_RenderFlush(renderer_); }

void WindowTarget::Present() { SDL_RenderPresent(renderer_); }

Rgba8 WindowTarget::ReadPixel(int x, int y) {
  uint8_t rgba[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return {};
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

bool WindowTarget::ReadPixels(std::span<Rgba8> out, int width, int height) {
  // The buffer must fit exactly: 640 by 480 needs 307200 pixels, read in rows of 2560 bytes.
  if (out.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
  static_assert(sizeof(Rgba8) == 4, "a pixel is four bytes, in RGBA32's order");
  SDL_Rect r{0, 0, width, height};
  return SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) == 0;
}

bool WindowTarget::SavePng(const std::string& path) {
  int w = 0, h = 0;
  if (!ReadSize(w, h)) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  // The file is written only after a successful read, and the surface is freed either way.
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
            PngWriter::Save(shot, path);
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine

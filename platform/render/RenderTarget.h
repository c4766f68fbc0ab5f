#pragma once
// Where the renderer's pixels go: a window's SDL renderer (accelerated where the machine has
// one), or an off-screen surface drawn by the software rasterizer. The renderer decides what to
// draw; a target only fills, clips, draws batches of triangles and gives its pixels back.
#include <memory>
#include <span>
#include <string>

#include "platform/render/DrawBatch.h"
#include "platform/render/Image.h"

struct SDL_Surface;

namespace engine {

struct Texture;

/// A rectangle of whole pixels, [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  /// True for an off-screen surface.
  virtual bool offscreen() const = 0;
  /// The size in pixels now (a window's may change between frames); false when unknown.
  virtual bool ReadSize(int& width, int& height) = 0;
  /// A texture of a surface's pixels; null with a log line when it cannot be made.
  virtual std::unique_ptr<Texture> MakeTexture(SDL_Surface* surface) = 0;
  /// Sets every pixel of the rectangle (the whole target when null) to a colour, without blending
  /// and whatever the clip.
  virtual void Fill(const PixelRect* rect, Rgba8 color) = 0;
  /// Narrows drawing to a rectangle (null: the whole target).
  virtual void SetClip(const PixelRect* rect) = 0;
  /// Draws a batch's triangles with its texture and blend mode.
  virtual void Draw(const DrawBatch& batch) = 0;
  /// Makes sure everything asked is drawn.
  virtual void Finish() = 0;
  /// Shows the frame (a window).
  virtual void Present() = 0;
  /// One pixel of what is drawn (transparent black outside).
  virtual Rgba8 ReadPixel(int x, int y) = 0;
  /// Every pixel of what is drawn, rows top-down, into `out` (width * height of the size given,
  /// which must be the target's). False when they cannot be read.
  virtual bool ReadPixels(std::span<Rgba8> out, int width, int height) = 0;
  /// Saves what is drawn as a PNG (written next to it and renamed). False + log on failure.
  virtual bool SavePng(const std::string& path) = 0;
};

}  // namespace engine

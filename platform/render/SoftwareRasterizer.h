#pragma once
// Draws batches of triangles into 32-bit pixels (ARGB8888) on the CPU, for off-screen frames:
// flat, per-corner and textured colours, alpha, additive and multiplying blends, and a clip.
//
// A pixel is drawn when its centre lies inside the triangle; a centre exactly on an edge shared
// by two triangles goes to one of them only, so that fans and strips blend every pixel once.
// Textures are sampled at the nearest texel. Each triangle walks only the rows it covers and,
// in each row, only the span between its edges.
#include <cstdint>
#include <span>

#include "platform/render/DrawBatch.h"
#include "platform/render/RenderTarget.h"

namespace engine {

struct Texture;

class SoftwareRasterizer {
 public:
  /// Draws into `pixels`: `width` x `height`, rows `pitch` pixels apart. Resets the clip.
  void SetTarget(uint32_t* pixels, int width, int height, int pitch);
  /// Narrows drawing to a rectangle (null: the whole target).
  void SetClip(const PixelRect* rect);
  /// Sets every pixel of a rectangle (cut to the target, not the clip) to a colour.
  void Fill(PixelRect rect, uint32_t argb);
  /// Triangles of three indices each into `vertices`; indices out of range drop their triangle.
  void DrawTriangles(std::span<const BatchVertex> vertices, std::span<const int> indices, const Texture* texture,
                     BlendMode blend);

 private:
  void DrawTriangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const Texture* texture,
                    BlendMode blend);

  uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  PixelRect clip_;
};

}  // namespace engine

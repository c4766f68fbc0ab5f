#pragma once
// Draws batches of triangles into 32-bit pixels (ARGB8888) on the CPU, for off-screen frames:
// flat, per-corner and textured colours, alpha, additive and multiplying blends, and a clip.
//
// A pixel is drawn when its centre lies inside the shape; a centre exactly on an edge shared by
// two shapes goes to one of them only, so that meshes and rings blend every pixel once. Textures
// are sampled at the nearest texel. A flat convex fan (every filled shape) is drawn as one
// polygon rather than as its thin triangles, walking only the rows it covers and, in each row,
// only the span between its two sides.
#include <cstdint>
#include <span>
#include <vector>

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
  /// Draws a batch: its flat convex fans as polygons, everything else as triangles (indices out of
  /// range drop their triangle).
  void Draw(const DrawBatch& batch);

 private:
  /// Fills a convex polygon of n corners (in order around it, either way). `cutAtDiagonal`: the
  /// polygon is the rectangle of two triangles (corners 0, 1, 2 and 0, 2, 3) that share one plane
  /// of texture coordinates, and each row is drawn as those triangles draw it.
  void FillConvex(const BatchVertex* const* corners, int n, const Texture* texture, BlendMode blend,
                  bool cutAtDiagonal = false);

  uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  PixelRect clip_;
  std::vector<const BatchVertex*> corners_;  // reused
};

}  // namespace engine

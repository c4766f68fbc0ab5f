#pragma once
// Draws batches of triangles into 32-bit pixels (ARGB8888) on the CPU, for off-screen frames:
// flat, per-corner and textured colours, alpha, additive and multiplying blends, and a clip.
//
// A pixel is drawn when its centre lies inside the shape; a centre exactly on an edge shared by
// two shapes goes to one of them only, so that meshes and rings blend every pixel once. Textures
// are sampled at the nearest texel. A flat convex fan (every filled shape) is drawn as one
// polygon rather than as its thin triangles, walking only the rows it covers and, in each row,
// only the span between its two sides.
//
// Held (SetHeld), the fills and batches of a frame wait until Finish and are then drawn in the
// order given, but a pixel that a later opaque fill, flat shape or picture writes over anyway is
// not drawn first: the sky under the ground, the far hills under the near ones. Which pixels a
// later one covers is found by walking its rows as its drawing does, so the frame is the same
// pixel for pixel as when everything is drawn at once. The frame is drawn in bands of rows that
// stay in the processor's cache while every command draws its part of them. A small picture in
// a tint (a faint stick, a coloured text) is drawn from a copy of it in that tint.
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
  /// range drop their triangle). Held, the batch is copied and drawn at Finish.
  void Draw(const DrawBatch& batch);

  /// Whether fills and batches wait for Finish (false, the default: they are drawn at once).
  /// Turning it off draws what waits.
  void SetHeld(bool held);
  /// Draws everything that waits (nothing when nothing does).
  void Finish();
  /// How many fills and batches wait.
  size_t waiting() const { return commands_.size(); }

 private:
  /// A stretch of a row [x0, x1) that a later command writes over opaquely (x0 >= x1: none).
  struct Cover {
    int command = 0;
    int x0 = 0, x1 = 0;
  };
  /// A fill or a batch held for Finish, with the clip it was given under; a batch's corners,
  /// indices and runs are the ranges of the held ones.
  struct Command {
    bool fill = false;
    PixelRect rect;     // a fill's rectangle; the rows (y0, y1) a batch's corners reach
    uint32_t argb = 0;  // a fill's colour
    PixelRect clip;
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0, firstRun = 0, runCount = 0;
  };
  /// What a walk over rows does with each span: draws it, or (for Finish's first pass) notes which
  /// of its pixels it writes opaquely.
  enum class Pass { Draw, Measure };

  void FillNow(PixelRect rect, uint32_t argb);
  void DrawTriangles(std::span<const BatchVertex> vertices, std::span<const int> indices,
                     std::span<const DrawBatch::Run> runs, const Texture* texture, BlendMode blend);
  /// Fills a convex polygon of n corners (in order around it, either way). `cutAtDiagonal`: the
  /// polygon is the rectangle of two triangles (corners 0, 1, 2 and 0, 2, 3) that share one plane
  /// of texture coordinates, and each row is drawn as those triangles draw it.
  void FillConvex(const BatchVertex* const* corners, int n, const Texture* texture, BlendMode blend,
                  bool cutAtDiagonal = false);
  /// A picture's copy with every texel multiplied by a colour (bytes), made when the tint is drawn
  /// in a second frame; null until then (a tint that changes every frame, as a particle's, is
  /// multiplied texel by texel instead).
  const Texture* TintedCopy(const Texture& texture, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
  /// Adds [x0, x1) of row y to what the command being measured covers.
  void AddCover(int y, int x0, int x1);
  /// What commands after the one being drawn cover of row y.
  Cover CoverOf(int y);

  uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int pitch_ = 0;
  PixelRect clip_;
  std::vector<const BatchVertex*> corners_;  // reused

  bool held_ = false;
  Pass pass_ = Pass::Draw;
  int command_ = -1;  // the held command being drawn or measured (-1: drawing at once)
  std::vector<Command> commands_;
  std::vector<BatchVertex> heldVertices_;
  std::vector<int> heldIndices_;
  std::vector<DrawBatch::Run> heldRuns_;
  // For each row, what the commands from some command on cover, as that command's index and the
  // stretch (one per row: the longest when two do not meet), the last command first; and where the
  // drawing pass has got to in each list. Kept between frames so that a frame allocates nothing.
  std::vector<std::vector<Cover>> rowCovers_;
  std::vector<int> rowCursor_;
  long frames_ = 0;  // held frames drawn: tints are told apart by the frame they were last drawn in
};

}  // namespace engine

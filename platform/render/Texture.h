#pragma once
// A picture as the drawing target holds it: an SDL texture on a window's renderer, or a copy of
// its pixels for the software rasterizer of an off-screen target.
#include <cstdint>
#include <memory>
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
  // Off-screen, for pictures loaded from files: each row of texels cut into runs of clear, opaque
  // and partly clear texels, left to right. Row y's runs are rowRuns[rowRunStart[y]] up to
  // rowRuns[rowRunStart[y + 1]], each as its end column | kind << 16 (empty when not known).
  enum RunKind : uint32_t { kClearRun = 0, kOpaqueRun = 1, kPartRun = 2 };
  std::vector<uint32_t> rowRuns;
  std::vector<uint32_t> rowRunStart;
  // Off-screen, for pictures loaded from files: for each row of texels its longest opaque run as
  // first | end << 16 (first == end: none; empty when not known).
  std::vector<uint32_t> rowLongestOpaque;
  bool anyOpaque = false;  // whether any texel is opaque (known with the runs)

  // Off-screen: copies of this picture with every texel multiplied by a colour, as the software
  // rasterizer multiplies them (it makes one for a tint drawn in two frames and keeps the tints of
  // the last few used).
  struct Tinted {
    uint32_t argb = 0;
    long lastFrame = 0;
    std::unique_ptr<Texture> texture;  // null while the tint has been drawn in one frame only
  };
  mutable std::vector<Tinted> tinted;

  /// Fills rowExtents, the runs and the longest opaque runs from the pixels (pictures up to 65535
  /// texels wide).
  void MeasureRows();
};

}  // namespace engine

/*
 * Releases the SDL texture and scans the pixel copy once, row by row, to record where each row is
 * clear, opaque or in between, so that drawing can look this up instead of testing each texel.
 */
#include "platform/render/Texture.h"

#include <SDL.h>

namespace engine {

Texture::~Texture() {
  if (sdl) SDL_DestroyTexture(sdl);
}

void Texture::MeasureRows() {
  rowExtents.clear();
  rowRuns.clear();
  rowRunStart.clear();
  rowLongestOpaque.clear();
  anyOpaque = false;
  // Columns are packed into 16 bits, and an end column can equal the width, hence the limit. On a
  // bad size or too few pixels the tables stay empty.
  if (width <= 0 || width > 0xFFFF || height <= 0 ||
      pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return;
  }
  rowExtents.resize(static_cast<size_t>(height));
  rowLongestOpaque.resize(static_cast<size_t>(height));
  rowRunStart.reserve(static_cast<size_t>(height) + 1);
  auto kindOf = [](uint32_t p) {
    const uint32_t a = p >> 24;
    return a == 0 ? kClearRun : (a == 255 ? kOpaqueRun : kPartRun);
  };
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    // Alphas 0, 255, 255, 0 give first = 1 and end = 3, and the runs end at 1 (clear), 3 (opaque)
    // and 4 (clear). In a fully clear row first and end both equal the width.
    int first = 0, end = width;
    while (first < end && (row[first] >> 24) == 0) ++first;
    while (end > first && (row[end - 1] >> 24) == 0) --end;
    rowExtents[static_cast<size_t>(y)] = static_cast<uint32_t>(first) | static_cast<uint32_t>(end) << 16;
    rowRunStart.push_back(static_cast<uint32_t>(rowRuns.size()));
    for (int x = 0; x < width;) {
      const uint32_t kind = kindOf(row[x]);
      int to = x + 1;
      while (to < width && kindOf(row[to]) == kind) ++to;
      rowRuns.push_back(static_cast<uint32_t>(to) | kind << 16);
      uint32_t& longest = rowLongestOpaque[static_cast<size_t>(y)];
      // The strict comparison keeps the leftmost of equally long runs.
      if (kind == kOpaqueRun && to - x > static_cast<int>((longest >> 16) - (longest & 0xFFFF)))
        longest = static_cast<uint32_t>(x) | static_cast<uint32_t>(to) << 16;
      anyOpaque = anyOpaque || kind == kOpaqueRun;
      x = to;
    }
  }
  // One closing entry, so that the last row's runs also end at rowRunStart[y + 1].
  rowRunStart.push_back(static_cast<uint32_t>(rowRuns.size()));
}

}  // namespace engine

#include "platform/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/Texture.h"

namespace engine {

namespace {

/// x / 255, rounded, for x in 0..65535.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

/// dst * (255 - a) / 255 plus `srcTimesA` (a source's lanes already times a), rounded, in two
/// 16-bit lanes at once: red and blue, or alpha and green.
inline uint32_t Lanes(uint32_t srcTimesA, uint32_t dstLanes, uint32_t ia) {
  uint32_t x = srcTimesA + dstLanes * ia + 0x00800080u;
  return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

/// Blends a straight-alpha colour into one ARGB8888 pixel, as SDL's blend modes do.
template <BlendMode M>
inline void Blend(uint32_t& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if constexpr (M == BlendMode::Alpha) {
    if (a == 255) {
      dst = Pack(255, r, g, b);
      return;
    }
    if (a == 0) return;
    // out = src * a + dst * (1 - a); out alpha = a + dst alpha * (1 - a), as a source alpha of 1.
    const uint32_t d = dst, ia = 255 - a;
    const uint32_t rb = Lanes((r << 16 | b) * a, d & 0x00FF00FFu, ia);
    const uint32_t ga = Lanes((255u << 16 | g) * a, (d >> 8) & 0x00FF00FFu, ia);
    dst = ga << 8 | rb;
  } else if constexpr (M == BlendMode::Add) {
    if (a == 0) return;
    const uint32_t d = dst;
    dst = Pack(d >> 24, std::min(255u, (d >> 16 & 255) + Div255(r * a)), std::min(255u, (d >> 8 & 255) + Div255(g * a)),
               std::min(255u, (d & 255) + Div255(b * a)));
  } else {
    const uint32_t d = dst;
    dst = Pack(d >> 24, Div255(r * (d >> 16 & 255)), Div255(g * (d >> 8 & 255)), Div255(b * (d & 255)));
  }
}

/// floor(v) and ceil(v) as ints, for values held to a sane range first (without the library's
/// rounding, which a processor of the baseline instruction set does slowly).
inline int FloorToInt(double v) {
  v = std::clamp(v, -1e9, 1e9);
  const int i = static_cast<int>(v);  // towards zero
  return i > v ? i - 1 : i;
}
inline int CeilToInt(double v) {
  v = std::clamp(v, -1e9, 1e9);
  const int i = static_cast<int>(v);
  return i < v ? i + 1 : i;
}

/// Sets n pixels to one value, four at a time where the processor can.
inline void FillRow(uint32_t* p, int n, uint32_t value) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), v);
  }
#endif
  for (; i < n; ++i) p[i] = value;
}

inline uint32_t ToChannel(float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

/// A value that varies linearly over the triangle: its value at the first corner and its steps
/// per pixel across and down.
struct Plane {
  float at0 = 0, dx = 0, dy = 0;
  float At(double x, double y, double x0, double y0) const {
    return static_cast<float>(at0 + dx * (x - x0) + dy * (y - y0));
  }
};

struct Setup {
  double x0, y0, dx1, dy1, dx2, dy2, area;
  Plane PlaneOf(float f0, float f1, float f2) const {
    Plane p;
    p.at0 = f0;
    p.dx = static_cast<float>(((f1 - f0) * dy2 - (f2 - f0) * dy1) / area);
    p.dy = static_cast<float>(((f2 - f0) * dx1 - (f1 - f0) * dx2) / area);
    return p;
  }
};

struct Shading {
  bool flat = true;
  uint32_t r = 0, g = 0, b = 0, a = 0;  // the flat colour
  Plane pr, pg, pb, pa;                 // or one per channel
  Plane pu, pv;                         // texture coordinates
  const Texture* texture = nullptr;
};

template <BlendMode M>
void FlatSpan(uint32_t* row, int lo, int hi, const Shading& s) {
  if constexpr (M == BlendMode::Alpha) {
    if (s.a == 255) {
      FillRow(row + lo, hi - lo, Pack(255, s.r, s.g, s.b));
      return;
    }
    // The source's share is the same for every pixel of the span; two pixels at a time, in four
    // 16-bit lanes of a 64-bit word.
    const uint64_t ia = 255 - s.a;
    const uint64_t rbSrc = static_cast<uint64_t>((s.r << 16 | s.b) * s.a) * 0x0000000100000001ull;
    const uint64_t gaSrc = static_cast<uint64_t>((255u << 16 | s.g) * s.a) * 0x0000000100000001ull;
    constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull, kHalf = 0x0080008000800080ull;
    auto lanes = [&](uint64_t src, uint64_t dst) {
      uint64_t x = src + dst * ia + kHalf;
      return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
    };
    int i = lo;
    for (; i + 1 < hi; i += 2) {
      uint64_t d;
      std::memcpy(&d, row + i, 8);
      d = lanes(gaSrc, (d >> 8) & kLanes) << 8 | lanes(rbSrc, d & kLanes);
      std::memcpy(row + i, &d, 8);
    }
    if (i < hi) {
      const uint32_t d = row[i];
      row[i] = Lanes(static_cast<uint32_t>(gaSrc), (d >> 8) & 0x00FF00FFu, static_cast<uint32_t>(ia)) << 8 |
               Lanes(static_cast<uint32_t>(rbSrc), d & 0x00FF00FFu, static_cast<uint32_t>(ia));
    }
  } else {
    for (int i = lo; i < hi; ++i) Blend<M>(row[i], s.r, s.g, s.b, s.a);
  }
}

/// A stretch of a span that a later command covers anyway, [x0, x1) (x0 >= x1: none).
struct Skip {
  int x0 = 0, x1 = 0;
  bool Covers(int lo, int hi) const { return x0 <= lo && x1 >= hi; }
  bool Meets(int lo, int hi) const { return x0 < x1 && x0 < hi && x1 > lo; }
};

/// Where a span whose values are stepped from its first pixel may end: before a skip that covers
/// its tail (its head cannot be left out without stepping over it).
inline int EndBeforeSkip(int lo, int hi, Skip skip) { return skip.Meets(lo, hi) && skip.x1 >= hi ? skip.x0 : hi; }

template <BlendMode M>
void ShadedSpan(uint32_t* row, int lo, int hi, const Shading& s, double xc, double yc, const Setup& t) {
  float r = s.pr.At(xc, yc, t.x0, t.y0), g = s.pg.At(xc, yc, t.x0, t.y0);
  float b = s.pb.At(xc, yc, t.x0, t.y0), a = s.pa.At(xc, yc, t.x0, t.y0);
  for (int i = lo; i < hi; ++i) {
    Blend<M>(row[i], ToChannel(r), ToChannel(g), ToChannel(b), ToChannel(a));
    r += s.pr.dx;
    g += s.pg.dx;
    b += s.pb.dx;
    a += s.pa.dx;
  }
}

/// One texel of an upright span, blended as its picture's flat colour says.
template <BlendMode M>
inline void UprightTexel(uint32_t& dst, uint32_t p, const Shading& s, bool white) {
  const uint32_t pa = p >> 24;
  if (pa == 0 && M != BlendMode::Multiply) return;
  if (white) {
    if constexpr (M == BlendMode::Alpha) {
      if (pa == 255) {
        dst = p;
        return;
      }
    }
    Blend<M>(dst, p >> 16 & 255, p >> 8 & 255, p & 255, pa);
  } else {
    Blend<M>(dst, Div255((p >> 16 & 255) * s.r), Div255((p >> 8 & 255) * s.g), Div255((p & 255) * s.b),
             Div255(pa * s.a));
  }
}

/// Blends the texels of a partly clear run in white (every alpha between 1 and 254) over n pixels,
/// four at a time where the processor can, with Blend's sums: the pixels done (a multiple of four,
/// the rest left to the caller); `at` is moved past them.
inline int BlendPartlyClearTexels(uint32_t* dst, int n, const uint32_t* texels, int64_t& at, int64_t step) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80), full = _mm_set1_epi16(255);
  // The source's alpha lane counts as 255: out alpha = a + dst alpha * (1 - a).
  const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1),
                alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  auto blend = [&](__m128i src, __m128i d) {  // two pixels in 16-bit lanes
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
    src = _mm_or_si128(_mm_and_si128(src, colour), alphaLane);
    __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(src, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a))), half);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  for (; k + 4 <= n; k += 4) {
    const uint32_t t0 = texels[at >> 32], t1 = texels[(at + step) >> 32], t2 = texels[(at + 2 * step) >> 32],
                   t3 = texels[(at + 3 * step) >> 32];
    at += 4 * step;
    const __m128i src =
        _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2), static_cast<int>(t1), static_cast<int>(t0));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + k));
    const __m128i lo = blend(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = blend(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + k), _mm_packus_epi16(lo, hi));
  }
#else
  (void)dst, (void)n, (void)texels, (void)at, (void)step;
#endif
  return k;
}

/// The texels of one row of a picture as runs of one kind (Texture::rowRuns), walked along a span.
struct RowRuns {
  const uint32_t* begin = nullptr;
  const uint32_t* end = nullptr;
  static int End(uint32_t run) { return static_cast<int>(run & 0xFFFF); }
  static uint32_t Kind(uint32_t run) { return run >> 16; }
};

constexpr double kOne = 4294967296.0;             // 1 in the 32.32 fixed point of texel columns
constexpr int64_t kTexelStep = int64_t{1} << 32;  // a step of one texel

/// The row of texels a span of a picture that is not turned (every pixel of it from one row of
/// texels) shows, and its texel column at the span's first pixel and step per pixel in fixed point
/// (32 fraction bits). `extent` (first | end << 16, or nothing) says which texel columns of the row
/// are not clear; `runs` are the row's runs (none when not known).
struct UprightRow {
  const uint32_t* texels = nullptr;
  int width = 0;
  int64_t at = 0, step = 0;
  const uint32_t* extent = nullptr;
  RowRuns runs;
  const uint32_t* longestOpaque = nullptr;  // the row's longest opaque run (first | end << 16), or nothing
};

/// The upright row of a textured span in one flat colour, from its first pixel's texture
/// coordinates u, v and their steps (in texels); false when the span is turned or shaded.
bool UprightRowOf(const Shading& s, float u, float v, float du, float dv, UprightRow& out) {
  if (!s.flat || dv != 0.0f) return false;
  const Texture& tex = *s.texture;
  const int ty = static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(tex.height) - 1.0f));
  out.extent =
      tex.rowExtents.size() == static_cast<size_t>(tex.height) ? &tex.rowExtents[static_cast<size_t>(ty)] : nullptr;
  out.runs = {};
  if (tex.rowRunStart.size() == static_cast<size_t>(tex.height) + 1) {
    out.runs.begin = tex.rowRuns.data() + tex.rowRunStart[static_cast<size_t>(ty)];
    out.runs.end = tex.rowRuns.data() + tex.rowRunStart[static_cast<size_t>(ty) + 1];
  }
  out.longestOpaque = tex.rowLongestOpaque.size() == static_cast<size_t>(tex.height)
                          ? &tex.rowLongestOpaque[static_cast<size_t>(ty)]
                          : nullptr;
  out.texels = tex.pixels.data() + static_cast<size_t>(ty) * static_cast<size_t>(tex.width);
  out.width = tex.width;
  // Held to where a texel column still fits in 31 bits, whatever the picture's placement.
  out.at = static_cast<int64_t>(std::clamp(static_cast<double>(u), -1e9, 1e9) * kOne);
  out.step = static_cast<int64_t>(std::clamp(static_cast<double>(du), -1e5, 1e5) * kOne);
  return true;
}

/// How many pixels from one whose column `at` lies in the run [first, end) have theirs in it too,
/// going the way of `step` (not 0): at least 1. Exact; `perStep` (1 / step) only finds it fast.
inline int64_t PixelsInRun(int64_t at, int64_t step, double perStep, int64_t first, int64_t end) {
  // The pixels k = 0, 1, ... with at + step * k below the run's end (going right) or at or above
  // its start (going left).
  const int64_t limit = step > 0 ? end << 32 : first << 32;
  auto inside = [&](int64_t k) { return step > 0 ? at + step * k < limit : at + step * k >= limit; };
  int64_t n = static_cast<int64_t>(static_cast<double>(limit - at) * perStep) + (step > 0 ? 0 : 1);
  n = std::max<int64_t>(n, 1);
  while (inside(n)) ++n;
  while (n > 1 && !inside(n - 1)) --n;
  return n;
}

/// The pixels of an upright span, from `at` on: clear texels skipped and opaque ones in white
/// written at once. With the row's runs, the pixels over a clear run are passed over at once and
/// those over an opaque run in white copied without looking at each texel's alpha.
template <BlendMode M>
void UprightWalk(uint32_t* row, int lo, int hi, const Shading& s, const UprightRow& r, int64_t at, bool white) {
  const uint32_t* texels = r.texels;
  const RowRuns runs = r.runs;
  const int64_t step = r.step, last = r.width - 1;
  if (runs.begin == runs.end || M == BlendMode::Multiply || step == 0) {
    for (int i = lo; i < hi; ++i, at += step)
      UprightTexel<M>(row[i], texels[std::clamp<int64_t>(at >> 32, 0, last)], s, white);
    return;
  }
  // The run under the first pixel; the walk then goes right (or left for a mirrored picture).
  const uint32_t* run = runs.begin;
  const double perStep = 1.0 / static_cast<double>(step);
  int i = lo;
  while (i < hi) {
    const int64_t column = at >> 32;
    if (column < 0 || column > last) {  // beyond the picture's ends: its edge texels, one by one
      UprightTexel<M>(row[i], texels[std::clamp<int64_t>(column, 0, last)], s, white);
      ++i;
      at += step;
      continue;
    }
    while (run + 1 < runs.end && RowRuns::End(*run) <= column) ++run;
    while (run > runs.begin && RowRuns::End(run[-1]) > column) --run;
    const int64_t runFirst = run > runs.begin ? RowRuns::End(run[-1]) : 0, runEnd = RowRuns::End(*run);
    const int n = static_cast<int>(std::min<int64_t>(PixelsInRun(at, step, perStep, runFirst, runEnd), hi - i));
    const uint32_t kind = RowRuns::Kind(*run);
    if (kind == Texture::kOpaqueRun && white && M == BlendMode::Alpha) {
      if (step == kTexelStep) {
        std::memcpy(row + i, texels + (at >> 32), static_cast<size_t>(n) * 4);  // a texel a pixel
        at += step * n;
      } else {
        for (int k = 0; k < n; ++k, at += step) row[i + k] = texels[at >> 32];
      }
    } else if (kind != Texture::kClearRun) {
      int k = 0;
      if (kind == Texture::kPartRun && white && M == BlendMode::Alpha)
        k = BlendPartlyClearTexels(row + i, n, texels, at, step);
      for (; k < n; ++k, at += step) UprightTexel<M>(row[i + k], texels[at >> 32], s, white);
    } else {
      at += step * n;
    }
    i += n;
  }
}

/// A span of an upright picture in one flat colour: the pixels beyond the row's extent are not
/// visited, nor those of a skip (the column still stepped over them, so that each pixel shows the
/// texel it would).
template <BlendMode M>
void UprightTexturedSpan(uint32_t* row, int lo, int hi, const Shading& s, const UprightRow& r, Skip skip) {
  const bool white = s.r == 255 && s.g == 255 && s.b == 255 && s.a == 255;
  int64_t at = r.at;
  const int64_t step = r.step;
  const uint32_t* extent = r.extent;
  if (extent && M != BlendMode::Multiply) {
    const int first = static_cast<int>(*extent & 0xFFFF), end = static_cast<int>(*extent >> 16);
    if (first >= end) return;  // a clear row
    if (step != 0) {
      // The pixels whose column lies in [first, end), give or take one (the loop still tests each).
      const double a = static_cast<double>(at) / kOne, d = static_cast<double>(step) / kOne;
      // (A product by 1 / d may be off by a hair where the quotient is not: the margin holds it.)
      const double n = hi - lo, perD = 1.0 / d;
      double k0 = std::clamp((first - a) * perD, -n - 2, n + 2), k1 = std::clamp((end - a) * perD, -n - 2, n + 2);
      if (k0 > k1) std::swap(k0, k1);
      const int from = std::max(lo, lo + FloorToInt(k0) - 1);
      const int to = std::min(hi, lo + CeilToInt(k1) + 1);
      if (from >= to) return;
      at += step * (from - lo);
      lo = from;
      hi = to;
    }
  }
  if (!skip.Meets(lo, hi)) {
    UprightWalk<M>(row, lo, hi, s, r, at, white);
    return;
  }
  if (skip.x0 > lo) UprightWalk<M>(row, lo, std::min(hi, skip.x0), s, r, at, white);
  if (skip.x1 < hi) UprightWalk<M>(row, skip.x1, hi, s, r, at + step * (skip.x1 - lo), white);
}

/// The first k in [0, n] with at + step * k >= x, for step > 0 (n when there is none): found fast
/// by `perStep` (1 / step), then made exact.
inline int64_t FirstReaching(int64_t at, int64_t step, double perStep, int64_t x, int64_t n) {
  if (at >= x) return 0;
  int64_t k = static_cast<int64_t>(std::clamp(static_cast<double>(x - at) * perStep, 0.0, static_cast<double>(n)));
  while (k < n && at + step * k < x) ++k;
  while (k > 0 && at + step * (k - 1) >= x) --k;
  return k;
}

/// The stretch of an upright span [lo, hi) that shows its row's longest opaque run: the pixels
/// whose texel column (held inside the picture, as the walk holds it) lies in the run, by the
/// walk's own fixed-point steps. Empty (x0 >= x1) when there is none.
Skip OpaqueStretch(int lo, int hi, const UprightRow& r) {
  if (!r.longestOpaque) return {};
  const int64_t first = *r.longestOpaque & 0xFFFF, end = *r.longestOpaque >> 16;
  if (first >= end) return {};
  // A run at an end of the row holds the columns beyond that end too.
  const bool openLow = first == 0, openHigh = end == r.width;
  const int64_t low = first << 32, high = end << 32, at = r.at, step = r.step;
  const int64_t n = hi - lo;
  int64_t k0 = 0, k1 = n;  // the pixels k (from lo) with low <= at + step * k < high
  if (step > 0) {
    const double perStep = 1.0 / static_cast<double>(step);
    if (!openLow) k0 = FirstReaching(at, step, perStep, low, n);
    if (!openHigh) k1 = FirstReaching(at, step, perStep, high, n);
  } else if (step < 0) {
    // Going left: the same walk with the columns turned round (at + step * k >= low when
    // -at - step * k reaches -low + 1).
    const double perStep = 1.0 / static_cast<double>(-step);
    if (!openLow) k1 = FirstReaching(-at, -step, perStep, 1 - low, n);
    if (!openHigh) k0 = FirstReaching(-at, -step, perStep, 1 - high, n);
  } else if ((!openLow && at < low) || (!openHigh && at >= high)) {
    return {};
  }
  if (k0 >= k1) return {};
  return {lo + static_cast<int>(k0), lo + static_cast<int>(k1)};
}

/// A textured span's texture coordinates at its first pixel and their steps, in texels.
struct TexelSteps {
  float u, v, du, dv;
};
inline TexelSteps TexelStepsOf(const Shading& s, double xc, double yc, const Setup& t) {
  const float w = static_cast<float>(s.texture->width), h = static_cast<float>(s.texture->height);
  return {s.pu.At(xc, yc, t.x0, t.y0) * w, s.pv.At(xc, yc, t.x0, t.y0) * h, s.pu.dx * w, s.pv.dx * h};
}

template <BlendMode M>
void TexturedSpan(uint32_t* row, int lo, int hi, const Shading& s, double xc, double yc, const Setup& t, Skip skip) {
  const Texture& tex = *s.texture;
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  const float maxX = w - 1.0f, maxY = h - 1.0f;
  const TexelSteps steps = TexelStepsOf(s, xc, yc, t);
  float u = steps.u, v = steps.v;
  const float du = steps.du, dv = steps.dv;
  UprightRow upright;
  if (UprightRowOf(s, u, v, du, dv, upright)) {
    UprightTexturedSpan<M>(row, lo, hi, s, upright, skip);
    return;
  }
  hi = EndBeforeSkip(lo, hi, skip);
  float r = 0, g = 0, b = 0, a = 0;
  if (!s.flat) {
    r = s.pr.At(xc, yc, t.x0, t.y0);
    g = s.pg.At(xc, yc, t.x0, t.y0);
    b = s.pb.At(xc, yc, t.x0, t.y0);
    a = s.pa.At(xc, yc, t.x0, t.y0);
  }
  const bool white = s.flat && s.r == 255 && s.g == 255 && s.b == 255 && s.a == 255;
  const uint32_t* texels = tex.pixels.data();
  for (int i = lo; i < hi; ++i) {
    const int tx = static_cast<int>(std::clamp(u, 0.0f, maxX));
    const int ty = static_cast<int>(std::clamp(v, 0.0f, maxY));
    const uint32_t p = texels[static_cast<size_t>(ty) * static_cast<size_t>(tex.width) + static_cast<size_t>(tx)];
    uint32_t pr = p >> 16 & 255, pg = p >> 8 & 255, pb = p & 255, pa = p >> 24;
    if (s.flat) {
      if (!white) {
        pr = Div255(pr * s.r);
        pg = Div255(pg * s.g);
        pb = Div255(pb * s.b);
        pa = Div255(pa * s.a);
      }
    } else {
      pr = Div255(pr * ToChannel(r));
      pg = Div255(pg * ToChannel(g));
      pb = Div255(pb * ToChannel(b));
      pa = Div255(pa * ToChannel(a));
      r += s.pr.dx;
      g += s.pg.dx;
      b += s.pb.dx;
      a += s.pa.dx;
    }
    Blend<M>(row[i], pr, pg, pb, pa);
    u += du;
    v += dv;
  }
}

template <BlendMode M>
void DrawSpan(uint32_t* row, int lo, int hi, const Shading& s, double xc, double yc, const Setup& t, Skip skip) {
  if (skip.Covers(lo, hi)) return;
  if (s.texture) {
    TexturedSpan<M>(row, lo, hi, s, xc, yc, t, skip);
  } else if (s.flat) {
    if (!skip.Meets(lo, hi)) {
      FlatSpan<M>(row, lo, hi, s);
      return;
    }
    if (skip.x0 > lo) FlatSpan<M>(row, lo, skip.x0, s);
    if (skip.x1 < hi) FlatSpan<M>(row, skip.x1, hi, s);
  } else {
    ShadedSpan<M>(row, lo, EndBeforeSkip(lo, hi, skip), s, xc, yc, t);
  }
}

/// A span of one row in the batch's blend mode, its colours and coordinates from its first pixel;
/// the pixels of `skip` need not be drawn.
void DrawSpanAs(BlendMode blend, uint32_t* row, int lo, int hi, const Shading& s, double yc, const Setup& t,
                Skip skip) {
  const double xc = lo + 0.5;
  switch (blend) {
    case BlendMode::Alpha:
      DrawSpan<BlendMode::Alpha>(row, lo, hi, s, xc, yc, t, skip);
      break;
    case BlendMode::Add:
      DrawSpan<BlendMode::Add>(row, lo, hi, s, xc, yc, t, skip);
      break;
    case BlendMode::Multiply:
      DrawSpan<BlendMode::Multiply>(row, lo, hi, s, xc, yc, t, skip);
      break;
  }
}

/// Whether n corners make one convex polygon, in order around it (either way): every turn the
/// same way, and the outline going down and up only once each.
bool IsConvex(const BatchVertex* v, int n) {
  int turn = 0, ySwitches = 0, lastDy = 0;
  for (int i = 0; i < n; ++i) {
    const BatchVertex& a = v[i];
    const BatchVertex& b = v[(i + 1) % n];
    const BatchVertex& c = v[(i + 2) % n];
    const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - b.y) -
                         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - b.x);
    const int t = cross > 1e-9 ? 1 : (cross < -1e-9 ? -1 : 0);
    if (t != 0) {
      if (turn != 0 && t != turn) return false;
      turn = t;
    }
    const int dy = b.y > a.y ? 1 : (b.y < a.y ? -1 : 0);
    if (dy != 0) {
      if (lastDy != 0 && dy != lastDy) ++ySwitches;
      lastDy = dy;
    }
  }
  // The switch from the last edge back to the first is counted when the walk wraps around.
  for (int i = 0; i < n && lastDy != 0; ++i) {
    const int dy = v[(i + 1) % n].y > v[i].y ? 1 : (v[(i + 1) % n].y < v[i].y ? -1 : 0);
    if (dy == 0) continue;
    if (dy != lastDy) ++ySwitches;
    break;
  }
  return turn != 0 && ySwitches <= 2;
}

/// Whether corners a, b, c, d (in order around) make a rectangle upright on the target whose
/// texture coordinates run along its sides (u across, v down, either way) in one colour: then the
/// triangles (a, b, c) and (a, c, d) share one plane of texture coordinates, exactly.
bool UprightPair(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d) {
  const bool sameColour = a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.r == c.r && a.g == c.g &&
                          a.b == c.b && a.a == c.a && a.r == d.r && a.g == d.g && a.b == d.b && a.a == d.a;
  return sameColour && a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x && a.v == b.v && b.u == c.u && c.v == d.v &&
         d.u == a.u && a.x != b.x && b.y != c.y;
}

/// Walks one side of a convex polygon down from its top corner, one way round.
class Chain {
 public:
  Chain(const BatchVertex* const* corners, int n, int top, int bottom, int step)
      : v_(corners), n_(n), bottom_(bottom), step_(step), a_(top), b_(Next(top)) {}
  /// The x where this side crosses the row at height y (y between the top and the bottom).
  double XAt(double y) {
    while (b_ != bottom_ && v_[b_]->y <= y) {
      a_ = b_;
      b_ = Next(b_);
      slopeKnown_ = false;
    }
    const BatchVertex& a = *v_[a_];
    const BatchVertex& b = *v_[b_];
    if (!(b.y > a.y)) return b.x;
    if (!slopeKnown_) {
      slope_ = (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
      slopeKnown_ = true;
    }
    // The same sum for every polygon that shares this edge, whichever side it is for them.
    return a.x + (y - a.y) * slope_;
  }

 private:
  int Next(int i) const { return (i + step_ + n_) % n_; }
  const BatchVertex* const* v_;
  int n_, bottom_, step_, a_, b_;
  bool slopeKnown_ = false;
  double slope_ = 0;  // of the side a-b
};

}  // namespace

void SoftwareRasterizer::SetTarget(uint32_t* pixels, int width, int height, int pitch) {
  Finish();  // what waits goes where it was meant for
  pixels_ = pixels;
  width_ = width;
  height_ = height;
  pitch_ = pitch;
  SetClip(nullptr);
}

void SoftwareRasterizer::SetClip(const PixelRect* rect) {
  clip_ = {0, 0, width_, height_};
  if (!rect) return;
  clip_.x0 = std::clamp(rect->x0, 0, width_);
  clip_.y0 = std::clamp(rect->y0, 0, height_);
  clip_.x1 = std::clamp(rect->x1, clip_.x0, width_);
  clip_.y1 = std::clamp(rect->y1, clip_.y0, height_);
}

namespace {
// Held corners beyond this are drawn before more are taken, so that a frame that never ends holds
// no more than this.
constexpr size_t kHeldVertexLimit = 1u << 20;
// Pictures up to this many texels are tinted once into a copy rather than texel by texel.
constexpr size_t kTintedTexelLimit = 256 * 256;
// The size of a band of rows drawn at once, about a quarter of a core's second-level cache.
constexpr int kBandBytes = 256 * 1024;
}  // namespace

void SoftwareRasterizer::SetHeld(bool held) {
  if (!held) Finish();
  held_ = held;
}

void SoftwareRasterizer::Fill(PixelRect rect, uint32_t argb) {
  if (!held_) {
    FillNow(rect, argb);
    return;
  }
  Command c;
  c.fill = true;
  c.rect = rect;
  c.argb = argb;
  c.clip = clip_;
  commands_.push_back(c);
}

void SoftwareRasterizer::FillNow(PixelRect rect, uint32_t argb) {
  if (!pixels_) return;
  const int x0 = std::clamp(rect.x0, 0, width_), x1 = std::clamp(rect.x1, x0, width_);
  const int y0 = std::clamp(rect.y0, 0, height_), y1 = std::clamp(rect.y1, y0, height_);
  for (int y = y0; y < y1; ++y) {
    if (pass_ == Pass::Measure) {
      AddCover(y, x0, x1);
      continue;
    }
    uint32_t* row = pixels_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_);
    const Cover cover = CoverOf(y);
    if (cover.x0 >= cover.x1 || cover.x0 >= x1 || cover.x1 <= x0) {
      FillRow(row + x0, x1 - x0, argb);
      continue;
    }
    if (cover.x0 > x0) FillRow(row + x0, cover.x0 - x0, argb);
    if (cover.x1 < x1) FillRow(row + cover.x1, x1 - cover.x1, argb);
  }
}

void SoftwareRasterizer::Draw(const DrawBatch& batch) {
  if (!pixels_ || clip_.empty()) return;
  if (!held_) {
    DrawTriangles(batch.vertices(), batch.indices(), batch.runs(), batch.texture(), batch.blend());
    return;
  }
  if (heldVertices_.size() > kHeldVertexLimit) Finish();
  Command c;
  c.clip = clip_;
  c.texture = batch.texture();
  c.blend = batch.blend();
  c.firstVertex = heldVertices_.size();
  c.vertexCount = batch.vertices().size();
  c.firstIndex = heldIndices_.size();
  c.indexCount = batch.indices().size();
  c.firstRun = heldRuns_.size();
  c.runCount = batch.runs().size();
  // The rows its corners reach (corners that are not numbers reach none: their shapes are dropped).
  float top = std::numeric_limits<float>::infinity(), bottom = -top;
  for (const BatchVertex& v : batch.vertices()) {
    top = v.y < top ? v.y : top;
    bottom = v.y > bottom ? v.y : bottom;
  }
  c.rect.y0 = top <= bottom ? static_cast<int>(std::clamp(std::floor(top) - 1.0f, -1e6f, 1e6f)) : 0;
  c.rect.y1 = top <= bottom ? static_cast<int>(std::clamp(std::ceil(bottom) + 1.0f, -1e6f, 1e6f)) : 0;
  heldVertices_.insert(heldVertices_.end(), batch.vertices().begin(), batch.vertices().end());
  heldIndices_.insert(heldIndices_.end(), batch.indices().begin(), batch.indices().end());
  heldRuns_.insert(heldRuns_.end(), batch.runs().begin(), batch.runs().end());
  commands_.push_back(c);
}

void SoftwareRasterizer::Finish() {
  if (commands_.empty()) return;
  const PixelRect clip = clip_;
  if (rowCovers_.size() != static_cast<size_t>(height_)) {
    rowCovers_.resize(static_cast<size_t>(height_));
    rowCursor_.resize(static_cast<size_t>(height_));
  }
  for (auto& covers : rowCovers_) covers.clear();
  // Drawn in bands of rows, each band's pixels staying in the processor's cache while every
  // command draws its part of them.
  PixelRect band{0, 0, width_, height_};
  auto run = [&](size_t k) {
    const Command& c = commands_[k];
    command_ = static_cast<int>(k);
    if (c.rect.y1 <= band.y0 || c.rect.y0 >= band.y1) return;
    if (c.fill) {
      PixelRect rect = c.rect;
      rect.y0 = std::max(rect.y0, band.y0);
      rect.y1 = std::min(rect.y1, band.y1);
      FillNow(rect, c.argb);
      return;
    }
    clip_ = c.clip;
    clip_.y0 = std::max(clip_.y0, band.y0);
    clip_.y1 = std::max(clip_.y0, std::min(clip_.y1, band.y1));
    DrawTriangles(std::span(heldVertices_).subspan(c.firstVertex, c.vertexCount),
                  std::span(heldIndices_).subspan(c.firstIndex, c.indexCount),
                  std::span(heldRuns_).subspan(c.firstRun, c.runCount), c.texture, c.blend);
  };
  // Last to first, what each command and those after it write over opaquely; then each drawn,
  // first to last, but for what the ones after it cover.
  pass_ = Pass::Measure;
  for (size_t k = commands_.size(); k-- > 0;) {
    if (commands_[k].fill || commands_[k].blend == BlendMode::Alpha) run(k);
  }
  pass_ = Pass::Draw;
  for (size_t y = 0; y < rowCovers_.size(); ++y) rowCursor_[y] = static_cast<int>(rowCovers_[y].size()) - 1;
  const int bandRows = std::max(16, kBandBytes / std::max(1, width_ * 4));
  for (band.y0 = 0; band.y0 < height_; band.y0 += bandRows) {
    band.y1 = std::min(height_, band.y0 + bandRows);
    for (size_t k = 0; k < commands_.size(); ++k) run(k);
  }
  command_ = -1;
  ++frames_;
  clip_ = clip;
  commands_.clear();
  heldVertices_.clear();
  heldIndices_.clear();
  heldRuns_.clear();
}

const Texture* SoftwareRasterizer::TintedCopy(const Texture& texture, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  const uint32_t argb = Pack(a, r, g, b);
  auto& copies = texture.tinted;
  auto seen = std::find_if(copies.begin(), copies.end(), [&](const auto& c) { return c.argb == argb; });
  if (seen == copies.end()) {
    constexpr size_t kKept = 8;
    if (copies.size() >= kKept) {
      copies.erase(std::min_element(copies.begin(), copies.end(),
                                    [](const auto& x, const auto& y) { return x.lastFrame < y.lastFrame; }));
    }
    copies.push_back({argb, frames_, nullptr});
    return nullptr;
  }
  const bool again = seen->lastFrame != frames_;
  seen->lastFrame = frames_;
  if (seen->texture || !again) return seen->texture.get();
  auto copy = std::make_unique<Texture>();
  copy->width = texture.width;
  copy->height = texture.height;
  copy->pixels.resize(texture.pixels.size());
  for (size_t i = 0; i < texture.pixels.size(); ++i) {
    const uint32_t p = texture.pixels[i];
    copy->pixels[i] =
        Pack(Div255((p >> 24) * a), Div255((p >> 16 & 255) * r), Div255((p >> 8 & 255) * g), Div255((p & 255) * b));
  }
  copy->MeasureRows();
  seen->texture = std::move(copy);
  return seen->texture.get();
}

void SoftwareRasterizer::AddCover(int y, int x0, int x1) {
  if (x0 >= x1 || y < 0 || static_cast<size_t>(y) >= rowCovers_.size()) return;
  std::vector<Cover>& covers = rowCovers_[static_cast<size_t>(y)];
  Cover now = covers.empty() ? Cover{command_, x0, x1} : covers.back();
  if (x0 <= now.x1 && now.x0 <= x1) {
    now.x0 = std::min(now.x0, x0);  // they meet: one stretch
    now.x1 = std::max(now.x1, x1);
  } else if (x1 - x0 > now.x1 - now.x0) {
    now.x0 = x0;  // apart: the longer one
    now.x1 = x1;
  }
  if (!covers.empty() && now.x0 == covers.back().x0 && now.x1 == covers.back().x1) return;
  now.command = command_;
  if (!covers.empty() && covers.back().command == command_) {
    covers.back() = now;
  } else {
    covers.push_back(now);
  }
}

SoftwareRasterizer::Cover SoftwareRasterizer::CoverOf(int y) {
  if (command_ < 0 || y < 0 || static_cast<size_t>(y) >= rowCovers_.size()) return {};
  const std::vector<Cover>& covers = rowCovers_[static_cast<size_t>(y)];
  int& at = rowCursor_[static_cast<size_t>(y)];
  while (at >= 0 && covers[static_cast<size_t>(at)].command <= command_) --at;
  return at >= 0 ? covers[static_cast<size_t>(at)] : Cover{};
}

void SoftwareRasterizer::DrawTriangles(std::span<const BatchVertex> vertices, std::span<const int> indices,
                                       std::span<const DrawBatch::Run> runs, const Texture* texture, BlendMode blend) {
  if (!pixels_ || clip_.empty()) return;
  if (texture &&
      (texture->width <= 0 || texture->height <= 0 ||
       texture->pixels.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height))) {
    return;
  }
  const size_t count = vertices.size();
  for (const DrawBatch::Run& run : runs) {
    if (run.fan && !texture && run.firstVertex >= 0 && run.vertexCount <= 4096 &&
        static_cast<size_t>(run.firstVertex + run.vertexCount) <= count) {
      // A flat convex polygon is filled in one pass, each row between its two sides.
      const BatchVertex* v = vertices.data() + run.firstVertex;
      if (command_ >= 0) {
        // Drawn band by band: a polygon wholly above or below this band's rows is passed over
        // before it is looked at further.
        float top = v[0].y, bottom = v[0].y;
        for (int k = 1; k < run.vertexCount; ++k) {
          top = std::min(top, v[k].y);
          bottom = std::max(bottom, v[k].y);
        }
        if (bottom < static_cast<float>(clip_.y0) - 1.0f || top > static_cast<float>(clip_.y1) + 1.0f) continue;
      }
      bool flat = true;
      for (int k = 1; k < run.vertexCount && flat; ++k) {
        flat = v[k].r == v[0].r && v[k].g == v[0].g && v[k].b == v[0].b && v[k].a == v[0].a;
      }
      if (flat && IsConvex(v, run.vertexCount)) {
        corners_.clear();
        for (int k = 0; k < run.vertexCount; ++k) corners_.push_back(v + k);
        FillConvex(corners_.data(), run.vertexCount, nullptr, blend);
        continue;
      }
    }
    const int end = std::min<int>(run.firstIndex + run.indexCount, static_cast<int>(indices.size()));
    for (int i = run.firstIndex; i + 3 <= end; i += 3) {
      const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count ||
          static_cast<size_t>(c) >= count) {
        continue;
      }
      if (command_ >= 0) {
        // Band by band, as the polygons above (a pair of triangles is passed over together).
        const float top = std::min({vertices[a].y, vertices[b].y, vertices[c].y});
        const float bottom = std::max({vertices[a].y, vertices[b].y, vertices[c].y});
        if (bottom < static_cast<float>(clip_.y0) - 1.0f || top > static_cast<float>(clip_.y1) + 1.0f) continue;
      }
      // Two triangles (a, b, c) and (a, c, d) that make an upright rectangle of a picture that is
      // not turned (a sprite, a tile) are filled as one polygon, each row's span cut where the
      // diagonal a-c crosses it: the same pixels from the same texels as the two triangles.
      if (texture && i + 6 <= end && indices[i + 3] == a && indices[i + 4] == c) {
        const int d = indices[i + 5];
        if (d >= 0 && static_cast<size_t>(d) < count &&
            UprightPair(vertices[a], vertices[b], vertices[c], vertices[d])) {
          const BatchVertex* quad[4] = {&vertices[a], &vertices[b], &vertices[c], &vertices[d]};
          FillConvex(quad, 4, texture, blend, true);
          i += 3;
          continue;
        }
      }
      const BatchVertex* corners[3] = {&vertices[a], &vertices[b], &vertices[c]};
      FillConvex(corners, 3, texture, blend);
    }
  }
}

void SoftwareRasterizer::FillConvex(const BatchVertex* const* v, int n, const Texture* texture, BlendMode blend,
                                    bool cutAtDiagonal) {
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(v[k]->x) || !std::isfinite(v[k]->y)) return;
  }
  int top = 0, bottom = 0;
  double xMin = v[0]->x, xMax = v[0]->x;
  for (int k = 1; k < n; ++k) {
    if (v[k]->y < v[top]->y) top = k;
    if (v[k]->y > v[bottom]->y) bottom = k;
    xMin = std::min<double>(xMin, v[k]->x);
    xMax = std::max<double>(xMax, v[k]->x);
  }
  // Rows whose pixel centres lie in [top, bottom), within the clip.
  const int rowFirst = std::max(clip_.y0, CeilToInt(v[top]->y - 0.5));
  const int rowEnd = std::min(clip_.y1, CeilToInt(v[bottom]->y - 0.5));
  if (rowFirst >= rowEnd || CeilToInt(xMin - 0.5) >= clip_.x1 || CeilToInt(xMax - 0.5) <= clip_.x0) return;

  // Colours and texture coordinates vary over the first three corners' plane (a triangle's own;
  // polygons come here only in one flat colour).
  Setup t{v[0]->x,
          v[0]->y,
          static_cast<double>(v[1]->x) - v[0]->x,
          static_cast<double>(v[1]->y) - v[0]->y,
          static_cast<double>(v[2]->x) - v[0]->x,
          static_cast<double>(v[2]->y) - v[0]->y,
          0.0};
  t.area = t.dx1 * t.dy2 - t.dy1 * t.dx2;
  if (!(std::abs(t.area) > 1e-9)) {
    if (n == 3) return;  // a triangle with no area
    t.area = 1.0;        // a polygon whose first corners line up: flat anyway
  }
  Shading s;
  s.flat = true;
  for (int k = 1; k < n && s.flat; ++k) {
    s.flat = v[k]->r == v[0]->r && v[k]->g == v[0]->g && v[k]->b == v[0]->b && v[k]->a == v[0]->a;
  }
  s.r = v[0]->r;
  s.g = v[0]->g;
  s.b = v[0]->b;
  s.a = v[0]->a;
  if (!s.flat) {
    s.pr = t.PlaneOf(v[0]->r, v[1]->r, v[2]->r);
    s.pg = t.PlaneOf(v[0]->g, v[1]->g, v[2]->g);
    s.pb = t.PlaneOf(v[0]->b, v[1]->b, v[2]->b);
    s.pa = t.PlaneOf(v[0]->a, v[1]->a, v[2]->a);
  } else if (s.a == 0 && blend != BlendMode::Multiply) {
    return;  // nothing would show
  }
  if (texture && s.flat && !(s.r == 255 && s.g == 255 && s.b == 255 && s.a == 255) &&
      static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) <= kTintedTexelLimit) {
    // A tinted picture (a faint stick, a coloured text) is drawn from its copy in that colour, as a
    // picture in white: the same sums, done once per texel instead of once per pixel.
    if (const Texture* tinted = TintedCopy(*texture, s.r, s.g, s.b, s.a)) {
      texture = tinted;
      s.r = s.g = s.b = s.a = 255;
    }
  }
  s.texture = texture;
  if (texture) {
    s.pu = t.PlaneOf(v[0]->u, v[1]->u, v[2]->u);
    s.pv = t.PlaneOf(v[0]->v, v[1]->v, v[2]->v);
  }
  // Only a shape in one opaque colour, through the usual blend, writes its pixels (or a picture's
  // opaque texels) over whatever is under them.
  const bool measuring = pass_ == Pass::Measure;
  // Small ones are not worth their rows' walk.
  constexpr double kLeastCover = 48;
  if (measuring && !(blend == BlendMode::Alpha && s.flat && s.a == 255 && xMax - xMin >= kLeastCover &&
                     rowEnd - rowFirst >= kLeastCover / 4 && (!texture || texture->anyOpaque))) {
    return;
  }
  // The stretches of a span [lo, hi) of this row, which starts its coordinates afresh, that it
  // covers; or the span drawn but for what later commands cover.
  auto span = [&](uint32_t* row, int j, int lo, int hi, double yc) {
    if (!measuring) {
      const Cover cover = CoverOf(j);
      DrawSpanAs(blend, row, lo, hi, s, yc, t, Skip{cover.x0, cover.x1});
    } else if (!texture) {
      AddCover(j, lo, hi);
    } else {
      const TexelSteps steps = TexelStepsOf(s, lo + 0.5, yc, t);
      UprightRow upright;
      if (UprightRowOf(s, steps.u, steps.v, steps.du, steps.dv, upright)) {
        const Skip opaque = OpaqueStretch(lo, hi, upright);
        AddCover(j, opaque.x0, opaque.x1);
      }
    }
  };

  Chain forward(v, n, top, bottom, 1), backward(v, n, top, bottom, -1);
  const double diagonal =
      cutAtDiagonal ? (static_cast<double>(v[2]->x) - v[0]->x) / (static_cast<double>(v[2]->y) - v[0]->y) : 0.0;
  for (int j = rowFirst; j < rowEnd; ++j) {
    const double yc = j + 0.5;
    double xa = forward.XAt(yc), xb = backward.XAt(yc);
    if (xa > xb) std::swap(xa, xb);
    // Centres in [xa, xb): a centre on an edge shared with a polygon on its left goes to this one.
    const int lo = std::max(clip_.x0, CeilToInt(xa - 0.5));
    const int hi = std::min(clip_.x1, CeilToInt(xb - 0.5));
    if (lo >= hi) continue;
    uint32_t* row = pixels_ + static_cast<size_t>(j) * static_cast<size_t>(pitch_);
    if (!cutAtDiagonal) {
      span(row, j, lo, hi, yc);
      continue;
    }
    // The two triangles' shared side, summed as each triangle sums it: each part of the row
    // starts its texture coordinates afresh, as that triangle's own span would.
    const double xd = v[0]->x + (yc - v[0]->y) * diagonal;
    const int cut = CeilToInt(xd - 0.5);
    if (lo < std::min(cut, clip_.x1)) span(row, j, lo, std::min({cut, clip_.x1, hi}), yc);
    if (std::max(cut, clip_.x0) < hi) span(row, j, std::max({cut, clip_.x0, lo}), hi, yc);
  }
}

}  // namespace engine

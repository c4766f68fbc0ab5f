#include "platform/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/render/Texture.h"

namespace engine {

namespace {

/// x / 255, rounded, for x in 0..65535.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

inline uint32_t Pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

/// Blends a straight-alpha colour into one ARGB8888 pixel, as SDL's blend modes do.
template <BlendMode M>
inline void Blend(uint32_t& dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if constexpr (M == BlendMode::Alpha) {
    if (a == 255) {
      dst = Pack(255, r, g, b);
      return;
    }
    if (a == 0) return;
    const uint32_t d = dst, ia = 255 - a;
    dst = Pack(a + Div255((d >> 24) * ia), Div255(r * a + (d >> 16 & 255) * ia), Div255(g * a + (d >> 8 & 255) * ia),
               Div255(b * a + (d & 255) * ia));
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

/// ceil(v) as an int, for values held to a sane range first.
inline int CeilToInt(double v) { return static_cast<int>(std::ceil(std::clamp(v, -1e9, 1e9))); }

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
  Plane pr, pg, pb, pa;                  // or one per channel
  Plane pu, pv;                          // texture coordinates
  const Texture* texture = nullptr;
};

template <BlendMode M>
void FlatSpan(uint32_t* row, int lo, int hi, const Shading& s) {
  if (M == BlendMode::Alpha && s.a == 255) {
    std::fill(row + lo, row + hi, Pack(255, s.r, s.g, s.b));
    return;
  }
  for (int i = lo; i < hi; ++i) Blend<M>(row[i], s.r, s.g, s.b, s.a);
}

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

template <BlendMode M>
void TexturedSpan(uint32_t* row, int lo, int hi, const Shading& s, double xc, double yc, const Setup& t) {
  const Texture& tex = *s.texture;
  const float w = static_cast<float>(tex.width), h = static_cast<float>(tex.height);
  const float maxX = w - 1.0f, maxY = h - 1.0f;
  float u = s.pu.At(xc, yc, t.x0, t.y0) * w, v = s.pv.At(xc, yc, t.x0, t.y0) * h;
  const float du = s.pu.dx * w, dv = s.pv.dx * h;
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
void DrawSpan(uint32_t* row, int lo, int hi, const Shading& s, double xc, double yc, const Setup& t) {
  if (s.texture) {
    TexturedSpan<M>(row, lo, hi, s, xc, yc, t);
  } else if (s.flat) {
    FlatSpan<M>(row, lo, hi, s);
  } else {
    ShadedSpan<M>(row, lo, hi, s, xc, yc, t);
  }
}

/// One edge as A x + B y + C, positive inside the triangle.
struct Edge {
  double a, b, c;
};

Edge EdgeOf(double ax, double ay, double bx, double by) { return {ay - by, bx - ax, ax * by - bx * ay}; }

}  // namespace

void SoftwareRasterizer::SetTarget(uint32_t* pixels, int width, int height, int pitch) {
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

void SoftwareRasterizer::Fill(PixelRect rect, uint32_t argb) {
  const int x0 = std::clamp(rect.x0, 0, width_), x1 = std::clamp(rect.x1, x0, width_);
  const int y0 = std::clamp(rect.y0, 0, height_), y1 = std::clamp(rect.y1, y0, height_);
  for (int y = y0; y < y1; ++y) {
    uint32_t* row = pixels_ + static_cast<size_t>(y) * static_cast<size_t>(pitch_);
    std::fill(row + x0, row + x1, argb);
  }
}

void SoftwareRasterizer::DrawTriangles(std::span<const BatchVertex> vertices, std::span<const int> indices,
                                       const Texture* texture, BlendMode blend) {
  if (!pixels_ || clip_.empty()) return;
  if (texture && (texture->width <= 0 || texture->height <= 0 ||
                  texture->pixels.size() < static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height))) {
    return;
  }
  const size_t count = vertices.size();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= count || static_cast<size_t>(b) >= count ||
        static_cast<size_t>(c) >= count) {
      continue;
    }
    DrawTriangle(vertices[a], vertices[b], vertices[c], texture, blend);
  }
}

void SoftwareRasterizer::DrawTriangle(const BatchVertex& va, const BatchVertex& vb, const BatchVertex& vc,
                                      const Texture* texture, BlendMode blend) {
  const BatchVertex* v[3] = {&va, &vb, &vc};
  for (const BatchVertex* p : v) {
    if (!std::isfinite(p->x) || !std::isfinite(p->y)) return;
  }
  double area = (static_cast<double>(v[1]->x) - v[0]->x) * (static_cast<double>(v[2]->y) - v[0]->y) -
                (static_cast<double>(v[1]->y) - v[0]->y) * (static_cast<double>(v[2]->x) - v[0]->x);
  if (!(std::abs(area) > 1e-9)) return;  // no area (or no number)
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  const double yMin = std::min({v[0]->y, v[1]->y, v[2]->y}), yMax = std::max({v[0]->y, v[1]->y, v[2]->y});
  const double xMin = std::min({v[0]->x, v[1]->x, v[2]->x}), xMax = std::max({v[0]->x, v[1]->x, v[2]->x});
  // Rows whose pixel centres the triangle can reach, within the clip.
  const int rowFirst = std::max(clip_.y0, CeilToInt(yMin - 0.5));
  const int rowEnd = std::min(clip_.y1, CeilToInt(yMax - 0.5) + 1);
  const int colFirst = std::max(clip_.x0, CeilToInt(xMin - 0.5));
  const int colEnd = std::min(clip_.x1, CeilToInt(xMax - 0.5) + 1);
  if (rowFirst >= rowEnd || colFirst >= colEnd) return;

  Setup t{v[0]->x, v[0]->y, static_cast<double>(v[1]->x) - v[0]->x, static_cast<double>(v[1]->y) - v[0]->y,
          static_cast<double>(v[2]->x) - v[0]->x, static_cast<double>(v[2]->y) - v[0]->y, area};
  Shading s;
  s.texture = texture;
  s.flat = v[0]->r == v[1]->r && v[0]->r == v[2]->r && v[0]->g == v[1]->g && v[0]->g == v[2]->g &&
           v[0]->b == v[1]->b && v[0]->b == v[2]->b && v[0]->a == v[1]->a && v[0]->a == v[2]->a;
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
  if (texture) {
    s.pu = t.PlaneOf(v[0]->u, v[1]->u, v[2]->u);
    s.pv = t.PlaneOf(v[0]->v, v[1]->v, v[2]->v);
  }

  const Edge edges[3] = {EdgeOf(v[0]->x, v[0]->y, v[1]->x, v[1]->y), EdgeOf(v[1]->x, v[1]->y, v[2]->x, v[2]->y),
                         EdgeOf(v[2]->x, v[2]->y, v[0]->x, v[0]->y)};
  for (int j = rowFirst; j < rowEnd; ++j) {
    const double yc = j + 0.5;
    int lo = colFirst, hi = colEnd;
    bool inside = true;
    for (const Edge& e : edges) {
      const double k = e.b * yc + e.c;
      if (e.a > 0) {
        lo = std::max(lo, CeilToInt(-k / e.a - 0.5));  // centres on the edge belong here
      } else if (e.a < 0) {
        hi = std::min(hi, CeilToInt(-k / e.a - 0.5));  // ...and not to the triangle on this side
      } else if (!(k > 0 || (k == 0 && e.b > 0))) {
        inside = false;
      }
    }
    if (!inside || lo >= hi) continue;
    uint32_t* row = pixels_ + static_cast<size_t>(j) * static_cast<size_t>(pitch_);
    const double xc = lo + 0.5;
    switch (blend) {
      case BlendMode::Alpha: DrawSpan<BlendMode::Alpha>(row, lo, hi, s, xc, yc, t); break;
      case BlendMode::Add: DrawSpan<BlendMode::Add>(row, lo, hi, s, xc, yc, t); break;
      case BlendMode::Multiply: DrawSpan<BlendMode::Multiply>(row, lo, hi, s, xc, yc, t); break;
    }
  }
}

}  // namespace engine

#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kMaxFontPixels = 400;
constexpr long kTextUnusedFrames = 90;   // rendered strings not drawn for this long are freed
constexpr size_t kTextCacheLimit = 4096;
constexpr size_t kBatchVertexLimit = 60000;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

SDL_BlendMode ToSdl(BlendMode mode) {
  switch (mode) {
    case BlendMode::Add: return SDL_BLENDMODE_ADD;
    case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
    case BlendMode::Alpha: break;
  }
  return SDL_BLENDMODE_BLEND;
}

/// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray bytes).
size_t Utf8Length(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

/// A triangle's texture coordinates held inside the image. A triangle that is flat along one of
/// the image's axes shows a single texel there: it is pinned to that texel's centre, since the
/// software renderer would read a texel past the image for one lying on the far edge.
void KeepInImage(Vector2 uv[3], int width, int height) {
  auto axis = [](float& a, float& b, float& c, int size) {
    a = Mathf::Clamp01(a);
    b = Mathf::Clamp01(b);
    c = Mathf::Clamp01(c);
    if (a == b && b == c) {
      const float texels = static_cast<float>(size);
      a = b = c = (std::min(std::floor(a * texels), texels - 1.0f) + 0.5f) / texels;
    }
  };
  axis(uv[0].x, uv[1].x, uv[2].x, width);
  axis(uv[0].y, uv[1].y, uv[2].y, height);
}

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// The i-th of a list of values given per point, or its last when it holds fewer (one for all).
template <class T>
T PerPoint(std::span<const T> values, size_t i) {
  return values[std::min(i, values.size() - 1)];
}

}  // namespace

static_assert(sizeof(SDL_Vertex) == 20, "SDL_Vertex layout");

// ---------------------------------------------------------------------------------------------
// Image

std::shared_ptr<Image> Image::Load(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Warning("Image: cannot load '" + path + "': " + IMG_GetError());
    return nullptr;
  }
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!converted) {
    Log::Warning("Image: cannot convert '" + path + "': " + SDL_GetError());
    return nullptr;
  }
  std::shared_ptr<Image> image(new Image());
  image->surface_ = converted;
  image->width_ = converted->w;
  image->height_ = converted->h;
  image->path_ = path;
  return image;
}

std::shared_ptr<Image> Image::FromRgba(int width, int height, std::span<const uint8_t> rgba) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Warning("Image: pixel data does not match its size");
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    std::memcpy(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  }
  std::shared_ptr<Image> image(new Image());
  image->surface_ = surface;
  image->width_ = width;
  image->height_ = height;
  return image;
}

Rgba8 Image::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint8_t* p = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch +
                     static_cast<size_t>(x) * 4;
  return {p[0], p[1], p[2], p[3]};  // RGBA32 is r, g, b, a in memory
}

Image::~Image() {
  if (surface_) SDL_FreeSurface(surface_);
}

// ---------------------------------------------------------------------------------------------
// Creation

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  std::unique_ptr<Renderer> r(new Renderer());
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!r->surface_) {
    Log::Error(std::string("Renderer: cannot make an off-screen surface: ") + SDL_GetError());
    return nullptr;
  }
  r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    Log::Error(std::string("Renderer: cannot make a software renderer: ") + SDL_GetError());
    return nullptr;
  }
  r->width_ = width;
  r->height_ = height;
  if (!r->Init()) return nullptr;
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Warning(std::string("Renderer: no video: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::clamp(width, 64, 8192), std::clamp(height, 64, 8192),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!r->window_) {
    Log::Warning(std::string("Renderer: cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED);
  if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer_) {
    Log::Warning(std::string("Renderer: cannot make a window renderer: ") + SDL_GetError());
    return nullptr;  // the destructor closes the window and the video subsystem
  }
  SDL_GetRendererOutputSize(r->renderer_, &r->width_, &r->height_);
  if (!r->Init()) return nullptr;
  return r;
}

bool Renderer::Init() {
  if (TTF_Init() != 0) {
    Log::Error(std::string("Renderer: cannot start the font library: ") + TTF_GetError());
    return false;
  }
  ttfReady_ = true;
  vertices_.reserve(4096);
  indices_.reserve(8192);
  return true;
}

Renderer::~Renderer() {
  for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, entry] : imageTextures_) SDL_DestroyTexture(entry.texture);
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  if (ttfReady_) TTF_Quit();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

// ---------------------------------------------------------------------------------------------
// Frame

void Renderer::BeginFrame() {
  ++frame_;
  stats_ = {};
  if (window_) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
      width_ = w;
      height_ = h;
    }
  }
  space_ = Matrix2D{};
  yUp_ = false;
  tint_ = Color::white();
  blend_ = BlendMode::Alpha;
  clips_.clear();
  ApplyClip();
}

void Renderer::EndFrame() {
  Flush();
  if (window_) {
    SavePendingPngs();
    SDL_RenderPresent(renderer_);
  } else {
    SDL_RenderFlush(renderer_);
    SavePendingPngs();
  }
  EvictCaches();
}

void Renderer::SavePendingPngs() {
  for (const std::string& path : pendingPngs_) SavePng(path);
  pendingPngs_.clear();
}

void Renderer::Clear(Color color) {
  Flush();
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderClear(renderer_);
}

void Renderer::ClearClip(Color color) {
  Flush();
  if (clippedOut_) return;
  Rect c = clipPixels();
  SDL_Rect r{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
             static_cast<int>(std::lround(c.xMax())) - static_cast<int>(std::lround(c.x)),
             static_cast<int>(std::lround(c.yMax())) - static_cast<int>(std::lround(c.y))};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderFillRect(renderer_, &r);
}

void Renderer::EvictCaches() {
  for (auto it = imageTextures_.begin(); it != imageTextures_.end();) {
    if (it->second.image.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = imageTextures_.erase(it);
    } else {
      ++it;
    }
  }
  long limit = frame_ - kTextUnusedFrames;
  if (textCache_.size() > kTextCacheLimit) {
    // Too many strings: keep only those drawn this frame or the last.
    limit = frame_ - 1;
  }
  for (auto it = textCache_.begin(); it != textCache_.end();) {
    if (it->second.lastUsed < limit) {
      SDL_DestroyTexture(it->second.texture);
      it = textCache_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// State

void Renderer::SetSpace(const Matrix2D& toPixels, bool yUp) {
  space_ = toPixels;
  yUp_ = yUp;
}

float Renderer::spaceScale() const { return std::sqrt(std::abs(space_.Determinant())); }

void Renderer::SetBlendMode(BlendMode mode) { blend_ = mode; }

void Renderer::PushClip(Rect rect) {
  Vector2 p[4] = {ToPixels({rect.x, rect.y}), ToPixels({rect.xMax(), rect.y}),
                  ToPixels({rect.xMax(), rect.yMax()}), ToPixels({rect.x, rect.yMax()})};
  Vector2 lo = p[0], hi = p[0];
  for (const Vector2& q : p) {
    lo = Vector2::Min(lo, q);
    hi = Vector2::Max(hi, q);
  }
  PushClipPixels(Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y));
}

void Renderer::PushClipPixels(Rect pixels) {
  Rect current = clipPixels();
  float x0 = std::max(current.x, pixels.x), y0 = std::max(current.y, pixels.y);
  float x1 = std::min(current.xMax(), pixels.xMax()), y1 = std::min(current.yMax(), pixels.yMax());
  clips_.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
  ApplyClip();
}

void Renderer::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

void Renderer::PopClipsTo(size_t depth) {
  if (clips_.size() <= depth) return;
  clips_.resize(depth);
  ApplyClip();
}

Rect Renderer::clipPixels() const {
  if (clips_.empty()) return Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
  return clips_.back();
}

void Renderer::ApplyClip() {
  Flush();
  if (clips_.empty()) {
    clippedOut_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  int x0 = static_cast<int>(std::lround(c.x)), y0 = static_cast<int>(std::lround(c.y));
  int x1 = static_cast<int>(std::lround(c.xMax())), y1 = static_cast<int>(std::lround(c.yMax()));
  clippedOut_ = x1 <= x0 || y1 <= y0;
  if (clippedOut_) return;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &r);
}

// ---------------------------------------------------------------------------------------------
// Batching

bool Renderer::BeginBatch(SDL_Texture* texture) {
  if (clippedOut_) return false;
  if (!indices_.empty() && (texture != batchTexture_ || blend_ != batchBlend_ ||
                            vertices_.size() > kBatchVertexLimit)) {
    Flush();
  }
  batchTexture_ = texture;
  batchBlend_ = blend_;
  return true;
}

void Renderer::PushVertex(Vector2 pixel, Color color, float u, float v) {
  Color c = color * tint_;
  vertices_.push_back(Vertex{pixel.x, pixel.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), u, v});
}

void Renderer::Flush() {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
  static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));
  SDL_BlendMode mode = ToSdl(batchBlend_);
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, mode);
  SDL_RenderGeometry(renderer_, batchTexture_, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                     static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
  stats_.triangles += static_cast<long>(indices_.size() / 3);
  stats_.batches += 1;
  vertices_.clear();
  indices_.clear();
}

void Renderer::AddFan(std::span<const Vector2> pixels, std::span<const Color> colors) {
  if (pixels.size() < 3 || colors.empty() || !BeginBatch(nullptr)) return;
  int base = static_cast<int>(vertices_.size());
  for (size_t i = 0; i < pixels.size(); ++i) PushVertex(pixels[i], PerPoint(colors, i), 0, 0);
  for (int i = 1; i + 1 < static_cast<int>(pixels.size()); ++i) {
    indices_.push_back(base);
    indices_.push_back(base + i);
    indices_.push_back(base + i + 1);
  }
}

void Renderer::AddQuadPixels(const Vector2 px[4], const float u[4], const float v[4], Color color,
                             SDL_Texture* texture) {
  if (!BeginBatch(texture)) return;
  int base = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) PushVertex(px[i], color, u[i], v[i]);
  // The software renderer draws two triangles that make an upright rectangle as a plain copy and
  // loses mirrored texture coordinates on the way; such quads are cut around their centre instead.
  bool upright = texture && px[1].x > px[0].x && px[3].y > px[0].y && u[1] >= u[0] && v[3] >= v[0];
  bool boxy = (std::abs(px[0].y - px[1].y) < 1e-3f && std::abs(px[0].x - px[3].x) < 1e-3f) ||
              (std::abs(px[0].x - px[1].x) < 1e-3f && std::abs(px[0].y - px[3].y) < 1e-3f);
  if (!texture || upright || !boxy) {
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    return;
  }
  Vector2 mid = (px[0] + px[1] + px[2] + px[3]) / 4.0f;
  PushVertex(mid, color, (u[0] + u[1] + u[2] + u[3]) / 4, (v[0] + v[1] + v[2] + v[3]) / 4);
  for (int i = 0; i < 4; ++i) {
    indices_.push_back(base + 4);
    indices_.push_back(base + i);
    indices_.push_back(base + (i + 1) % 4);
  }
}

int Renderer::SegmentsFor(float radiusPx) const {
  if (!(radiusPx > 0.0f)) return 10;
  float n = std::ceil(std::min(radiusPx, 1e4f) * 2.0f * Mathf::PI / 4.0f);
  return std::clamp(static_cast<int>(n), 10, 160);
}

// ---------------------------------------------------------------------------------------------
// Shapes

void Renderer::FillRect(Rect rect, Color color) {
  Vector2 p[4] = {ToPixels({rect.x, rect.y}), ToPixels({rect.xMax(), rect.y}),
                  ToPixels({rect.xMax(), rect.yMax()}), ToPixels({rect.x, rect.yMax()})};
  AddFan(p, std::span<const Color>(&color, 1));
}

void Renderer::DrawRect(Rect rect, Color color, float thickness) {
  float t = std::min({thickness, rect.width / 2, rect.height / 2});
  if (t <= 0) return;
  FillRect(Rect(rect.x, rect.y, rect.width, t), color);
  FillRect(Rect(rect.x, rect.yMax() - t, rect.width, t), color);
  FillRect(Rect(rect.x, rect.y + t, t, rect.height - 2 * t), color);
  FillRect(Rect(rect.xMax() - t, rect.y + t, t, rect.height - 2 * t), color);
}

void Renderer::RoundedRectOutline(Rect rect, float radius, std::vector<Vector2>& out) const {
  out.clear();
  radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
  if (radius <= 0) {
    out = {{rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
    return;
  }
  int perCorner = std::max(2, SegmentsFor(radius * spaceScale()) / 4);
  const Vector2 centers[4] = {{rect.xMax() - radius, rect.yMax() - radius},
                              {rect.x + radius, rect.yMax() - radius},
                              {rect.x + radius, rect.y + radius},
                              {rect.xMax() - radius, rect.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= perCorner; ++i) {
      float a = (corner * 90.0f + 90.0f * i / perCorner) * Mathf::Deg2Rad;
      out.push_back(centers[corner] + Vector2(std::cos(a), std::sin(a)) * radius);
    }
  }
}

void Renderer::FillRoundedRect(Rect rect, float radius, Color color) {
  std::vector<Vector2> outline;
  RoundedRectOutline(rect, radius, outline);
  FillPolygon(outline, std::span<const Color>(&color, 1));
}

void Renderer::DrawRoundedRect(Rect rect, float radius, Color color, float thickness) {
  float t = std::min({thickness, rect.width / 2, rect.height / 2});
  if (t <= 0) return;
  std::vector<Vector2> outer, inner;
  RoundedRectOutline(rect, radius, outer);
  Rect in(rect.x + t, rect.y + t, rect.width - 2 * t, rect.height - 2 * t);
  float innerRadius = std::max(0.0f, radius - t);
  // Same number of points for both outlines, so that the ring pairs them up.
  RoundedRectOutline(in, innerRadius, inner);
  if (inner.size() != outer.size()) {
    // One of them has square corners: rebuild both square.
    RoundedRectOutline(rect, 0, outer);
    RoundedRectOutline(in, 0, inner);
  }
  for (size_t i = 0; i < outer.size(); ++i) {
    size_t j = (i + 1) % outer.size();
    Vector2 q[4] = {ToPixels(outer[i]), ToPixels(outer[j]), ToPixels(inner[j]), ToPixels(inner[i])};
    AddFan(q, std::span<const Color>(&color, 1));
  }
}

void Renderer::FillCircle(Vector2 center, float radius, Color color) {
  if (!(radius > 0)) return;
  int n = SegmentsFor(radius * spaceScale());
  std::vector<Vector2> p;
  p.reserve(n);
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * Mathf::PI * i / n;
    p.push_back(ToPixels(center + Vector2(std::cos(a), std::sin(a)) * radius));
  }
  AddFan(p, std::span<const Color>(&color, 1));
}

void Renderer::DrawCircle(Vector2 center, float radius, Color color, float thickness) {
  if (!(radius > 0) || !(thickness > 0)) return;
  float inner = std::max(0.0f, radius - thickness);
  int n = SegmentsFor(radius * spaceScale());
  for (int i = 0; i < n; ++i) {
    float a0 = 2.0f * Mathf::PI * i / n, a1 = 2.0f * Mathf::PI * (i + 1) / n;
    Vector2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
    Vector2 q[4] = {ToPixels(center + d0 * radius), ToPixels(center + d1 * radius),
                    ToPixels(center + d1 * inner), ToPixels(center + d0 * inner)};
    AddFan(q, std::span<const Color>(&color, 1));
  }
}

void Renderer::FillCapsule(Vector2 a, Vector2 b, float radius, Color color) {
  if (!(radius > 0)) return;
  Vector2 d = b - a;
  if (d.sqrMagnitude() < 1e-12f) {
    FillCircle(a, radius, color);
    return;
  }
  float base = std::atan2(d.y, d.x);
  int half = std::max(4, SegmentsFor(radius * spaceScale()) / 2);
  std::vector<Vector2> p;
  p.reserve(2 * half + 2);
  // Around b from -90 to +90 degrees of the axis, then around a from +90 to +270.
  for (int i = 0; i <= half; ++i) {
    float ang = base - Mathf::PI / 2 + Mathf::PI * i / half;
    p.push_back(ToPixels(b + Vector2(std::cos(ang), std::sin(ang)) * radius));
  }
  for (int i = 0; i <= half; ++i) {
    float ang = base + Mathf::PI / 2 + Mathf::PI * i / half;
    p.push_back(ToPixels(a + Vector2(std::cos(ang), std::sin(ang)) * radius));
  }
  AddFan(p, std::span<const Color>(&color, 1));
}

void Renderer::FillPolygon(std::span<const Vector2> points, Color color) {
  FillPolygon(points, std::span<const Color>(&color, 1));
}

void Renderer::FillPolygon(std::span<const Vector2> points, std::span<const Color> colors) {
  if (points.size() < 3) return;
  std::vector<Vector2> p;
  p.reserve(points.size());
  for (const Vector2& q : points) p.push_back(ToPixels(q));
  AddFan(p, colors);
}

void Renderer::FillQuad(const Vector2 corners[4], const Color colors[4]) {
  Vector2 p[4] = {ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  AddFan(p, std::span<const Color>(colors, 4));
}

void Renderer::FillTriangles(std::span<const Vector2> points, std::span<const Color> colors) {
  if (points.size() < 3 || colors.empty() || !BeginBatch(nullptr)) return;
  int base = static_cast<int>(vertices_.size());
  size_t n = points.size() - points.size() % 3;
  for (size_t i = 0; i < n; ++i) {
    PushVertex(ToPixels(points[i]), PerPoint(colors, i), 0, 0);
    indices_.push_back(base + static_cast<int>(i));
  }
}

void Renderer::AddStrokeQuad(Vector2 a, Vector2 b, float widthA, float widthB, Color ca, Color cb) {
  Vector2 d = b - a;
  float len = d.magnitude();
  if (len < 1e-6f) return;
  Vector2 n = Vector2::Perpendicular(d / len);
  Vector2 p[4] = {ToPixels(a + n * (widthA / 2)), ToPixels(b + n * (widthB / 2)),
                  ToPixels(b - n * (widthB / 2)), ToPixels(a - n * (widthA / 2))};
  Color c[4] = {ca, cb, cb, ca};
  AddFan(p, c);
}

void Renderer::AddDisc(Vector2 center, float radius, Color color) { FillCircle(center, radius, color); }

void Renderer::DrawLine(Vector2 a, Vector2 b, float width, Color color) {
  if (width <= 0) return;
  AddStrokeQuad(a, b, width, width, color, color);
}

void Renderer::DrawPolyline(std::span<const Vector2> points, std::span<const float> widths,
                            std::span<const Color> colors, bool closed) {
  if (points.size() < 2 || widths.empty() || colors.empty()) return;
  size_t n = points.size();
  size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    size_t j = (i + 1) % n;
    AddStrokeQuad(points[i], points[j], PerPoint(widths, i), PerPoint(widths, j), PerPoint(colors, i),
                  PerPoint(colors, j));
  }
  // Round joins where two segments meet.
  for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
    float w = PerPoint(widths, i);
    if (w * spaceScale() > 1.5f) AddDisc(points[i], w / 2, PerPoint(colors, i));
  }
}

// ---------------------------------------------------------------------------------------------
// Images

SDL_Texture* Renderer::TextureFor(const std::shared_ptr<Image>& image) {
  if (!image || !image->surface()) return nullptr;
  auto it = imageTextures_.find(image.get());
  if (it != imageTextures_.end()) {
    if (it->second.image.lock() == image) return it->second.texture;
    // A different image now lives at this address: drop the old texture.
    SDL_DestroyTexture(it->second.texture);
    imageTextures_.erase(it);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, image->surface());
  if (!texture) {
    Log::Warning(std::string("Renderer: cannot upload an image: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  imageTextures_[image.get()] = ImageTexture{image, texture};
  return texture;
}

void Renderer::DrawImageQuad(const std::shared_ptr<Image>& image, const Vector2 corners[4], UvRect uv, Color color) {
  SDL_Texture* texture = TextureFor(image);
  if (!texture) return;
  Vector2 px[4] = {ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  auto inUnit = [](float a, float b) {
    return std::min(a, b) >= -1e-4f && std::max(a, b) <= 1.0f + 1e-4f;
  };
  if (inUnit(uv.u0, uv.u1) && inUnit(uv.v0, uv.v1)) {
    float u[4] = {uv.u0, uv.u1, uv.u1, uv.u0};
    float v[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    AddQuadPixels(px, u, v, color, texture);
    return;
  }
  // Repeating: cut the quad where the coordinates cross whole numbers, one piece per tile.
  auto cuts = [](float a, float b) {
    std::vector<float> t{0.0f};
    float lo = std::min(a, b), hi = std::max(a, b);
    if (hi - lo > 64.0f) hi = lo + 64.0f;  // a sane bound on the number of tiles
    for (float k = std::floor(lo) + 1; k < hi; k += 1.0f) t.push_back((k - a) / (b - a));
    t.push_back(1.0f);
    std::sort(t.begin(), t.end());
    return t;
  };
  auto at = [&](float s, float t) {
    Vector2 top = Vector2::LerpUnclamped(px[0], px[1], s), bottom = Vector2::LerpUnclamped(px[3], px[2], s);
    return Vector2::LerpUnclamped(top, bottom, t);
  };
  std::vector<float> su = cuts(uv.u0, uv.u1), sv = cuts(uv.v0, uv.v1);
  for (size_t i = 0; i + 1 < su.size(); ++i) {
    for (size_t j = 0; j + 1 < sv.size(); ++j) {
      float s0 = su[i], s1 = su[i + 1], t0 = sv[j], t1 = sv[j + 1];
      float ua = Mathf::LerpUnclamped(uv.u0, uv.u1, s0), ub = Mathf::LerpUnclamped(uv.u0, uv.u1, s1);
      float va = Mathf::LerpUnclamped(uv.v0, uv.v1, t0), vb = Mathf::LerpUnclamped(uv.v0, uv.v1, t1);
      float tileU = std::floor((ua + ub) / 2), tileV = std::floor((va + vb) / 2);
      Vector2 q[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
      float u[4] = {ua - tileU, ub - tileU, ub - tileU, ua - tileU};
      float v[4] = {va - tileV, va - tileV, vb - tileV, vb - tileV};
      AddQuadPixels(q, u, v, color, texture);
    }
  }
}

void Renderer::DrawImage(const std::shared_ptr<Image>& image, Rect rect, Color color, UvRect uv) {
  Vector2 c[4];
  if (yUp_) {
    c[0] = {rect.x, rect.yMax()};
    c[1] = {rect.xMax(), rect.yMax()};
    c[2] = {rect.xMax(), rect.y};
    c[3] = {rect.x, rect.y};
  } else {
    c[0] = {rect.x, rect.y};
    c[1] = {rect.xMax(), rect.y};
    c[2] = {rect.xMax(), rect.yMax()};
    c[3] = {rect.x, rect.yMax()};
  }
  DrawImageQuad(image, c, uv, color);
}

void Renderer::DrawImageTriangles(const std::shared_ptr<Image>& image, std::span<const Vector2> points,
                                  std::span<const Vector2> uvs, Color color) {
  const size_t count = std::min(points.size(), uvs.size()) / 3 * 3;
  if (count == 0) return;
  SDL_Texture* texture = TextureFor(image);
  if (!texture || !BeginBatch(texture)) return;
  for (size_t i = 0; i < count; i += 3) {
    Vector2 px[3], uv[3];
    bool finite = true;
    for (size_t k = 0; k < 3; ++k) {
      px[k] = ToPixels(points[i + k]);
      uv[k] = uvs[i + k];
      finite = finite && IsFinite(px[k]) && IsFinite(uv[k]);
    }
    if (!finite) continue;
    KeepInImage(uv, image->width(), image->height());
    // Every triangle has vertices of its own. The software renderer takes two triangles that share
    // an edge and make an upright rectangle for a plain copy of the image, which keeps a mirror but
    // loses a quarter turn or a swap of the axes; triangles that share no vertex are never paired.
    const int base = static_cast<int>(vertices_.size());
    for (int k = 0; k < 3; ++k) {
      PushVertex(px[k], color, uv[k].x, uv[k].y);
      indices_.push_back(base + k);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Text

_TTF_Font* Renderer::FontFor(int pixelSize, bool bold) const {
  auto key = std::make_pair(pixelSize, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
  if (!font) Log::Error(std::string("Renderer: cannot open the font: ") + TTF_GetError());
  fonts_[key] = font;
  return font;
}

int Renderer::FontPixels(float size, float pixelsPerUnit) const {
  float px = size * pixelsPerUnit;
  if (!(px >= 1.0f)) return 1;  // also NaN
  return static_cast<int>(std::lround(std::min(px, static_cast<float>(kMaxFontPixels))));
}

TextLayout Renderer::LayoutPixels(std::string_view text, int pixelSize, bool bold, float maxPx,
                                  float lineSpacing) const {
  TextLayout out;
  TTF_Font* font = FontFor(pixelSize, bold);
  if (!font) return out;
  out.lineHeight = TTF_FontLineSkip(font) * std::max(0.0f, lineSpacing);
  auto measure = [&](const std::string& s) -> float {
    if (s.empty()) return 0.0f;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
  };
  auto push = [&](std::string line) {
    float w = measure(line);
    out.width = std::max(out.width, w);
    out.lines.push_back({std::move(line), w});
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string paragraph(text.substr(start, end - start));
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    if (maxPx <= 0 || measure(paragraph) <= maxPx) {
      push(std::move(paragraph));
    } else {
      // Greedy word wrap; a word wider than the box is broken between characters.
      std::string line;
      size_t i = 0;
      while (i < paragraph.size()) {
        size_t wordEnd = paragraph.find(' ', i);
        if (wordEnd == std::string::npos) wordEnd = paragraph.size();
        std::string word = paragraph.substr(i, wordEnd - i);
        std::string candidate = line.empty() ? word : line + " " + word;
        if (measure(candidate) <= maxPx) {
          line = std::move(candidate);
        } else {
          if (!line.empty()) push(std::move(line));
          line.clear();
          if (measure(word) <= maxPx) {
            line = std::move(word);
          } else {
            std::string piece;
            for (size_t k = 0; k < word.size();) {
              size_t len = std::min(Utf8Length(static_cast<unsigned char>(word[k])), word.size() - k);
              std::string next = piece + word.substr(k, len);
              if (!piece.empty() && measure(next) > maxPx) {
                push(std::move(piece));
                piece = word.substr(k, len);
              } else {
                piece = std::move(next);
              }
              k += len;
            }
            line = std::move(piece);
          }
        }
        i = wordEnd + 1;
      }
      push(std::move(line));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  out.height = out.lineHeight * static_cast<float>(out.lines.size());
  return out;
}

TextLayout Renderer::LayoutText(std::string_view text, const TextStyle& style, float maxWidth) const {
  return LayoutAt(text, style, maxWidth, spaceScale());
}

Vector2 Renderer::MeasureText(std::string_view text, const TextStyle& style, float pixelsPerUnit,
                              float maxWidth) const {
  const TextLayout layout = LayoutAt(text, style, maxWidth, pixelsPerUnit);
  return {layout.width, layout.height};
}

TextLayout Renderer::LayoutAt(std::string_view text, const TextStyle& style, float maxWidth,
                              float pixelsPerUnit) const {
  const float s = std::isfinite(pixelsPerUnit) ? std::max(pixelsPerUnit, 1e-6f) : 1e-6f;
  int px = FontPixels(style.size, s);
  float maxPx = style.wrap && maxWidth > 0 ? maxWidth * s : 0.0f;
  TextLayout layout = LayoutPixels(text, px, style.bold, maxPx, style.lineSpacing);
  for (auto& line : layout.lines) line.width /= s;
  layout.width /= s;
  layout.height /= s;
  layout.lineHeight /= s;
  return layout;
}

const Renderer::TextEntry* Renderer::TextTexture(const std::string& line, int pixelSize, bool bold) {
  std::string key = std::to_string(pixelSize) + (bold ? 'b' : 'r') + '\x1f' + line;
  auto it = textCache_.find(key);
  if (it != textCache_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = FontFor(pixelSize, bold);
  if (!font) return nullptr;
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  TextEntry entry{texture, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++stats_.textTexturesMade;
  return &textCache_.emplace(std::move(key), entry).first->second;
}

void Renderer::DrawText(std::string_view text, Rect box, const TextStyle& style) {
  if (text.empty() || clippedOut_) return;
  float s = std::max(spaceScale(), 1e-6f);
  int px = FontPixels(style.size, s);
  float boxW = box.width * s, boxH = box.height * s;
  TextLayout layout = LayoutPixels(text, px, style.bold, style.wrap && boxW > 0 ? boxW : 0.0f, style.lineSpacing);
  if (layout.lines.empty()) return;

  int align = static_cast<int>(style.align);
  int column = align % 3, row = align / 3;
  float top = row == 0 ? 0.0f : (row == 1 ? (boxH - layout.height) / 2 : boxH - layout.height);
  // The box's visual top-left corner and its right and down directions, in the current space.
  Vector2 origin = yUp_ ? Vector2(box.x, box.yMax()) : Vector2(box.x, box.y);
  Vector2 right(1.0f / s, 0.0f), down(0.0f, (yUp_ ? -1.0f : 1.0f) / s);
  bool axisAligned = std::abs(space_.b) < 1e-6f && std::abs(space_.c) < 1e-6f;

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    if (line.text.find_first_not_of(' ') == std::string::npos) continue;
    const TextEntry* entry = TextTexture(line.text, px, style.bold);
    if (!entry) continue;
    float lx = column == 0 ? 0.0f : (column == 1 ? (boxW - line.width) / 2 : boxW - line.width);
    float ly = top + layout.lineHeight * static_cast<float>(i);
    Vector2 tl = ToPixels(origin + right * lx + down * ly);
    Vector2 px4[4];
    if (axisAligned) {
      // Whole pixels keep glyphs crisp.
      tl = {std::round(tl.x), std::round(tl.y)};
      float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
      px4[0] = tl;
      px4[1] = tl + Vector2(w, 0);
      px4[2] = tl + Vector2(w, h);
      px4[3] = tl + Vector2(0, h);
    } else {
      float w = static_cast<float>(entry->width), h = static_cast<float>(entry->height);
      px4[0] = tl;
      px4[1] = ToPixels(origin + right * (lx + w) + down * ly);
      px4[2] = ToPixels(origin + right * (lx + w) + down * (ly + h));
      px4[3] = ToPixels(origin + right * lx + down * (ly + h));
    }
    float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    AddQuadPixels(px4, u, v, style.color, entry->texture);
  }
}

// ---------------------------------------------------------------------------------------------
// Reading the frame

Renderer::Pixel Renderer::ReadPixel(int x, int y) {
  Flush();
  SDL_RenderFlush(renderer_);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  Pixel p;
  if (surface_) {
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    uint32_t value;
    std::memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
    SDL_GetRGBA(value, surface_->format, &p.r, &p.g, &p.b, &p.a);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return p;
  }
  uint8_t rgba[4] = {0, 0, 0, 0};
  SDL_Rect r{x, y, 1, 1};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba, 4) == 0) {
    p = {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  return p;
}

bool Renderer::SaveSurfacePng(SDL_Surface* surface, const std::string& path) {
  std::string temp = path + ".tmp";
  if (IMG_SavePNG(surface, temp.c_str()) != 0) {
    Log::Error("Renderer: cannot write '" + path + "': " + IMG_GetError());
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Error("Renderer: cannot move the screenshot into '" + path + "'");
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool Renderer::SavePng(const std::string& path) {
  if (path.empty()) return false;
  Flush();
  SDL_RenderFlush(renderer_);
  if (surface_) return SaveSurfacePng(surface_, path);
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
  if (!shot) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
            SaveSurfacePng(shot, path);
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace engine

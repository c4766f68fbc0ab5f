/*
 * Turns shapes, images and text given in the current space into coloured triangles in target
 * pixels, and hands them to a RenderTarget in batches. Space and tint are applied as each vertex
 * is pushed, so they may change within a batch, whereas a new clip, texture or blend mode sends
 * the open batch out first. A frame runs from BeginFrame through the drawing calls to EndFrame,
 * and whatever clears or reads the target flushes beforehand. Textures for images and text lines
 * are cached between frames, while outline_ and pixels_ are scratch buffers shared by the shape
 * methods.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SoftwareTarget.h"
#include "platform/render/Texture.h"
#include "platform/render/WindowTarget.h"

namespace engine {

namespace {

// 0.5 gives 128, and 1.0 gives 255 because 255.5 is truncated; values outside 0 to 1 are clamped
// first.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);  // rounded, as the value is never negative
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
      // For an image 4 texels wide and all three coordinates at 1.0, the floor gives 4, the limit
      // 3, and the result is 3.5 / 4 = 0.875, the centre of the last texel.
      a = b = c = (std::min(std::floor(a * texels), texels - 1.0f) + 0.5f) / texels;
    }
  };
  axis(uv[0].x, uv[1].x, uv[2].x, width);
  axis(uv[0].y, uv[1].y, uv[2].y, height);
}

bool IsFinite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// The most a matrix lengthens any vector (an upper bound: its Frobenius norm).
float MaxStretch(const Matrix2D& m) { return std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d); }

/// The i-th of a list of values given per point, or its last when it holds fewer (one for all).
template <class T>
T PerPoint(std::span<const T> values, size_t i) {
  // The list must not be empty, as size() - 1 would wrap around; callers check that first. With
  // two colours, points 0, 1 and 2 get the first, the second and the second again.
  return values[std::min(i, values.size() - 1)];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

Renderer::Renderer() = default;

// Takes ownership of the target at once, so a size that cannot be read or fonts that are not ready
// destroy it together with the half-made renderer, and the caller just sees null.
std::unique_ptr<Renderer> Renderer::Make(std::unique_ptr<RenderTarget> target) {
  if (!target) return nullptr;
  std::unique_ptr<Renderer> r(new Renderer());
  r->target_ = std::move(target);
  if (!r->target_->ReadSize(r->width_, r->height_)) return nullptr;
  r->fonts_ = std::make_unique<FontCache>();
  if (!r->fonts_->ready()) return nullptr;
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  // A size of 0 becomes 1 and 10000 becomes 8192, so the surface has at least one pixel and a
  // bounded amount of memory.
  return Make(SoftwareTarget::Create(std::clamp(width, 1, 8192), std::clamp(height, 1, 8192)));
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height) {
  return Make(WindowTarget::Create(title, width, height));
}

Renderer::~Renderer() {
  // Textures before the target and the fonts they came from.
  text_.Clear();
  imageTextures_.clear();
}

SDL_Renderer* Renderer::sdl() const {
  auto* window = dynamic_cast<WindowTarget*>(target_.get());
  return window ? window->sdl() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Frame

void Renderer::BeginFrame() {
  ++frame_;
  stats_ = {};
  batch_.ResetCounts();
  int w = 0, h = 0;
  // Only a window can change size between frames. If its size cannot be read, the previous one
  // stays in use.
  if (!target_->offscreen() && target_->ReadSize(w, h)) {
    width_ = w;
    height_ = h;
  }
  space_ = Matrix2D{};
  yUp_ = false;
  tint_ = Color::white();
  blend_ = BlendMode::Alpha;
  clips_.clear();
  // Must follow the size update and the emptied stack, because it derives clipRect_ from both.
  ApplyClip();
}

void Renderer::EndFrame() {
  Flush();
  target_->Finish();
  // Saves and captures sit between Finish and Present: by then the whole frame is drawn, and SDL
  // does not promise a window's back buffer after it has been presented.
  SavePendingPngs();
  target_->Present();
  EvictCaches();
}

void Renderer::SavePendingPngs() {
  for (const std::string& path : pendingPngs_) SavePng(path);
  pendingPngs_.clear();
  for (const auto& weak : pendingCaptures_)
    if (auto texture = weak.lock()) Capture(*texture);
  pendingCaptures_.clear();
}

void Renderer::Clear(Color color) {
  // Shapes still waiting in the batch were asked for before the fill; without the flush they would
  // appear on top of it.
  Flush();
  target_->Fill(nullptr, {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
}

void Renderer::ClearClip(Color color) {
  Flush();
  if (clippedOut_) return;
  target_->Fill(&clipRect_, {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)});
}

void Renderer::EvictCaches() {
  // The cache refers to images weakly and does not keep them alive. Once an image is gone its
  // texture goes too, after the frame that may have used it has been drawn.
  std::erase_if(imageTextures_, [](const auto& entry) { return entry.second.image.expired(); });
  text_.EndFrame();
}

// ---------------------------------------------------------------------------------------------
// State

void Renderer::SetSpace(const Matrix2D& toPixels, bool yUp) {
  // No flush is needed, since vertices already in the batch were converted to pixels when they
  // were pushed.
  space_ = toPixels;
  yUp_ = yUp;
}

// The root of the area scale: stretching by 4 along x and 1 along y gives 2. The absolute value
// keeps a mirrored space, whose determinant is negative, positive.
float Renderer::spaceScale() const { return std::sqrt(std::abs(space_.Determinant())); }

// Takes effect at the next BeginBatch, which compares it with the mode of the open batch.
void Renderer::SetBlendMode(BlendMode mode) { blend_ = mode; }

// Clips are upright pixel rectangles, so a turned rectangle clips to its bounding box: a square of
// side 100 pixels turned by 45 degrees lets through a box about 141 wide.
void Renderer::PushClip(Rect rect) {
  Vector2 p[4] = {ToPixels({rect.x, rect.y}), ToPixels({rect.xMax(), rect.y}), ToPixels({rect.xMax(), rect.yMax()}),
                  ToPixels({rect.x, rect.yMax()})};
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
  // Intersecting with the current clip means that a nested clip can only narrow. A clip of 0 to
  // 100 met by 80 to 150 gives 80 to 100; two that do not meet give size 0 instead of a negative
  // one.
  clips_.push_back(Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)));
  ApplyClip();
}

void Renderer::PopClip() {
  if (clips_.empty()) return;
  clips_.pop_back();
  ApplyClip();
}

void Renderer::PopClipsTo(size_t depth) {
  // Only shortens the stack. Without this test, resize would add empty clips to a stack that is
  // already shallower.
  if (clips_.size() <= depth) return;
  clips_.resize(depth);
  ApplyClip();
}

Rect Renderer::clipPixels() const {
  if (clips_.empty()) return Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
  return clips_.back();
}

void Renderer::ApplyClip() {
  // The triangles in the batch were made under the old clip and have to be drawn before the
  // target's clip changes.
  Flush();
  if (clips_.empty()) {
    clippedOut_ = false;
    clipRect_ = {0, 0, width_, height_};
    target_->SetClip(nullptr);
    return;
  }
  const Rect& c = clips_.back();
  // Rounds the edges and not the size, so neighbours stay flush: a clip from 10.4 to 20.6 covers
  // 10 to 21, and one starting at 20.6 starts at 21 too.
  clipRect_ = {static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
               static_cast<int>(std::lround(c.xMax())), static_cast<int>(std::lround(c.yMax()))};
  clippedOut_ = clipRect_.empty();
  // The target keeps its former clip here; clippedOut_ is what stops drawing, through the tests in
  // BeginBatch and ClearClip.
  if (clippedOut_) return;
  target_->SetClip(&clipRect_);
}

bool Renderer::DiscOutsideClip(Vector2 center, float radiusPx) const {
  const Vector2 c = ToPixels(center);
  // A position or radius that is not finite cannot be judged, so the disc counts as not outside
  // and the caller goes on drawing.
  if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(radiusPx)) return false;
  return c.x + radiusPx < static_cast<float>(clipRect_.x0) || c.x - radiusPx > static_cast<float>(clipRect_.x1) ||
         c.y + radiusPx < static_cast<float>(clipRect_.y0) || c.y - radiusPx > static_cast<float>(clipRect_.y1);
}

// ---------------------------------------------------------------------------------------------
// Batching

bool Renderer::BeginBatch(const Texture* texture) {
  // False tells the caller to push no vertices at all.
  if (clippedOut_) return false;
  // Drawing the open batch before another texture or blend mode starts keeps shapes in the order
  // they were asked for.
  if (!batch_.Accepts(texture, blend_)) Flush();
  batch_.Open(texture, blend_);
  return true;
}

void Renderer::PushVertex(Vector2 pixel, Color color, float u, float v) {
  // The tint is baked into the vertex, so a later SetTint does not touch shapes already in the
  // batch.
  Color c = color * tint_;
  batch_.AddVertex(BatchVertex{pixel.x, pixel.y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), u, v});
}

void Renderer::Flush() {
  batch_.Flush(*target_);
  // Assigned, not added: the batch keeps the running counts and BeginFrame resets them, so several
  // flushes in a frame are not counted twice.
  stats_.triangles = batch_.triangles();
  stats_.batches = batch_.batches();
}

void Renderer::AddFan(std::span<const Vector2> pixels, std::span<const Color> colors) {
  // BeginBatch is tested last, so a shape refused for having too few points or no colour does not
  // flush the open batch.
  if (pixels.size() < 3 || colors.empty() || !BeginBatch(nullptr)) return;
  // Nothing of it inside the clip: nothing to draw.
  float x0 = pixels[0].x, x1 = x0, y0 = pixels[0].y, y1 = y0;
  for (const Vector2& p : pixels) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  if (x1 < static_cast<float>(clipRect_.x0) || x0 > static_cast<float>(clipRect_.x1) ||
      y1 < static_cast<float>(clipRect_.y0) || y0 > static_cast<float>(clipRect_.y1)) {
    return;
  }
  // The vertices go in first, since the batch's own AddFan is told just how many there are.
  for (size_t i = 0; i < pixels.size(); ++i) PushVertex(pixels[i], PerPoint(colors, i), 0, 0);
  batch_.AddFan(static_cast<int>(pixels.size()));
}

void Renderer::AddQuadPixels(const Vector2 px[4], const float u[4], const float v[4], Color color,
                             const Texture* texture) {
  if (!BeginBatch(texture)) return;
  // Read after BeginBatch, because a flush in there changes where this quad's vertices start.
  int base = batch_.vertexCount();
  for (int i = 0; i < 4; ++i) PushVertex(px[i], color, u[i], v[i]);
  // SDL's software renderer draws two triangles that make an upright rectangle as a plain copy and
  // loses mirrored texture coordinates on the way; such quads are cut around their centre instead.
  bool upright = texture && px[1].x > px[0].x && px[3].y > px[0].y && u[1] >= u[0] && v[3] >= v[0];
  // Boxy means that the sides run along the pixel axes, either as given or after a quarter turn,
  // within a thousandth of a pixel.
  bool boxy = (std::abs(px[0].y - px[1].y) < 1e-3f && std::abs(px[0].x - px[3].x) < 1e-3f) ||
              (std::abs(px[0].x - px[1].x) < 1e-3f && std::abs(px[0].y - px[3].y) < 1e-3f);
  if (!texture || upright || !boxy) {
    // Two triangles sharing the diagonal from corner 0 to corner 2; the corners must therefore
    // come in order around the quad.
    for (int i : {0, 1, 2, 0, 2, 3}) batch_.AddIndex(base + i);
    return;
  }
  Vector2 mid = (px[0] + px[1] + px[2] + px[3]) / 4.0f;
  PushVertex(mid, color, (u[0] + u[1] + u[2] + u[3]) / 4, (v[0] + v[1] + v[2] + v[3]) / 4);
  // The centre is vertex base + 4, and each side forms a triangle with it. For i = 3 the remainder
  // leads back to corner 0 and closes the quad.
  for (int i = 0; i < 4; ++i) {
    batch_.AddIndex(base + 4);
    batch_.AddIndex(base + i);
    batch_.AddIndex(base + (i + 1) % 4);
  }
}

int Renderer::SegmentsFor(float radiusPx) const {
  // Written as a negation so that NaN also gets the minimum.
  if (!(radiusPx > 0.0f)) return 10;
  // About one segment per 4 pixels of circumference: a radius of 10 gives 62.8 / 4, rounded up to
  // 16. The limit of 1e4 keeps an infinite radius from overflowing the conversion to int.
  float n = std::ceil(std::min(radiusPx, 1e4f) * 2.0f * Mathf::PI / 4.0f);
  return std::clamp(static_cast<int>(n), 10, 160);
}

// ---------------------------------------------------------------------------------------------
// Shapes

void Renderer::FillRect(Rect rect, Color color) {
  Vector2 p[4] = {ToPixels({rect.x, rect.y}), ToPixels({rect.xMax(), rect.y}), ToPixels({rect.xMax(), rect.yMax()}),
                  ToPixels({rect.x, rect.yMax()})};
  AddFan(p, std::span<const Color>(&color, 1));
}

void Renderer::DrawRect(Rect rect, Color color, float thickness) {
  // The border lies inside the rectangle and is at most half as thick as its shorter side: 100 x
  // 40 with thickness 30 uses 20, and the top and bottom strips then fill it.
  float t = std::min({thickness, rect.width / 2, rect.height / 2});
  if (t <= 0) return;
  FillRect(Rect(rect.x, rect.y, rect.width, t), color);
  FillRect(Rect(rect.x, rect.yMax() - t, rect.width, t), color);
  // The side strips leave out the corners already covered above and below, so a translucent colour
  // is not blended twice there.
  FillRect(Rect(rect.x, rect.y + t, t, rect.height - 2 * t), color);
  FillRect(Rect(rect.xMax() - t, rect.y + t, t, rect.height - 2 * t), color);
}

void Renderer::RoundedRectOutline(Rect rect, float radius, std::vector<Vector2>& out) const {
  out.clear();
  // At most half the shorter side, so opposite corners cannot overlap: 100 x 40 with radius 50
  // uses 20.
  radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) / 2);
  if (radius <= 0) {
    out = {{rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}};
    return;
  }
  // A radius of 10 pixels has 16 segments, so 4 per corner; with both ends included that is 5
  // points per corner and 20 in all.
  int perCorner = std::max(2, SegmentsFor(radius * spaceScale()) / 4);
  const Vector2 centers[4] = {{rect.xMax() - radius, rect.yMax() - radius},
                              {rect.x + radius, rect.yMax() - radius},
                              {rect.x + radius, rect.y + radius},
                              {rect.xMax() - radius, rect.y + radius}};
  // Corner 0 sweeps 0 to 90 degrees, corner 1 goes on to 180, and so on. The centres are listed in
  // that order; swapping two would make the outline cross itself.
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= perCorner; ++i) {
      float a = (corner * 90.0f + 90.0f * i / perCorner) * Mathf::Deg2Rad;
      out.push_back(centers[corner] + Vector2(std::cos(a), std::sin(a)) * radius);
    }
  }
}

void Renderer::FillRoundedRect(Rect rect, float radius, Color color) {
  RoundedRectOutline(rect, radius, outline_);
  FillPolygon(outline_, std::span<const Color>(&color, 1));
}

void Renderer::DrawRoundedRect(Rect rect, float radius, Color color, float thickness) {
  float t = std::min({thickness, rect.width / 2, rect.height / 2});
  if (t <= 0) return;
  std::vector<Vector2>& outer = outline_;
  std::vector<Vector2>& inner = pixels_;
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
  // Each quad joins one outer edge to the inner edge with the same index, and the remainder closes
  // the ring after the last point.
  for (size_t i = 0; i < outer.size(); ++i) {
    size_t j = (i + 1) % outer.size();
    Vector2 q[4] = {ToPixels(outer[i]), ToPixels(outer[j]), ToPixels(inner[j]), ToPixels(inner[i])};
    AddFan(q, std::span<const Color>(&color, 1));
  }
}

void Renderer::FillCircle(Vector2 center, float radius, Color color) {
  // The test needs the longest reach, hence MaxStretch: in a space scaled 4 by 1, spaceScale() is
  // 2 while the disc reaches 4 times its radius.
  if (!(radius > 0) || clippedOut_ || DiscOutsideClip(center, radius * MaxStretch(space_))) return;
  int n = SegmentsFor(radius * spaceScale());
  pixels_.clear();
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * Mathf::PI * i / n;
    // Each point is transformed on its own, so an uneven space turns the circle into the right
    // ellipse.
    pixels_.push_back(ToPixels(center + Vector2(std::cos(a), std::sin(a)) * radius));
  }
  AddFan(pixels_, std::span<const Color>(&color, 1));
}

void Renderer::DrawCircle(Vector2 center, float radius, Color color, float thickness) {
  if (!(radius > 0) || !(thickness > 0) || clippedOut_ || DiscOutsideClip(center, radius * MaxStretch(space_))) return;
  // A thickness of the radius or more brings the inner edge to the centre, and the ring becomes a
  // full disc.
  float inner = std::max(0.0f, radius - thickness);
  int n = SegmentsFor(radius * spaceScale());
  for (int i = 0; i < n; ++i) {
    float a0 = 2.0f * Mathf::PI * i / n, a1 = 2.0f * Mathf::PI * (i + 1) / n;
    Vector2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
    Vector2 q[4] = {ToPixels(center + d0 * radius), ToPixels(center + d1 * radius), ToPixels(center + d1 * inner),
                    ToPixels(center + d0 * inner)};
    AddFan(q, std::span<const Color>(&color, 1));
  }
}

void Renderer::FillCapsule(Vector2 a, Vector2 b, float radius, Color color) {
  if (!(radius > 0)) return;
  Vector2 d = b - a;
  // Ends that coincide give no axis to orient the two half circles by, so a plain circle is drawn.
  if (d.sqrMagnitude() < 1e-12f) {
    FillCircle(a, radius, color);
    return;
  }
  // The disc tested encloses the whole capsule: centred midway, with half the length plus the
  // radius. Ends 20 apart with radius 5 give 15.
  if (clippedOut_ || DiscOutsideClip((a + b) / 2, (d.magnitude() / 2 + radius) * MaxStretch(space_))) return;
  float base = std::atan2(d.y, d.x);
  // A radius of 10 pixels gives 16 / 2 = 8 steps, so 9 points around each end; the straight sides
  // appear where one end's arc meets the other's.
  int half = std::max(4, SegmentsFor(radius * spaceScale()) / 2);
  std::vector<Vector2>& p = pixels_;
  p.clear();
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
  if (points.size() < 3 || clippedOut_) return;
  // Clears the shared buffer before reading the points, so callers must not pass pixels_ itself.
  // FillRoundedRect builds its outline in outline_ for that reason.
  pixels_.clear();
  for (const Vector2& q : points) pixels_.push_back(ToPixels(q));
  AddFan(pixels_, colors);
}

void Renderer::FillQuad(const Vector2 corners[4], const Color colors[4]) {
  Vector2 p[4] = {ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  AddFan(p, std::span<const Color>(colors, 4));
}

void Renderer::FillTriangles(std::span<const Vector2> points, std::span<const Color> colors) {
  if (points.size() < 3 || colors.empty() || !BeginBatch(nullptr)) return;
  int base = batch_.vertexCount();
  // One or two points left over at the end are ignored: 8 points draw 2 triangles.
  size_t n = points.size() - points.size() % 3;
  for (size_t i = 0; i < n; ++i) {
    PushVertex(ToPixels(points[i]), PerPoint(colors, i), 0, 0);
    batch_.AddIndex(base + static_cast<int>(i));
  }
}

void Renderer::AddStrokeQuad(Vector2 a, Vector2 b, float widthA, float widthB, Color ca, Color cb) {
  Vector2 d = b - a;
  float len = d.magnitude();
  // Too short to have a usable direction; the division below would blow up.
  if (len < 1e-6f) return;
  Vector2 n = Vector2::Perpendicular(d / len);
  // Each end is widened by half its width to either side: from (0, 0) to (10, 0) with width 4, the
  // corners lie at y 2 and -2. They run a, b, b, a, and the colours below follow the same order.
  Vector2 p[4] = {ToPixels(a + n * (widthA / 2)), ToPixels(b + n * (widthB / 2)), ToPixels(b - n * (widthB / 2)),
                  ToPixels(a - n * (widthA / 2))};
  Color c[4] = {ca, cb, cb, ca};
  AddFan(p, c);
}

void Renderer::DrawLine(Vector2 a, Vector2 b, float width, Color color) {
  if (width <= 0) return;
  AddStrokeQuad(a, b, width, width, color, color);
}

void Renderer::DrawPolyline(std::span<const Vector2> points, std::span<const float> widths,
                            std::span<const Color> colors, bool closed) {
  if (points.size() < 2 || widths.empty() || colors.empty()) return;
  size_t n = points.size();
  // Four points make 4 segments when closed and 3 when open; only the closed case needs the
  // remainder below to return to point 0.
  size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    size_t j = (i + 1) % n;
    AddStrokeQuad(points[i], points[j], PerPoint(widths, i), PerPoint(widths, j), PerPoint(colors, i),
                  PerPoint(colors, j));
  }
  // Round joins where two segments meet.
  for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
    float w = PerPoint(widths, i);
    // A line of 1.5 pixels or less gets no discs at its joins. An open line's two end points are
    // left out by the loop, so its ends stay flat.
    if (w * spaceScale() > 1.5f) FillCircle(points[i], w / 2, PerPoint(colors, i));
  }
}

// ---------------------------------------------------------------------------------------------
// Images

const Texture* Renderer::TextureFor(const std::shared_ptr<Image>& image) {
  if (!image || !image->surface()) return nullptr;
  auto it = imageTextures_.find(image.get());
  if (it != imageTextures_.end()) {
    // The map is keyed by address, which a new image may get once the old one is freed; the weak
    // pointer tells the two apart.
    if (it->second.image.lock() == image) return it->second.texture.get();
    // A different image now lives at this address: drop the old texture, once what was drawn
    // with it is.
    Flush();
    target_->Finish();
    imageTextures_.erase(it);
  }
  std::unique_ptr<Texture> texture = target_->MakeTexture(image->surface());
  // A failure is not remembered, so the next draw of this image tries again.
  if (!texture) return nullptr;
  const Texture* made = texture.get();
  imageTextures_[image.get()] = ImageTexture{image, std::move(texture)};
  return made;
}

void Renderer::DrawImageQuad(const std::shared_ptr<Image>& image, const Vector2 corners[4], UvRect uv, Color color) {
  if (clippedOut_) return;
  Vector2 px[4] = {ToPixels(corners[0]), ToPixels(corners[1]), ToPixels(corners[2]), ToPixels(corners[3])};
  // Bounds are tested before TextureFor, so an image that stays outside the clip costs no texture.
  const float x0 = std::min({px[0].x, px[1].x, px[2].x, px[3].x}), x1 = std::max({px[0].x, px[1].x, px[2].x, px[3].x});
  const float y0 = std::min({px[0].y, px[1].y, px[2].y, px[3].y}), y1 = std::max({px[0].y, px[1].y, px[2].y, px[3].y});
  if (x1 < static_cast<float>(clipRect_.x0) || x0 > static_cast<float>(clipRect_.x1) ||
      y1 < static_cast<float>(clipRect_.y0) || y0 > static_cast<float>(clipRect_.y1)) {
    return;  // off screen
  }
  const Texture* texture = TextureFor(image);
  if (!texture) return;
  // The small tolerance keeps a rounding error such as 1.00005 from being taken for a repeated
  // image.
  auto inUnit = [](float a, float b) { return std::min(a, b) >= -1e-4f && std::max(a, b) <= 1.0f + 1e-4f; };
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
    // Positions are fractions of the side: from 0.5 to 2.5 the whole numbers 1 and 2 give 0.25 and
    // 0.75. Equal ends produce no cut, so the division by b - a is not reached with 0.
    for (float k = std::floor(lo) + 1; k < hi; k += 1.0f) t.push_back((k - a) / (b - a));
    t.push_back(1.0f);
    // Mirrored coordinates, where a is above b, produce the cuts in falling order.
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
      // Taken from the middle because the edges lie on whole numbers: a piece from 1 to 2 has its
      // middle at 1.5, so tile 1, and its coordinates become 0 to 1.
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
  // Corner 0 must be the visual top left, where the image's first row goes; with y up that is at
  // yMax.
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
  // Only whole triangles that have both points and coordinates count: 7 points with 6 coordinates
  // draw 2 triangles.
  const size_t count = std::min(points.size(), uvs.size()) / 3 * 3;
  if (count == 0) return;
  const Texture* texture = TextureFor(image);
  if (!texture || !BeginBatch(texture)) return;
  for (size_t i = 0; i < count; i += 3) {
    Vector2 px[3], uv[3];
    bool finite = true;
    for (size_t k = 0; k < 3; ++k) {
      px[k] = ToPixels(points[i + k]);
      uv[k] = uvs[i + k];
      finite = finite && IsFinite(px[k]) && IsFinite(uv[k]);
    }
    // Drops just this triangle, and before KeepInImage, whose clamping does not handle NaN.
    if (!finite) continue;
    KeepInImage(uv, image->width(), image->height());
    // Every triangle has vertices of its own. The software renderer takes two triangles that share
    // an edge and make an upright rectangle for a plain copy of the image, which keeps a mirror but
    // loses a quarter turn or a swap of the axes; triangles that share no vertex are never paired.
    const int base = batch_.vertexCount();
    for (int k = 0; k < 3; ++k) {
      PushVertex(px[k], color, uv[k].x, uv[k].y);
      batch_.AddIndex(base + k);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Text

int Renderer::FontPixels(float size, float pixelsPerUnit) const {
  float px = size * pixelsPerUnit;
  if (!(px >= 1.0f)) return 1;  // also NaN
  // Limiting before rounding also keeps an infinite size out of the integer conversion.
  return static_cast<int>(std::lround(std::min(px, static_cast<float>(FontCache::kMaxPixels))));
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
  // The lower limit keeps the divisions below finite in a space collapsed to nothing.
  const float s = std::isfinite(pixelsPerUnit) ? std::max(pixelsPerUnit, 1e-6f) : 1e-6f;
  int px = FontPixels(style.size, s);
  // Layout works in pixels: at 100 pixels per unit, a maximum width of 3 is passed as 300, and a
  // line measured at 150 comes back as 1.5.
  float maxPx = style.wrap && maxWidth > 0 ? maxWidth * s : 0.0f;
  // Held by value, so converting to units does not alter any layout that text_ keeps.
  TextLayout layout = text_.Layout(text, px, style.face(), maxPx, style.lineSpacing, *fonts_);
  for (auto& line : layout.lines) line.width /= s;
  layout.width /= s;
  layout.height /= s;
  layout.lineHeight /= s;
  return layout;
}

void Renderer::DrawText(std::string_view text, Rect box, const TextStyle& style) {
  if (text.empty() || clippedOut_) return;
  float s = std::max(spaceScale(), 1e-6f);
  int px = FontPixels(style.size, s);
  float boxW = box.width * s, boxH = box.height * s;
  const TextLayout& layout =
      text_.Layout(text, px, style.face(), style.wrap && boxW > 0 ? boxW : 0.0f, style.lineSpacing, *fonts_);
  if (layout.lines.empty()) return;

  // The alignment is read as a cell in a 3 x 3 grid, row by row: 5 is column 2, row 1, so right
  // and middle. Reordering the enum would break this.
  int align = static_cast<int>(style.align);
  int column = align % 3, row = align / 3;
  // Text taller than its box sticks out: 60 pixels in a box of 40 start at -10 when centred and at
  // -20 when aligned to the bottom.
  float top = row == 0 ? 0.0f : (row == 1 ? (boxH - layout.height) / 2 : boxH - layout.height);
  // The box's visual top-left corner and its right and down directions, in the current space.
  Vector2 origin = yUp_ ? Vector2(box.x, box.yMax()) : Vector2(box.x, box.y);
  // One pixel to the right and one down, expressed in units of the current space, so the layout's
  // pixel offsets can be used directly.
  Vector2 right(1.0f / s, 0.0f), down(0.0f, (yUp_ ? -1.0f : 1.0f) / s);
  bool axisAligned = std::abs(space_.b) < 1e-6f && std::abs(space_.c) < 1e-6f;

  for (size_t i = 0; i < layout.lines.size(); ++i) {
    const auto& line = layout.lines[i];
    // A blank line needs no picture but keeps its height, since ly is computed from the line's
    // index.
    if (line.text.find_first_not_of(' ') == std::string::npos) continue;
    float lx = column == 0 ? 0.0f : (column == 1 ? (boxW - line.width) / 2 : boxW - line.width);
    float ly = top + layout.lineHeight * static_cast<float>(i);
    Vector2 tl = ToPixels(origin + right * lx + down * ly);
    // A line that cannot reach the clip is not rendered at all (a generous bound on its picture:
    // its width, twice the font size down; turned, that far around its corner).
    const float fontPx = static_cast<float>(px);
    float x0 = tl.x - 2, x1 = tl.x + line.width + 2, y0 = tl.y - 2, y1 = tl.y + 2 * fontPx + 2;
    if (!axisAligned) {
      const float reach = (line.width + 2 * fontPx + 4) * std::max(1.0f, MaxStretch(space_) / s);
      x0 = tl.x - reach;
      x1 = tl.x + reach;
      y0 = tl.y - reach;
      y1 = tl.y + reach;
    }
    if (x1 < static_cast<float>(clipRect_.x0) || x0 > static_cast<float>(clipRect_.x1) ||
        y1 < static_cast<float>(clipRect_.y0) || y0 > static_cast<float>(clipRect_.y1)) {
      continue;
    }
    bool made = false;
    const TextCache::LineTexture* entry = text_.Line(line.text, px, style.face(), *fonts_, *target_, made);
    if (made) ++stats_.textTexturesMade;
    // A line whose texture could not be had is left out; the others are still drawn.
    if (!entry) continue;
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
      // The picture's size is in pixels, so its corners go through right, down and the space,
      // which turns the picture along with the text's direction.
      px4[1] = ToPixels(origin + right * (lx + w) + down * ly);
      px4[2] = ToPixels(origin + right * (lx + w) + down * (ly + h));
      px4[3] = ToPixels(origin + right * lx + down * (ly + h));
    }
    float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    AddQuadPixels(px4, u, v, style.color, entry->texture.get());
  }
}

// ---------------------------------------------------------------------------------------------
// Reading the frame

Renderer::Pixel Renderer::ReadPixel(int x, int y) {
  // Shapes may still wait in the batch; flushing and finishing first makes the pixel show all that
  // has been asked for so far.
  Flush();
  target_->Finish();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return target_->ReadPixel(x, y);
}

bool Renderer::Capture(RenderTexture& texture) {
  Flush();
  target_->Finish();
  // The renderer's own size goes along, as ReadPixels requires the target's exact size; the
  // texture may be smaller or larger.
  if (texture.CopyFrom(*target_, width_, height_)) return true;
  Log::Warning("Renderer: the frame could not be read into a render texture");
  return false;
}

bool Renderer::SavePng(const std::string& path) {
  if (path.empty()) return false;
  // Called in the middle of a frame, this saves what has been drawn up to that point.
  Flush();
  target_->Finish();
  return target_->SavePng(path);
}

}  // namespace engine

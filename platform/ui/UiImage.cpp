/*
 * Draws an element's sprite, or a plain coloured rectangle when it has none, as a whole, partly
 * filled or cut into nine cells. The sprite is loaded at the first request after its path changes,
 * so measuring and drawing share one cached sprite and either may trigger the load. Draw fits the
 * rectangle to the aspect first, then passes sliced images to DrawSliced; bars trim rectangle and
 * uv together, and pies go to DrawRadial, which picks the centre and angles for PieTriangles.
 * Sprite changes are counted in UiModule so that a settled canvas lays out again.
 */
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace engine {
namespace {

// Where a ray from `c` (inside or on the edge of `r`) at `degrees` leaves the rectangle.
Vector2 EdgePoint(const Rect& r, Vector2 c, float degrees) {
  const float a = degrees * Mathf::Deg2Rad;
  const Vector2 d{std::cos(a), std::sin(a)};
  // The ray leaves at the nearer of the two sides it heads for. An axis it hardly moves along is
  // skipped, as dividing by it would blow up. From (2, 1) in a 4 by 2 rectangle at the origin, 0
  // degrees gives t = 2 and the point (4, 1).
  float t = Mathf::Infinity;
  if (std::abs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? r.xMax() : r.xMin()) - c.x) / d.x);
  if (std::abs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? r.yMax() : r.yMin()) - c.y) / d.y);
  if (!std::isfinite(t)) t = 0.0f;
  return c + d * std::max(t, 0.0f);
}

// The part of `r` swept from `start` through `sweep` degrees (negative: clockwise) around `c`, as a
// fan of triangles from `c`.
std::vector<Vector2> PieTriangles(const Rect& r, Vector2 c, float start, float sweep) {
  std::vector<std::pair<float, Vector2>> rim;  // (angle travelled from the start, point)
  rim.emplace_back(0.0f, EdgePoint(r, c, start));
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
  for (const Vector2& k : corners) {
    // A corner that is the centre itself, as in Radial90, has no direction from it.
    if ((k - c).sqrMagnitude() < 1e-8f) continue;
    const float angle = std::atan2(k.y - c.y, k.x - c.x) * Mathf::Rad2Deg;
    // atan2 gives -180 to 180 while start may be 270, so the difference is wrapped into one turn,
    // measured the way the sweep goes.
    const float travelled = sweep > 0 ? Mathf::Repeat(angle - start, 360.0f) : Mathf::Repeat(start - angle, 360.0f);
    // Corners on the first or last ray are left out, since the rim's ends already stand there. In
    // a square swept from 90 by -180 around its middle, the right corners come at 45 and 135: four
    // rim points, three triangles.
    if (travelled > 0.0f && travelled < std::abs(sweep)) rim.emplace_back(travelled, k);
  }
  rim.emplace_back(std::abs(sweep), EdgePoint(r, c, start + sweep));
  std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Vector2> triangles;
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    triangles.push_back(c);
    triangles.push_back(rim[i].second);
    triangles.push_back(rim[i + 1].second);
  }
  return triangles;
}

}  // namespace

std::shared_ptr<Sprite> UiImage::sprite() const {
  if (loadedPath_ != spritePath_) {
    // Noted before loading, so a path that yields no sprite is not tried again on every call.
    loadedPath_ = spritePath_;
    sprite_ = nullptr;
    // Counted here too, because Fields fills the path without going through setSpritePath.
    UiModule::NoteLayoutInputChange();  // the preferred size is the sprite's
    if (!spritePath_.empty()) {
      if (RenderModule* rm = RenderModule::Current())
        sprite_ = rm->LoadSprite(spritePath_);
      else
        loadedPath_.clear();  // try again once something can load it
    }
  }
  return sprite_;
}

// The path becomes the sprite's own name and counts as loaded already, so sprite() keeps this
// object instead of loading over it.
void UiImage::setSprite(std::shared_ptr<Sprite> sprite) {
  if (sprite != sprite_) UiModule::NoteLayoutInputChange();
  sprite_ = std::move(sprite);
  spritePath_ = sprite_ ? sprite_->name() : std::string();
  loadedPath_ = spritePath_;
}

// Only records the path; the old sprite stays in sprite_ until sprite() next compares the two
// paths.
void UiImage::setSpritePath(std::string assetPath) {
  if (assetPath != spritePath_) UiModule::NoteLayoutInputChange();
  spritePath_ = std::move(assetPath);
}

// Clamping alone would not settle a NaN, so anything not finite, infinity included, becomes 0.
void UiImage::setFillAmount(float amount) { fillAmount_ = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f; }

float UiImage::PreferredSize(int axis) const {
  auto s = sprite();
  if (!s) return -1.0f;
  return axis == 0 ? s->rect().width : s->rect().height;
}

void UiImage::SetNativeSize() {
  auto s = sprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->rect().width);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->rect().height);
}

void UiImage::Draw(Renderer& renderer, Color color) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect rect = rt->rect();
  auto s = sprite();
  if (s && preserveAspect_ && s->rect().width > 0 && s->rect().height > 0) {
    // Fit inside, centred on the pivot's side as much as the rectangle allows.
    const float aspect = s->rect().width / s->rect().height;
    Rect fitted = rect;
    if (rect.width / std::max(rect.height, 1e-6f) > aspect)
      fitted.width = rect.height * aspect;
    else
      fitted.height = rect.width / aspect;
    // The pivot shares out the free space: a square sprite in a 200 by 100 rectangle becomes 100
    // wide and moves right by 50 at pivot 0.5, by nothing at 0.
    fitted.x = rect.x + (rect.width - fitted.width) * rt->pivot().x;
    fitted.y = rect.y + (rect.height - fitted.height) * rt->pivot().y;
    rect = fitted;
  }
  // Leaves before the fill is looked at, so a sliced image is drawn whole whatever its fill
  // amount.
  if (s && type_ == Type::Sliced) {
    DrawSliced(renderer, rect, color, *s);
    return;
  }
  UvRect uv = s ? s->uv() : UvRect{};
  const float fill = type_ == Type::Filled ? fillAmount_ : 1.0f;
  if (fill <= 0.0f) return;
  if (fill < 1.0f) {
    if (fillMethod_ == FillMethod::Horizontal) {
      // Rectangle and uv lose the same share, so the picture is cropped, not squeezed. At 0.25
      // from the right, a 200 wide bar starts at 150 and shows u from 0.75 to 1. The width is
      // written last because xMax() needs the full one.
      const float w = rect.width * fill, du = (uv.u1 - uv.u0) * fill;
      if (fillOrigin_ == Right) {
        rect.x = rect.xMax() - w;
        uv.u0 = uv.u1 - du;
      } else {
        uv.u1 = uv.u0 + du;
      }
      rect.width = w;
    } else if (fillMethod_ == FillMethod::Vertical) {
      // The image's v grows downward: its bottom is v1.
      const float h = rect.height * fill, dv = (uv.v1 - uv.v0) * fill;
      if (fillOrigin_ == Top) {
        rect.y = rect.yMax() - h;
        uv.v1 = uv.v0 + dv;
      } else {
        uv.v0 = uv.v1 - dv;
      }
      rect.height = h;
    } else {
      DrawRadial(renderer, rect, color, s.get());
      return;
    }
  }
  if (s)
    renderer.DrawImage(s->image(), rect, color, uv);
  else
    renderer.FillRect(rect, color);
}

void UiImage::DrawSliced(Renderer& renderer, Rect rect, Color color, const Sprite& sprite) const {
  // Written as a negation so that a NaN size is turned away too.
  if (!(rect.width > 0.0f && rect.height > 0.0f)) return;
  const Rect px = sprite.rect();
  const UvRect uv = sprite.uv();
  // Border entries run left, bottom, right, top: even ones are limited by the sprite's width, odd
  // ones by its height.
  auto border = [&](size_t i) {
    const float b = std::isfinite(sprite.border()[i]) ? sprite.border()[i] : 0.0f;
    return std::clamp(b, 0.0f, i % 2 == 0 ? px.width : px.height);
  };
  const float l = border(0), b = border(1), r = border(2), t = border(3);
  const float unitsPerPixel = 1.0f / std::max(sprite.uiPixelsPerUnit(), 1e-3f);
  // Borders wider than the rectangle shrink together so that they still meet.
  const float sx = std::min(1.0f, rect.width / std::max((l + r) * unitsPerPixel, 1e-6f));
  // At one unit per pixel, borders of 30 and 30 in a height of 40 scale by 2/3 to 20 each, leaving
  // the middle row empty.
  const float sy = std::min(1.0f, rect.height / std::max((b + t) * unitsPerPixel, 1e-6f));
  const float xs[4] = {rect.xMin(), rect.xMin() + l * unitsPerPixel * sx, rect.xMax() - r * unitsPerPixel * sx,
                       rect.xMax()};
  const float ys[4] = {rect.yMin(), rect.yMin() + b * unitsPerPixel * sy, rect.yMax() - t * unitsPerPixel * sy,
                       rect.yMax()};
  const float du = (uv.u1 - uv.u0) / std::max(px.width, 1e-6f), dv = (uv.v1 - uv.v0) / std::max(px.height, 1e-6f);
  // The uv cuts use the unshrunk borders, so a squeezed border still shows all of its pixels.
  const float us[4] = {uv.u0, uv.u0 + l * du, uv.u1 - r * du, uv.u1};
  // The image's v runs down from its top: the rectangle's bottom row is the sprite's last.
  const float vs[4] = {uv.v1, uv.v1 - b * dv, uv.v0 + t * dv, uv.v0};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const Rect cell(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
      // A border of 0 leaves an empty row or column, which is skipped here.
      if (cell.width <= 1e-6f || cell.height <= 1e-6f) continue;
      renderer.DrawImage(sprite.image(), cell, color, UvRect{us[col], vs[row + 1], us[col + 1], vs[row]});
    }
  }
}

void UiImage::DrawRadial(Renderer& renderer, Rect rect, Color color, const Sprite* sprite) const {
  if (!(rect.width > 0.0f && rect.height > 0.0f)) return;
  // The origin is a free integer from data; wrapping keeps it a valid index below: 5 becomes 1, -1
  // becomes 3.
  const int origin = ((fillOrigin_ % 4) + 4) % 4;
  const float cw = fillClockwise_ ? -1.0f : 1.0f;
  Vector2 center = rect.center();
  float start = 0.0f, sweep = 0.0f;
  if (fillMethod_ == FillMethod::Radial90) {
    // The pie's centre is the origin corner; the quadrant's middle points into the rectangle.
    const Vector2 cornerAt[4] = {
        {rect.xMin(), rect.yMin()}, {rect.xMin(), rect.yMax()}, {rect.xMax(), rect.yMax()}, {rect.xMax(), rect.yMin()}};
    const float middle[4] = {45.0f, -45.0f, -135.0f, 135.0f};
    center = cornerAt[origin];
    // Starts on one side of the quadrant and sweeps to the other. From the bottom-left clockwise
    // that is 45 + 45 = 90, straight up, and half filled it ends at 45.
    start = middle[origin] - cw * 45.0f;
    sweep = cw * 90.0f * fillAmount_;
  } else {
    const Vector2 edgeMiddle[4] = {
        {center.x, rect.yMin()}, {rect.xMin(), center.y}, {center.x, rect.yMax()}, {rect.xMax(), center.y}};
    const float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
    if (fillMethod_ == FillMethod::Radial180) {
      center = edgeMiddle[origin];
      // Starts along the origin edge itself: from the bottom clockwise at 180, so half filled
      // covers the left half.
      start = inward[origin] - cw * 90.0f;
      sweep = cw * 180.0f * fillAmount_;
    } else {
      start = inward[origin] + 180.0f;  // from the centre toward the origin edge
      // Draw comes here only for fills between 0 and 1, so the sweep stays short of a full turn,
      // where its two ends would meet.
      sweep = cw * 360.0f * fillAmount_;
    }
  }
  const auto triangles = PieTriangles(rect, center, start, sweep);
  if (!sprite) {
    const Color one[1] = {color};
    renderer.FillTriangles(triangles, one);
    return;
  }
  // The sprite lies over the whole rectangle as when unfilled; the interface's y runs up, the
  // image's v down from its top.
  const UvRect uv = sprite->uv();
  std::vector<Vector2> uvs;
  uvs.reserve(triangles.size());
  // Each point takes the uv of its place in the rectangle, so the pie uncovers the picture without
  // bending it.
  for (const Vector2& p : triangles) {
    uvs.emplace_back(Mathf::Lerp(uv.u0, uv.u1, (p.x - rect.x) / rect.width),
                     Mathf::Lerp(uv.v1, uv.v0, (p.y - rect.y) / rect.height));
  }
  renderer.DrawImageTriangles(sprite->image(), triangles, uvs, color);
}

}  // namespace engine

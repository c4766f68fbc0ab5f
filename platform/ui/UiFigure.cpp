/*
 * Draws a prefab's vector shapes inside an interface rect. Read builds the prefab briefly, poses
 * it, copies its shapes and their bounds, and discards the objects; Draw then works from those
 * copies alone, scaling them to fit.
 */
#include "platform/ui/UiFigure.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void UiFigure::SetFigure(const std::string& templateName) {
  figure_ = templateName;
  if (read_ != figure_) Read();
}

void UiFigure::Awake() {
  if (read_ != figure_) Read();
}

void UiFigure::Read() {
  // Noted before building, so a name that fails to build is not tried again by Awake or by setting
  // the same name.
  read_ = figure_;
  shapes_.clear();
  bounds_ = {};
  if (figure_.empty()) return;
  GameObject* root = Prefabs::BuildUnwoken(figure_);
  if (!root) return;
  // With the root at the origin and unturned, the world matrices below are relative to the figure.
  root->transform()->setPosition({});
  root->transform()->setRotation(0);
  for (const FigurePose& p : pose) {
    if (Transform* part = root->transform()->Find(p.part)) {
      part->setPosition(p.position);
      part->setRotation(p.rotation);
    }
  }
  // Starts inside out, so the first corner replaces both limits.
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>()) {
    if (!r->enabled() || r->shape() == SpriteShape::Image) continue;
    Shape s;
    s.model = r->transform()->localToWorldMatrix();
    // Multiplied on the right, so the mirroring happens in the part's own space, before its
    // placement.
    if (r->flipX() || r->flipY())
      s.model = s.model * Matrix2D::TRS({}, 0, {r->flipX() ? -1.0f : 1.0f, r->flipY() ? -1.0f : 1.0f});
    s.shape = r->shape();
    s.size = r->size();
    s.color = r->color();
    s.cornerRadius = r->cornerRadius();
    s.points = r->points();
    s.order = r->sortingOrder();
    const Rect local = r->localBounds();
    // All four corners are needed because a turned part reaches further than two opposite corners
    // may show.
    for (Vector2 corner : {Vector2{local.x, local.y}, Vector2{local.xMax(), local.y}, Vector2{local.x, local.yMax()},
                           Vector2{local.xMax(), local.yMax()}}) {
      const Vector2 p = s.model.MultiplyPoint(corner);
      lo = Vector2::Min(lo, p);
      hi = Vector2::Max(hi, p);
    }
    shapes_.push_back(std::move(s));
  }
  // Off at once and freed at the end of the frame: destroying now could pull the object list from
  // under a loop that is walking it.
  root->SetActive(false);
  Object::Destroy(root);
  // Stable, so parts of equal order keep the order in which they were found.
  std::stable_sort(shapes_.begin(), shapes_.end(), [](const Shape& a, const Shape& b) { return a.order < b.order; });
  if (!shapes_.empty()) bounds_ = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

void UiFigure::Draw(Renderer& renderer, Color color) const {
  const std::vector<Shape>& parts = shapes_;
  if (parts.empty() || bounds_.width <= 0 || bounds_.height <= 0) return;
  const Rect area = rectTransform() ? rectTransform()->rect() : Rect{};
  // Padding is a share of each side: 0.1 leaves 0.8 of the area, and the limit of 0.45 leaves at
  // least 0.1.
  const float free = 1.0f - 2.0f * std::clamp(padding, 0.0f, 0.45f);
  // The smaller ratio keeps proportions: unpadded, 4 by 4 bounds in a 200 by 100 area give 25, not
  // 50.
  const float scale = std::min(area.width * free / bounds_.width, area.height * free / bounds_.height);
  if (scale <= 0) return;
  const Vector2 centre{area.x + area.width / 2, area.y + area.height / 2};
  const Vector2 middle{bounds_.x + bounds_.width / 2, bounds_.y + bounds_.height / 2};
  const Matrix2D space = renderer.space();
  const bool yUp = renderer.spaceYUp();
  // Read from right to left: the figure's middle goes to the origin, is scaled, moves to the
  // rect's centre, then enters the renderer's space.
  const Matrix2D fit = space * Matrix2D::TRS(centre, 0, {scale, scale}) * Matrix2D::TRS(-middle, 0, {1, 1});
  for (const Shape& s : parts) {
    renderer.SetSpace(fit * s.model, yUp);
    SpriteRenderer::DrawShape(renderer, s.shape, s.size, s.color * color, s.cornerRadius, s.points);
  }
  // Puts back the space the caller had set, for whatever is drawn next.
  renderer.SetSpace(space, yUp);
}

}  // namespace engine

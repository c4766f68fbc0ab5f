/*
 * Converts points between world, screen and viewport space through one matrix, WorldToScreen,
 * which is rebuilt from the transform, size and viewport on each call. The inverse conversions
 * invert that same matrix, and WorldToPixels adds a vertical flip to it. Nothing is cached, so a
 * moved camera or resized screen takes effect on the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"

namespace engine {

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  auto cameras = engine->FindObjectsOfType<Camera>();
  for (Camera* c : cameras) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::setOrthographicSize(float size) { orthographicSize_ = size > 0.01f ? size : 0.01f; }

// Clamps the edges rather than the size, so a rectangle hanging off the screen is cut: x -0.5 with
// width 1 becomes x 0 with width 0.5. One wholly outside ends with zero width or height.
void Camera::setRect(Rect r) {
  float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
  float x1 = Mathf::Clamp01(r.xMax()), y1 = Mathf::Clamp01(r.yMax());
  rect_ = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return Rect(rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h);
}

float Camera::aspect() const {
  Rect p = pixelRect();
  return p.height > 0 ? p.width / p.height : 1.0f;
}

Matrix2D Camera::WorldToScreen() const {
  // World -> camera (undo position and rotation) -> pixels of the viewport, y up, bottom-left origin.
  Rect p = pixelRect();
  float size = std::max(orthographicSize_, 0.01f);
  // Pixels per world unit: a viewport 1080 pixels high with size 5 gives 1080 / 10 = 108.
  float k = p.height / (2.0f * size);
  Vector2 pos = transform()->position();
  float rot = -transform()->rotation() * Mathf::Deg2Rad;
  float cs = std::cos(rot), sn = std::sin(rot);
  Matrix2D m;
  m.a = k * cs;
  m.c = -k * sn;
  m.b = k * sn;
  m.d = k * cs;
  Vector2 center = p.center();
  // The offset that puts the camera's position at the viewport's centre. Unrotated, with centre x
  // 960, k 108 and camera x 2, tx is 960 - 216 = 744, and world x 2 lands on 216 + 744 = 960.
  m.tx = center.x - (m.a * pos.x + m.c * pos.y);
  m.ty = center.y - (m.b * pos.x + m.d * pos.y);
  return m;
}

Matrix2D Camera::WorldToPixels() const {
  Matrix2D flip;  // screen (y up) -> renderer pixels (y down)
  flip.d = -1.0f;
  flip.ty = static_cast<float>(Screen::height());
  return flip * WorldToScreen();
}

Vector2 Camera::WorldToScreenPoint(Vector2 world) const { return WorldToScreen().MultiplyPoint(world); }

Vector2 Camera::ScreenToWorldPoint(Vector2 screen) const { return WorldToScreen().Inverse().MultiplyPoint(screen); }

Vector2 Camera::WorldToViewportPoint(Vector2 world) const {
  Rect p = pixelRect();
  Vector2 s = WorldToScreenPoint(world);
  return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f};
}

Vector2 Camera::ViewportToWorldPoint(Vector2 viewport) const {
  Rect p = pixelRect();
  return ScreenToWorldPoint({p.x + viewport.x * p.width, p.y + viewport.y * p.height});
}

Rect Camera::WorldBounds() const {
  float h = orthographicSize_, w = h * aspect();
  Vector2 c = transform()->position();
  return Rect(c.x - w, c.y - h, 2 * w, 2 * h);
}

}  // namespace engine

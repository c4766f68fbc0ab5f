#pragma once
// An orthographic camera: it shows `orthographicSize` world units from its centre to the top of
// its viewport, at its transform's position and rotation. Screen points follow the usual engine
// convention: pixels from the bottom-left corner of the screen, y up. (The renderer's own pixel
// space has its origin top-left and y down; WorldToPixels gives that matrix.)
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace engine {

enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

class Camera : public Component {
 public:
  /// The enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static Camera* main();

  float orthographicSize() const { return orthographicSize_; }
  /// Sizes at or below zero are raised to 0.01.
  void setOrthographicSize(float size);
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color c) { backgroundColor_ = c; }
  /// Cameras draw in order of depth, lowest first.
  float depth() const { return depth_; }
  void setDepth(float d) { depth_ = d; }
  /// The viewport as fractions of the screen from its bottom-left.
  Rect rect() const { return rect_; }
  void setRect(Rect r);
  /// Bit i set: objects on layer i are drawn.
  int cullingMask() const { return cullingMask_; }
  void setCullingMask(int mask) { cullingMask_ = mask; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(CameraClearFlags f) { clearFlags_ = f; }

  /// The viewport in screen pixels (bottom-left origin).
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  /// Width / height of the viewport.
  float aspect() const;

  Vector2 WorldToScreenPoint(Vector2 world) const;
  Vector2 ScreenToWorldPoint(Vector2 screen) const;
  /// Viewport points: (0, 0) bottom-left to (1, 1) top-right of the viewport.
  Vector2 WorldToViewportPoint(Vector2 world) const;
  Vector2 ViewportToWorldPoint(Vector2 viewport) const;
  /// The world rectangle seen (for an unrotated camera).
  Rect WorldBounds() const;

  /// World to the renderer's pixels (origin top-left, y down).
  Matrix2D WorldToPixels() const;

  template <class V>
  void Fields(V& v) {
    v("orthographicSize", orthographicSize_);
    v("backgroundColor", backgroundColor_);
    v("depth", depth_);
    v("cullingMask", cullingMask_);
    v("clearFlags", clearFlags_);
  }

 private:
  Matrix2D WorldToScreen() const;
  float orthographicSize_ = 5.0f;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
  float depth_ = 0.0f;
  Rect rect_{0, 0, 1, 1};
  int cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
};

}  // namespace engine

#pragma once
// A figure on the interface: the procedural shapes an object template's sprite renderers draw in
// the world (circles, capsules, rectangles, polygons, in their sorting order), posed, fitted into
// the element's rectangle and centred. The template is only read: it is made unwoken, its shapes
// are copied and it is destroyed at once, so nothing of it runs. The colour drawn is each shape's
// own colour times the graphic's colour (a dark colour draws a silhouette). The template is read
// when the figure is set (or when the graphic wakes), never while drawing.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"

namespace engine {

/// A part of the template moved for the figure: its position under the template's root and its
/// rotation in degrees.
struct FigurePose {
  std::string part;
  Vector2 position{};
  float rotation = 0.0f;
  template <class V>
  void Fields(V& v) {
    v("part", part);
    v("position", position);
    v("rotation", rotation);
  }
};

class UiFigure : public Graphic {
 public:
  struct Shape {
    Matrix2D model;  // from the shape's space to the template root's
    SpriteShape shape = SpriteShape::Rectangle;
    Vector2 size{};
    Color color = Color::white();
    float cornerRadius = 0.0f;
    std::vector<Vector2> points;
    int order = 0;
  };

  /// The template drawn; setting another reads it at once.
  const std::string& figure() const { return figure_; }
  void SetFigure(const std::string& templateName);
  std::vector<FigurePose> pose;
  float padding = 0.05f;  // fraction of the rectangle left free on every side

  const std::vector<Shape>& shapes() const { return shapes_; }
  /// The box around every shape, in the template's units.
  Rect bounds() const { return bounds_; }

  void Awake() override;
  void Draw(Renderer& renderer, Color color) const override;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("figure", figure_);
    v("pose", pose);
    v("padding", padding);
  }

 private:
  void Read();
  std::string figure_;
  std::string read_;  // the template the shapes were read from
  std::vector<Shape> shapes_;
  Rect bounds_{};
};

}  // namespace engine

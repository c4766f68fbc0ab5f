#pragma once
// Draws the canvases through the render module: each root canvas becomes one screen-space item of
// the frame's draw list (after the world), at its sorting layer and order; inside it the graphics are
// drawn back to front, each in its element's own space (so rotation and scale apply), clipped by
// the masks above it.
namespace engine {

class Canvas;
class DrawList;
class RenderModule;
class Renderer;

class CanvasPainter {
 public:
  /// Lays out the canvases and adds one item per canvas to the list.
  static void Submit(DrawList& list, RenderModule& render);
  static void DrawCanvas(Renderer& renderer, const Canvas& canvas);
};

}  // namespace engine

#pragma once
// The base of every component that draws: a sorting layer (by name) and an order within it.
// The render module collects every enabled drawable on an active object each frame and asks it
// to submit its drawing to the frame's draw list.
#include <string>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

namespace engine {

class Renderer;
class RenderModule;

class Drawable : public Component {
 public:
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void setSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  /// World drawables are drawn through the cameras; screen drawables (the interface) in pixels.
  virtual DrawSpace drawSpace() const { return DrawSpace::World; }
  /// Adds this frame's drawing to the list. The default adds one item, at this drawable's key,
  /// that calls Draw.
  virtual void Submit(DrawList& list, RenderModule& module);
  /// Draws in the space the list's item is drawn in (world units for world drawables).
  virtual void Draw(Renderer& /*renderer*/) {}
  /// The sort key of this drawable this frame.
  DrawKey MakeKey(RenderModule& module) const;

  template <class V>
  void Fields(V& v) {
    v("sortingLayerName", sortingLayerName_);
    v("sortingOrder", sortingOrder_);
  }

 protected:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

}  // namespace engine

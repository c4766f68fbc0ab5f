#pragma once
// The base of every component that draws: a sorting layer (by name) and an order within it.
// The render module collects every enabled drawable on an active object each frame and asks it
// to submit its drawing to the frame's draw list.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"

namespace engine {

class Renderer;
class RenderModule;

class Drawable : public Component {
 public:
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void setSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  /// The material shared with other renderers (null: none, plain drawing).
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownMaterial_ = false;
  }
  /// This drawable's own material: a copy of the shared one (or a new one) made on first use,
  /// so that changing it changes no other renderer.
  Material& material();
  /// The material's colour (white without one).
  Color materialColor() const { return material_ ? material_->color() : Color::white(); }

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
    v("material", material_);
  }

 protected:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  std::shared_ptr<Material> material_;
  bool ownMaterial_ = false;
};

}  // namespace engine

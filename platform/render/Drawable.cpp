/*
 * Turns a component's sorting settings and transform into a draw item, and makes a private
 * material on demand.
 */
#include "platform/render/Drawable.h"

#include "platform/core/GameObject.h"
#include "platform/render/RenderModule.h"

namespace engine {

DrawKey Drawable::MakeKey(RenderModule& module) const {
  DrawKey key;
  key.space = drawSpace();
  key.sortingLayer = module.SortingLayerValue(sortingLayerName_);
  key.sortingOrder = sortingOrder_;
  float depth = 0.0f;
  // Local z values are summed up the parent chain: a child at 1 under a parent at 2 sorts at 3.
  for (const Transform* t = transform(); t; t = t->parent()) depth += t->localZ();
  key.depth = depth;
  key.objectLayer = gameObject()->layer();
  return key;
}

Material& Drawable::material() {
  if (!ownMaterial_) {
    material_ = material_ ? material_->Clone() : std::make_shared<Material>();
    ownMaterial_ = true;
  }
  return *material_;
}

void Drawable::Submit(DrawList& list, RenderModule& module) {
  // The callback holds a bare this, so the drawable must outlive the list's use of it.
  list.Add(MakeKey(module), [this](Renderer& r) { Draw(r); });
}

}  // namespace engine

#include "platform/physics/StaticRayTree.h"

namespace engine::physics {

void StaticRayTree::Clear() {
  for (int32 proxy : proxies_) tree_.DestroyProxy(proxy);
  proxies_.clear();
  leaves_.clear();
  movingLayers_ = 0;
}

void StaticRayTree::Add(ColliderRecord& c, b2Fixture& f) {
  const b2Shape* shape = f.GetShape();
  const b2Transform& xf = f.GetBody()->GetTransform();
  for (int32 child = 0; child < shape->GetChildCount(); ++child) {
    b2AABB box;
    shape->ComputeAABB(&box, xf, child);
    const uintptr_t index = leaves_.size();
    leaves_.push_back({&c, &f, child, c.queryLayerBit, f.IsSensor()});
    proxies_.push_back(tree_.CreateProxy(box, reinterpret_cast<void*>(index)));
  }
}

}  // namespace engine::physics

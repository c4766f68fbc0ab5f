/*
 * Fills and empties the two sets of leaves that Nearest walks: static ones reached through tree
 * proxies, moving ones kept in a list per layer. Leaves hold bare pointers and a copy of the layer
 * bit, so they must be dropped before their collider or fixture goes away, and made anew when a
 * layer changes.
 */
#include "platform/physics/StaticRayTree.h"

namespace engine::physics {

void StaticRayTree::Clear() {
  for (int32 proxy : proxies_) tree_.DestroyProxy(proxy);
  proxies_.clear();
  leaves_.clear();
}

void StaticRayTree::Add(ColliderRecord& c, b2Fixture& f) {
  const b2Shape* shape = f.GetShape();
  const b2Transform& xf = f.GetBody()->GetTransform();
  for (int32 child = 0; child < shape->GetChildCount(); ++child) {
    b2AABB box;
    shape->ComputeAABB(&box, xf, child);
    // The proxy carries the leaf's index instead of its address, because leaves_ may reallocate as
    // it grows. Leaves are therefore never erased singly, only all together in Clear.
    const uintptr_t index = leaves_.size();
    const b2Vec2 margin(kBoxMargin, kBoxMargin);
    leaves_.push_back(
        {&c, &f, child, c.queryLayerBit, f.IsSensor(), {box.lowerBound - margin, box.upperBound + margin}});
    proxies_.push_back(tree_.CreateProxy(box, reinterpret_cast<void*>(index)));
  }
}

void StaticRayTree::ClearMoving() {
  for (std::vector<Leaf>& layer : moving_) layer.clear();
  movingLayers_ = 0;
}

void StaticRayTree::AddMoving(ColliderRecord& c, b2Fixture& f) {
  const uint32_t bit = c.queryLayerBit;
  // The bit must not be zero: __builtin_ctz is undefined for it.
  std::vector<Leaf>& layer = moving_[static_cast<size_t>(__builtin_ctz(bit))];
  for (int32 child = 0; child < f.GetShape()->GetChildCount(); ++child)
    layer.push_back({&c, &f, child, bit, f.IsSensor()});
  movingLayers_ |= bit;
}

// Looks through every occupied layer, since the collider's bit may have changed since AddMoving.
// An emptied layer loses its bit, so Serves can accept its rays again.
void StaticRayTree::DropMoving(const ColliderRecord& c) {
  for (uint32_t layers = movingLayers_; layers != 0; layers &= layers - 1) {
    const int layer = __builtin_ctz(layers);
    std::vector<Leaf>& leaves = moving_[static_cast<size_t>(layer)];
    std::erase_if(leaves, [&](const Leaf& leaf) { return leaf.collider == &c; });
    if (leaves.empty()) movingLayers_ &= ~(1u << layer);
  }
}

bool StaticRayTree::ServesWithMoving(int layerMask) const {
  size_t count = 0;
  for (uint32_t layers = movingLayers_ & static_cast<uint32_t>(layerMask); layers != 0; layers &= layers - 1)
    count += moving_[static_cast<size_t>(__builtin_ctz(layers))].size();
  return count <= kMostMovingTested;
}

}  // namespace engine::physics

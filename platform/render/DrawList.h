#pragma once
// One frame's drawing, as items with a sort key: world items (drawn through each camera) come
// first, then full-screen effects, then screen items (the interface) on top. Within a space
// items go by sorting layer, then sorting order, then depth (farther first), then the order in
// which they were added.
#include <functional>
#include <vector>

namespace engine {

class Renderer;

enum class DrawSpace { World, Screen };

struct DrawKey {
  DrawSpace space = DrawSpace::World;
  int sortingLayer = 0;  // the layer's place in the sorting-layer list (RenderModule::SortingLayerValue)
  int sortingOrder = 0;
  float depth = 0.0f;   // larger is farther: drawn first among equal layers and orders
  int objectLayer = 0;  // the game object's layer (0..31), for the cameras' culling masks
};

class DrawList {
 public:
  using DrawFn = std::function<void(Renderer&)>;
  struct Item {
    DrawKey key;
    long sequence = 0;
    DrawFn draw;
  };

  void Add(const DrawKey& key, DrawFn draw);
  void Clear();
  /// Orders the items by space, sorting layer, order, depth and then the order of adding.
  void Sort();
  const std::vector<Item>& items() const { return items_; }
  size_t size() const { return items_.size(); }

 private:
  std::vector<Item> items_;
  long next_ = 0;
};

}  // namespace engine

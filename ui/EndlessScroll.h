#pragma once
// Pieces kept for an endless list that the menu does not use: a list of rects and two items that
// do nothing yet.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace Brawler::EndlessScroll {

class Scroll : public engine::Component {
 public:
  std::vector<engine::Ref<engine::RectTransform>> all;
  template <class V>
  void Fields(V& v) {
    v("all", all);
  }
};

class Item : public engine::Component {
 public:
  void Start() override {}
  void Update() override {}
};

class ItemMover : public engine::Component {};

}  // namespace Brawler::EndlessScroll

/*
 * Numbers draw callbacks as they arrive and sorts them so that walking the items from the start
 * paints back to front.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <tuple>

namespace engine {

void DrawList::Add(const DrawKey& key, DrawFn draw) {
  if (!draw) return;
  items_.push_back(Item{key, next_++, std::move(draw)});
}

void DrawList::Clear() {
  items_.clear();
  next_ = 0;
}

void DrawList::Sort() {
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    // Depth is negated so that farther sorts first: 5 becomes -5, ahead of -2. The sequence
    // settles ties, whose order std::sort leaves open.
    return std::make_tuple(static_cast<int>(a.key.space), a.key.sortingLayer, a.key.sortingOrder, -a.key.depth,
                           a.sequence) < std::make_tuple(static_cast<int>(b.key.space), b.key.sortingLayer,
                                                         b.key.sortingOrder, -b.key.depth, b.sequence);
  });
}

}  // namespace engine

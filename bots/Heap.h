#pragma once
// A binary heap over an array of fixed capacity whose items remember their own index, so that
// membership tests take constant time and a lowered cost is re-sorted by sifting up.
#include <cstddef>
#include <vector>

namespace Brawler::ArtificialIntelligence::Path {

/// An item of a Heap: it carries its slot index and ranks itself against another item
/// (CompareTo > 0: this one ranks higher and comes out first).
template <class T>
class IHeapItem {
 public:
  int HeapIndex() const { return heapIndex_; }
  void SetHeapIndex(int index) { heapIndex_ = index; }

 private:
  int heapIndex_ = 0;
};

template <class T>
class Heap {
 public:
  explicit Heap(int maxHeapSize) : items_(static_cast<size_t>(maxHeapSize > 0 ? maxHeapSize : 0), nullptr) {}

  /// Adds an item; a full heap refuses it and returns false.
  bool Add(T* item) {
    if (currentItemCount_ >= static_cast<int>(items_.size())) return false;
    const int index = currentItemCount_++;
    item->SetHeapIndex(index);
    items_[static_cast<size_t>(index)] = item;
    SortUp(item);
    return true;
  }

  /// Takes the highest-ranking item out; the heap must not be empty.
  T* RemoveFirst() {
    T* first = items_[0];
    --currentItemCount_;
    T* last = items_[static_cast<size_t>(currentItemCount_)];
    items_[0] = last;
    last->SetHeapIndex(0);
    SortDown(last);
    return first;
  }

  /// The item ranks higher than before (its cost went down).
  void UpdateItem(T* item) { SortUp(item); }

  bool Contains(const T* item) const {
    const int i = item->HeapIndex();
    return i >= 0 && i < currentItemCount_ && items_[static_cast<size_t>(i)] == item;
  }

  int Count() const { return currentItemCount_; }
  int Capacity() const { return static_cast<int>(items_.size()); }
  /// Empties the heap and keeps its capacity, so that one heap serves query after query.
  void Clear() { currentItemCount_ = 0; }
  /// The slot at `index` (for tests of the order sifting leaves).
  T* At(int index) const { return items_[static_cast<size_t>(index)]; }

 private:
  // Both sifts move the item past the others by swaps, one level at a time; the item is written
  // once, into the slot where it stops, which leaves every slot as swapping it each time would.

  /// While the item ranks strictly lower than the higher-ranking of its children (the left one
  /// unless it ranks lower than the right one), it moves down.
  void SortDown(T* item) {
    int index = item->HeapIndex();
    while (true) {
      const int left = index * 2 + 1;
      if (left >= currentItemCount_) break;
      const int right = left + 1;
      int swapIndex = left;
      if (right < currentItemCount_ && Slot(left)->CompareTo(*Slot(right)) < 0) swapIndex = right;
      T* child = Slot(swapIndex);
      if (item->CompareTo(*child) >= 0) break;
      Place(child, index);
      index = swapIndex;
    }
    Place(item, index);
  }

  /// While the item ranks strictly higher than its parent, it moves up.
  void SortUp(T* item) {
    int index = item->HeapIndex();
    while (index > 0) {
      const int parentIndex = (index - 1) / 2;
      T* parent = Slot(parentIndex);
      if (item->CompareTo(*parent) <= 0) break;
      Place(parent, index);
      index = parentIndex;
    }
    Place(item, index);
  }

  T* Slot(int index) const { return items_[static_cast<size_t>(index)]; }
  void Place(T* item, int index) {
    items_[static_cast<size_t>(index)] = item;
    item->SetHeapIndex(index);
  }

  std::vector<T*> items_;
  int currentItemCount_ = 0;
};

}  // namespace Brawler::ArtificialIntelligence::Path

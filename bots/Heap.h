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
    item->SetHeapIndex(currentItemCount_);
    items_[static_cast<size_t>(currentItemCount_)] = item;
    SortUp(item);
    ++currentItemCount_;
    return true;
  }

  /// Takes the highest-ranking item out; the heap must not be empty.
  T* RemoveFirst() {
    T* first = items_[0];
    --currentItemCount_;
    items_[0] = items_[static_cast<size_t>(currentItemCount_)];
    items_[0]->SetHeapIndex(0);
    SortDown(items_[0]);
    return first;
  }

  /// The item ranks higher than before (its cost went down).
  void UpdateItem(T* item) { SortUp(item); }

  bool Contains(const T* item) const {
    const int i = item->HeapIndex();
    return i >= 0 && i < currentItemCount_ && items_[static_cast<size_t>(i)] == item;
  }

  int Count() const { return currentItemCount_; }
  /// The slot at `index` (for tests of the order sifting leaves).
  T* At(int index) const { return items_[static_cast<size_t>(index)]; }

 private:
  void SortDown(T* item) {
    while (true) {
      const int left = item->HeapIndex() * 2 + 1;
      const int right = item->HeapIndex() * 2 + 2;
      if (left >= currentItemCount_) return;
      int swapIndex = left;
      if (right < currentItemCount_ &&
          items_[static_cast<size_t>(left)]->CompareTo(*items_[static_cast<size_t>(right)]) < 0)
        swapIndex = right;
      if (item->CompareTo(*items_[static_cast<size_t>(swapIndex)]) < 0) Swap(item, items_[static_cast<size_t>(swapIndex)]);
      else return;
    }
  }

  void SortUp(T* item) {
    while (true) {
      const int parentIndex = (item->HeapIndex() - 1) / 2;
      T* parent = items_[static_cast<size_t>(parentIndex)];
      if (parent != item && item->CompareTo(*parent) > 0) Swap(item, parent);
      else return;
    }
  }

  void Swap(T* a, T* b) {
    items_[static_cast<size_t>(a->HeapIndex())] = b;
    items_[static_cast<size_t>(b->HeapIndex())] = a;
    const int ia = a->HeapIndex();
    a->SetHeapIndex(b->HeapIndex());
    b->SetHeapIndex(ia);
  }

  std::vector<T*> items_;
  int currentItemCount_ = 0;
};

}  // namespace Brawler::ArtificialIntelligence::Path

#pragma once
// A reel of reused cells laid out along a continuous position: position p puts item p at the view
// position `cellOffset` (the view spans 0 to 1), neighbours `cellInterval` apart. Only as many cells
// as slots fit are made (the pool never shrinks); each visible cell is told its place across the
// view and the item it shows, the rest are hidden. With `loop` the items repeat endlessly.
//
// A cell derives from ReelStripCell<TData, TContext> and overrides what it needs; the strip derives
// from ReelStrip<TData, TContext> (and lists ReelFields in its own field list).
#include <cmath>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {

struct ReelStripNullContext {};

template <class TData, class TContext = ReelStripNullContext>
class ReelStripCell : public Component {
 public:
  int DataIndex = -1;
  virtual void SetContext(const TContext& /*context*/) {}
  virtual void UpdateContent(const TData& /*data*/) {}
  /// The cell's place across the view, 0 to 1.
  virtual void UpdatePosition(float /*position*/) {}
  virtual void SetVisible(bool visible) { gameObject()->SetActive(visible); }
};

template <class TData, class TContext = ReelStripNullContext>
class ReelStrip : public Component {
 public:
  using Cell = ReelStripCell<TData, TContext>;

  float cellInterval = 0.2f;
  float cellOffset = 0.5f;
  bool loop = false;
  PrefabRef cellBase;  // the cell template
  float currentPosition = 0.0f;
  std::vector<Ref<Cell>> cells;
  TContext context{};
  std::vector<TData> cellData;

  template <class V>
  void ReelFields(V& v) {
    v("cellInterval", cellInterval);
    v("cellOffset", cellOffset);
    v("loop", loop);
    v("cellBase", cellBase);
  }

  void SetContext(const TContext& c) {
    context = c;
    for (const auto& cell : cells)
      if (cell) cell->SetContext(context);
  }
  void UpdateContents() { UpdatePosition(currentPosition); }

  void UpdatePosition(float position) {
    currentPosition = position;
    if (!(cellInterval > 0)) return;
    const float p = position - cellOffset / cellInterval;
    const float first = std::ceil(p);
    if (!std::isfinite(first)) return;
    const int firstIndex = static_cast<int>(first);
    const float firstPos = (first - p) * cellInterval;
    int slots = 0;
    for (float s = firstPos; s <= 1.0f; s = firstPos + static_cast<float>(slots) * cellInterval) ++slots;
    while (static_cast<int>(cells.size()) < slots)
      if (!CreateCell()) return;
    const int pool = static_cast<int>(cells.size());
    for (int k = 0; k < slots; ++k) {
      Cell* cell = cells[static_cast<size_t>(GetLoopIndex(firstIndex + k, pool))].get();
      if (!cell) continue;
      cell->UpdatePosition(firstPos + static_cast<float>(k) * cellInterval);
      UpdateCellForIndex(cell, firstIndex + k);
    }
    for (int k = slots; k < pool; ++k)
      if (Cell* cell = cells[static_cast<size_t>(GetLoopIndex(firstIndex + k, pool))].get()) cell->SetVisible(false);
  }

  /// Makes a cell from the template under the strip, hidden; null when the template has no cell.
  virtual Cell* CreateCell() {
    GameObject* copy = cellBase.Instantiate(transform());
    if (!copy) return nullptr;
    copy->SetActive(true);
    Cell* cell = copy->GetComponent<Cell>();
    if (!cell) {
      Object::Destroy(copy);
      return nullptr;
    }
    cell->SetContext(context);
    cell->SetVisible(false);
    cells.emplace_back(cell);
    OnCellCreated(cell);
    return cell;
  }

  void UpdateCellForIndex(Cell* cell, int dataIndex) {
    const int count = static_cast<int>(cellData.size());
    if (loop) {
      if (count == 0) {
        cell->SetVisible(false);
        return;
      }
      dataIndex = GetLoopIndex(dataIndex, count);
    } else if (dataIndex < 0 || dataIndex > count - 1) {
      cell->SetVisible(false);
      return;
    }
    cell->DataIndex = dataIndex;
    cell->UpdateContent(cellData[static_cast<size_t>(dataIndex)]);
    cell->SetVisible(true);
  }

  /// An index wrapped into [0, length): below 0 from the end, past the end from the start.
  static int GetLoopIndex(int index, int length) {
    if (length <= 0) return 0;
    if (index < 0) return (length - 1) + (index + 1) % length;
    if (index > length - 1) return index % length;
    return index;
  }

  /// After every frame's updates: a changed interval, offset or loop lays the cells out again.
  void LateUpdate() override {
    if (loop == prevLoop_ && cellOffset == prevCellOffset_ && cellInterval == prevCellInterval_) return;
    prevLoop_ = loop;
    prevCellOffset_ = cellOffset;
    prevCellInterval_ = cellInterval;
    UpdateContents();
  }

 protected:
  virtual void OnCellCreated(Cell* /*cell*/) {}

 private:
  float prevCellInterval_ = 0.0f;
  float prevCellOffset_ = 0.0f;
  bool prevLoop_ = false;
};

}  // namespace engine

#pragma once
// The row pool of a side panel's list (the achievements list): opening the panel sorts the list by
// completion, least complete first, and fills one row per frame, so that opening never stalls a
// frame; rows are made from the row template only the first time a place needs one and are kept for
// the next opening; closing stops every fill and switches the rows off.
//
// The pool is generic over its row and the item a row shows. A row (TRow) is a component with
//   TItem* currentInfo;  Ref<CoinsHandler> coinsHandler;  Ref<SoulsHandler> soulsHandler;
//   void UpdatePanel();   // redraws the row for its item
// and an item (TItem) answers `float GetPercent() const`. The list itself belongs to whoever owns the
// items; `items` hands it over (the pool sorts that list in place).
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "progression/CoinsHandler.h"
#include "progression/SoulsHandler.h"

namespace Brawler {

/// The side panel's view of its pool, whatever the rows are.
class IUIPooler {
 public:
  virtual ~IUIPooler() = default;
  /// The scene's currency counters, handed to every row (the side panel gives them when it starts).
  virtual void SetCounters(CoinsHandler* coins, SoulsHandler* souls) = 0;
  virtual void SetAchievements() = 0;
  virtual void CloseAchievements() = 0;
};

template <class TRow, class TItem>
class UIPooler : public engine::Component, public IUIPooler {
 public:
  engine::PrefabRef panel;                                      // the row template
  engine::Ref<engine::Transform> parent;                        // where rows are placed (this object when unset)
  std::optional<std::vector<engine::Ref<TRow>>> createdPanels;  // made on first use
  engine::Ref<CoinsHandler> coins;
  engine::Ref<SoulsHandler> souls;
  engine::Coroutine set;  // the fill that started last
  /// The list to show; null or empty shows no row.
  std::function<std::vector<TItem>*()> items;

  template <class V>
  void PoolerFields(V& v) {
    v("panel", panel);
    v("parent", parent);
    v("coins", coins);
    v("souls", souls);
  }
  template <class V>
  void Fields(V& v) {
    PoolerFields(v);
  }

  void SetCounters(CoinsHandler* coinsHandler, SoulsHandler* soulsHandler) override {
    coins = coinsHandler;
    souls = soulsHandler;
  }

  void SetAchievements() override { set = StartCoroutine(Fill()); }

  void CloseAchievements() override {
    StopAllCoroutines();
    if (!createdPanels) return;
    for (const engine::Ref<TRow>& row : *createdPanels)
      if (row) row->gameObject()->SetActive(false);
  }

 private:
  engine::Routine Fill() {
    std::vector<TItem>* list = items ? items() : nullptr;
    const size_t count = list ? list->size() : 0;
    if (list)
      std::stable_sort(list->begin(), list->end(),
                       [](const TItem& a, const TItem& b) { return a.GetPercent() < b.GetPercent(); });
    if (!createdPanels) {
      createdPanels.emplace();
      createdPanels->reserve(count);
    }
    std::vector<engine::Ref<TRow>>& rows = *createdPanels;
    if (rows.size() < count) rows.resize(count);
    // Rows past a list that became shorter would show items that are gone.
    SwitchOffFrom(count);
    for (size_t i = 0; i < count; ++i) {
      // The list may change while the rows fill; a row only ever shows an item that is there.
      list = items ? items() : nullptr;
      if (!list || i >= list->size()) {
        SwitchOffFrom(i);
        co_return;
      }
      TRow* row = rows[i].get();
      if (!row) row = MakeRow();
      if (!row) co_return;
      rows[i] = row;
      row->currentInfo = &(*list)[i];
      row->soulsHandler = souls.get();
      row->coinsHandler = coins.get();
      row->gameObject()->SetActive(true);
      row->UpdatePanel();
      co_await engine::NextFrame();
    }
  }

  void SwitchOffFrom(size_t first) {
    std::vector<engine::Ref<TRow>>& rows = *createdPanels;
    for (size_t i = first; i < rows.size(); ++i)
      if (TRow* row = rows[i].get()) {
        row->currentInfo = nullptr;
        row->gameObject()->SetActive(false);
      }
  }

  // A copy of the row template under `parent`; null, with a log line, when the template has no row.
  TRow* MakeRow() {
    engine::GameObject* copy = panel.Instantiate(parent ? parent.get() : transform());
    if (!copy) return nullptr;
    TRow* row = copy->GetComponent<TRow>();
    if (!row) {
      engine::Log::Warning("UIPooler: the row template \"" + panel.name + "\" has no row");
      engine::Object::Destroy(copy);
    }
    return row;
  }
};

}  // namespace Brawler

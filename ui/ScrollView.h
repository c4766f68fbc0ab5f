#pragma once
// The hero carousel: a small pool of reused hero cards laid out along the scroll position (item p
// stands in the centre at position p), each card told its place across the view in [0, 1].
#include <vector>

#include "foundation/HeroStoreData.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/ScrollPositionController.h"

namespace Brawler {

/// One hero card of the carousel.
class ScrollViewCell : public engine::Component {
 public:
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> lockText;
  engine::Ref<engine::UiImage> img;
  int DataIndex = -1;
  float lastPosition = 0;
  HeroCard person;

  template <class V>
  void Fields(V& v) {
    v("nameText", nameText);
    v("lockText", lockText);
    v("img", img);
  }

  void UpdateContent(const HeroCard& data);
  /// Poses the card at its place across the view: the centre card is full size, the others smaller.
  void UpdatePosition(float position);
  void SetVisible(bool visible) { gameObject()->SetActive(visible); }
};

class ScrollView : public engine::Component {
 public:
  float cellInterval = 0.34f;
  float cellOffset = 0.5f;
  bool loop = false;
  engine::PrefabRef cellBase;  // the card template
  engine::Ref<ScrollPositionController> scrollPositionController;
  float currentPosition = 0;
  std::vector<engine::Ref<ScrollViewCell>> cells;
  std::vector<HeroCard> cellData;

  template <class V>
  void Fields(V& v) {
    v("cellInterval", cellInterval);
    v("cellOffset", cellOffset);
    v("loop", loop);
    v("cellBase", cellBase);
    v("scrollPositionController", scrollPositionController);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void UpdateData(std::vector<HeroCard> data);
  void UpdateContents() { UpdatePosition(currentPosition); }
  void UpdatePosition(float position);
  static int GetLoopIndex(int index, int length);
  /// The index of the first card of a hero, or -1.
  int IndexOf(HeroType hero) const;

 private:
  ScrollViewCell* CreateCell();
  void UpdateCellForIndex(ScrollViewCell* cell, int dataIndex);
  engine::Event<float>::Id subscription_ = 0;
  bool subscribed_ = false;
};

}  // namespace Brawler

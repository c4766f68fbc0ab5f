#pragma once
// The carousel's builder side: once the carousel has its cards it announces their heroes, in card
// order, so that the store can follow the centred index.
#include "foundation/Settings.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "progression/HeroUnlocker.h"
#include "ui/ScrollView.h"
#include "ui/StoreEventHandler.h"

namespace Brawler {

class CellMaker : public engine::Component {
 public:
  engine::Ref<ScrollView> scrollView;

  void Construct(Settings* settings, IScrollCreatedEventInvoker* scrollCreatedEventInvoker,
                 IHeroUnlockEvent* heroUnlockEvent);
  void Awake() override;

  /// The unlock event, through which the cards learn of a bought hero.
  IHeroUnlockEvent* UnlockEvent() const { return heroUnlockEvent; }

  template <class V>
  void Fields(V& v) {
    v("scrollView", scrollView);
  }

 private:
  Settings* settings = nullptr;
  IScrollCreatedEventInvoker* scrollCreated = nullptr;
  IHeroUnlockEvent* heroUnlockEvent = nullptr;
};

}  // namespace Brawler

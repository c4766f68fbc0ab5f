#pragma once
// The hero store's event hub: the carousel's centred index, the carousel's hero list once built, a
// hero unlocked through the store, and the hero whose card came to the centre. Each event has a side
// that listens and a side that raises; raising with no listener does nothing.
#include <vector>

#include "foundation/HeroType.h"
#include "platform/core/Event.h"
#include "progression/BuyHeroBase.h"
#include "progression/HeroUnlocker.h"
#include "ui/ScrollPositionController.h"

namespace Brawler {

class IScrollIndexEvent {
 public:
  virtual ~IScrollIndexEvent() = default;
  virtual engine::Event<int>& OnIndexChangeEvent() = 0;
};

class IScrollCreatedEvent {
 public:
  virtual ~IScrollCreatedEvent() = default;
  virtual engine::Event<const std::vector<HeroType>&>& OnScrollCreatedEvent() = 0;
};

class IScrollCreatedEventInvoker {
 public:
  virtual ~IScrollCreatedEventInvoker() = default;
  virtual void InvokeScrollCreated(const std::vector<HeroType>& heroTypes) = 0;
};

class IOnHeroScrollSelectedEvent {
 public:
  virtual ~IOnHeroScrollSelectedEvent() = default;
  virtual engine::Event<HeroType>& OnHeroScrollSelectedEvent() = 0;
};

class IOnHeroScrollSelectedEventInvoker {
 public:
  virtual ~IOnHeroScrollSelectedEventInvoker() = default;
  virtual void OnHeroScrollSelectedInvoke(HeroType heroType) = 0;
};

class StoreEventHandler : public IScrollIndexEvent,
                          public IScrollIndexEventInvoker,
                          public IScrollCreatedEvent,
                          public IScrollCreatedEventInvoker,
                          public IHeroUnlockEvent,
                          public IHeroUnlockEventInvoker,
                          public IOnHeroScrollSelectedEvent,
                          public IOnHeroScrollSelectedEventInvoker {
 public:
  engine::Event<int>& OnIndexChangeEvent() override { return indexChange; }
  void InvokeIndex(int index) override { indexChange.Invoke(index); }
  engine::Event<const std::vector<HeroType>&>& OnScrollCreatedEvent() override { return scrollCreated; }
  void InvokeScrollCreated(const std::vector<HeroType>& heroTypes) override { scrollCreated.Invoke(heroTypes); }
  engine::Event<HeroType>& OnUnlockHeroEvent() override { return unlockHero; }
  void OnUnlockHeroInvoke(HeroType heroType) override { unlockHero.Invoke(heroType); }
  engine::Event<HeroType>& OnHeroScrollSelectedEvent() override { return heroSelected; }
  void OnHeroScrollSelectedInvoke(HeroType heroType) override { heroSelected.Invoke(heroType); }

 private:
  engine::Event<int> indexChange;
  engine::Event<const std::vector<HeroType>&> scrollCreated;
  engine::Event<HeroType> unlockHero;
  engine::Event<HeroType> heroSelected;
};

}  // namespace Brawler

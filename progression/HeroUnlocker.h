#pragma once

#include "foundation/HeroStoreData.h"
#include "foundation/HeroType.h"
#include "platform/core/Event.h"
#include "platform/di/IDisposable.h"
#include "platform/di/IInitializable.h"

namespace Brawler {

struct Settings;

/// The hero store's unlock event: a hero was bought or otherwise earned in the store.
class IHeroUnlockEvent {
 public:
  virtual ~IHeroUnlockEvent() = default;
  virtual engine::Event<HeroType>& OnUnlockHeroEvent() = 0;
};

/// The hero store's buttons, switched to their unlocked look for a card's buying type.
class IButtonViewOnUnlock {
 public:
  virtual ~IButtonViewOnUnlock() = default;
  virtual void SetupButtonViewOnUnlock(HeroBuyingType buyingType) = 0;
};

/// Turns the store's unlock event into an unlocked and selected hero, saved in the main save.
class HeroUnlocker : public engine::IInitializable, public engine::IDisposable {
 public:
  void Construct(Settings* settings, IHeroUnlockEvent* unlockEvent, IButtonViewOnUnlock* buttonView);

  void Initialize() override;
  void Dispose() override;

  /// Adds the hero to the unlocked ones and selects it; a hero already owned (the default hero
  /// among them) or unknown changes nothing.
  void UnlockMethod(HeroType heroType);

 private:
  Settings* settings = nullptr;
  IHeroUnlockEvent* unlockEvent = nullptr;
  IButtonViewOnUnlock* buttonView = nullptr;
  engine::Event<HeroType>::Id subscription{};
  bool subscribed = false;
};

}  // namespace Brawler

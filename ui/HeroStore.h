#pragma once
// The hero store behind the carousel: it follows the centred card, selects an owned hero, offers the
// price of a locked one and buys it through the purchase route of the card's buying type.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/BuyHeroBase.h"
#include "progression/HeroUnlocker.h"
#include "ui/ScrollPositionController.h"
#include "ui/ScrollView.h"

namespace Brawler {

class HeroStore : public engine::Component,
                  public IScrollIndexEventInvoker,
                  public IHeroUnlockEventInvoker,
                  public IHeroUnlockEvent,
                  public IButtonViewOnUnlock {
 public:
  engine::Ref<ScrollView> view;
  engine::Ref<ScrollPositionController> scroll;
  engine::Ref<engine::Button> buyButton;
  engine::Ref<engine::Text> buyText;
  engine::Ref<engine::Button> playButton;
  int centredIndex = -1;
  engine::Event<HeroType> unlockEvent;

  template <class V>
  void Fields(V& v) {
    v("view", view);
    v("scroll", scroll);
    v("buyButton", buyButton);
    v("buyText", buyText);
    v("playButton", playButton);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void InvokeIndex(int index) override;
  void OnUnlockHeroInvoke(HeroType hero) override { unlockEvent.Invoke(hero); }
  engine::Event<HeroType>& OnUnlockHeroEvent() override { return unlockEvent; }
  void SetupButtonViewOnUnlock(HeroBuyingType) override { Refresh(); }

  /// Buys the centred hero through its card's route.
  void Buy();
  /// The centred card, or null.
  const HeroCard* Centred() const;
  bool CentredUnlocked() const;

 private:
  void Refresh();
  HeroUnlocker unlocker_;
  BuyHeroCoins coins_;
  BuyHeroSouls souls_;
  BuyHeroAds ads_;
};

}  // namespace Brawler

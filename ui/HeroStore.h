#pragma once
// The hero store behind the carousel: the card that settles in the centre decides the name plate,
// the hero model, which purchase buttons or markers show with their prices and actions, and, for an
// owned hero, its selection and the start button. Its services come from the store's installer.
#include <vector>

#include "foundation/HeroStoreData.h"
#include "foundation/Settings.h"
#include "match/SessionManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/di/IDisposable.h"
#include "platform/ui/Button.h"
#include "progression/HeroUnlocker.h"
#include "ui/ButtonPositionController.h"
#include "ui/ButtonSwitcher.h"
#include "ui/ButtonsOnClickController.h"
#include "ui/LogoView.h"
#include "ui/ScrollPositionController.h"
#include "ui/ScrollView.h"
#include "ui/StoreEventHandler.h"
#include "ui/StoreSettings.h"

namespace Brawler {

class HeroStore : public engine::Component, public engine::IDisposable {
 public:
  engine::Ref<ScrollView> view;
  engine::Ref<ScrollPositionController> scroll;

  template <class V>
  void Fields(V& v) {
    v("view", view);
    v("scroll", scroll);
  }

  void Construct(Settings* settings, StoreSettings* storeSettings, IScrollIndexEvent* scrollIndexEvent,
                 IScrollCreatedEvent* scrollCreatedEvent, ISwitcher* switcher,
                 IButtonPositionController* positionController, IButtonOnClickSetuper* clickSetuper,
                 IButtonViewSetuper* priceView, IOnHeroScrollSelectedEventInvoker* selectedInvoker,
                 HeroUnlocker* heroUnlocker, Matches::ISessionLoader* sessionLoader, ILogoHandler* logoHandler,
                 IHeroUnlockEvent* unlockEvent);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  /// The store's container ends (before the scene's objects go): the store stops listening to its hub.
  void Dispose() override;

  void SetList(const std::vector<HeroType>& heroes);
  /// The carousel's centred card changed.
  void OnIndexChanged(int index);
  void PlayButtonSetup();

  /// The centred card, or null; whether its hero is owned.
  const HeroCard* Centred() const;
  bool CentredUnlocked() const;
  /// The store's purchase (coins) and start buttons, for the menu's report.
  engine::Button* buyButton() const { return storeSettings ? storeSettings->coins.get() : nullptr; }
  engine::Button* playButton() const { return storeSettings ? storeSettings->play.get() : nullptr; }
  /// The session starter its start button calls (the story ladder hands it its banner).
  Matches::ISessionLoader* SessionLoader() const { return sessionLoader; }

  std::vector<HeroType> heroTypes;
  int prevIndex = -1;

 private:
  const HeroCard* CardOf(HeroType hero) const;
  void Subscribe();
  void Unsubscribe();

  Settings* settings = nullptr;
  StoreSettings* storeSettings = nullptr;
  IScrollIndexEvent* scrollIndexEvent = nullptr;
  IScrollCreatedEvent* scrollCreatedEvent = nullptr;
  ISwitcher* switcher = nullptr;
  IButtonPositionController* positionController = nullptr;
  IButtonOnClickSetuper* clickSetuper = nullptr;
  IButtonViewSetuper* priceView = nullptr;
  IOnHeroScrollSelectedEventInvoker* selectedInvoker = nullptr;
  Matches::ISessionLoader* sessionLoader = nullptr;
  ILogoHandler* logoHandler = nullptr;
  IHeroUnlockEvent* unlockEvent = nullptr;
  engine::Event<int>::Id indexSubscription{};
  engine::Event<const std::vector<HeroType>&>::Id listSubscription{};
  engine::Event<HeroType>::Id unlockSubscription{};
  bool subscribed = false;
};

}  // namespace Brawler

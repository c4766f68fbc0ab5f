/*
 * Fills the store's container with the services HeroStore works with, so that its collaborators
 * are found by interface. Settings, the activator and the focus source are bound only when the
 * container has no binding for them yet. Most classes are bound by type, while the purchase routes
 * and the session starter come from factory functions. One event handler object joins the
 * scrolling, selection and unlock events between those who raise them and those who listen.
 */
#include "ui/HeroStoreInstaller.h"

#include "foundation/ApplicationInstaller.h"
#include "foundation/Settings.h"
#include "match/MatchSettings.h"
#include "match/SessionManager.h"
#include "platform/core/Engine.h"
#include "platform/di/DiContainer.h"
#include "progression/BuyHeroBase.h"
#include "progression/HeroUnlocker.h"
#include "progression/ShareBase.h"
#include "ui/ButtonPositionController.h"
#include "ui/ButtonSwitcher.h"
#include "ui/ButtonsOnClickController.h"
#include "ui/CharacterView.h"
#include "ui/HeroStore.h"
#include "ui/LogoView.h"
#include "ui/StoreButtonsView.h"
#include "ui/StoreEventHandler.h"

namespace Brawler {

// The purchase routes take the store's settings through their own Construct; the container hands
// them the game settings and the unlock raiser.
namespace {
struct Routes {
  static void Bind(engine::DiContainer& container) {
    container.Bind<BuyHeroCoins>().FromMethod([](engine::DiContainer& c) { return Make<BuyHeroCoins>(c); }).AsSingle();
    container.Bind<BuyHeroSouls>().FromMethod([](engine::DiContainer& c) { return Make<BuyHeroSouls>(c); }).AsSingle();
    // The ads route needs a second step after Construct: it also takes the price view.
    container.Bind<BuyHeroAds>()
        .FromMethod([](engine::DiContainer& c) {
          auto route = Make<BuyHeroAds>(c);
          route->ConstructView(c.Resolve<IButtonViewSetuper>());
          return route;
        })
        .AsSingle();
  }
  template <class Route>
  static std::shared_ptr<Route> Make(engine::DiContainer& c) {
    // The route is made by hand, so Construct must be called here before it is handed out. Both
    // services are resolved when the factory runs, not when Bind is called.
    auto route = std::make_shared<Route>();
    route->Construct(c.Resolve<Settings>(), c.Resolve<IHeroUnlockEventInvoker>());
    return route;
  }
};
}  // namespace

void HeroStoreInstaller::InstallBindings(engine::DiContainer& container) {
  // The cast only drops const to fit the binding. It is the same object the match settings return,
  // so a write through it would be seen there too.
  if (!container.HasBinding<Settings>())
    container.Bind<Settings>().FromInstance(const_cast<Settings*>(&Matches::MatchSettings::GameSettings())).AsSingle();
  if (!container.HasBinding<IActivator>())
    container.Bind<IActivator, GameObjectActivator>().To<GameObjectActivator>().AsSingle();
  // The store is an existing scene component, so it is bound as an instance. Binding it as
  // IDisposable as well lets the container call its Dispose. Without a store in the scene the
  // other bindings are still made.
  if (HeroStore* store = engine::FindObjectOfType<HeroStore>(true))
    container.Bind<HeroStore, engine::IDisposable>().FromInstance(store).AsSingle();
  // Binds the address of this installer's own member, so the installer has to outlive whatever
  // uses these settings.
  if (!container.HasBinding<StoreSettings>()) container.Bind<StoreSettings>().FromInstance(&storeSettings).AsSingle();
  if (!container.HasBinding<LogoSettings>()) container.Bind<LogoSettings>().FromInstance(&logoSettings).AsSingle();
  // One object stands behind both logo interfaces. HeroStore::Awake depends on that when it casts
  // its ILogoHandler to ILogoBackHandler.
  container.Bind<ILogoHandler, ILogoBackHandler, LogoView>().To<LogoView>().AsSingle();
  container.Bind<ISwitcher, ButtonSwitcher>().To<ButtonSwitcher>().AsSingle();
  container.Bind<IButtonPositionController, ButtonPositionController>().To<ButtonPositionController>().AsSingle();
  container.Bind<IButtonOnClickSetuper, ButtonsOnClickController>().To<ButtonsOnClickController>().AsSingle();
  // HeroStore casts its IButtonViewSetuper to IButtonViewOnUnlock for owned heroes, so the bound
  // class has to implement both.
  container.Bind<IButtonViewSetuper, IButtonViewOnUnlock, StoreButtonsView>().To<StoreButtonsView>().AsSingle();
  container.Bind<engine::IInitializable, engine::IDisposable, CharacterView>().To<CharacterView>().AsSingle();
  container.Bind<engine::IInitializable, engine::IDisposable, HeroUnlocker>().To<HeroUnlocker>().AsSingle().NonLazy();
  // The raising and listening interfaces must share this single object; with separate ones, an
  // event raised on one would never reach the handlers added to the other.
  container
      .Bind<IScrollIndexEvent, IScrollIndexEventInvoker, IScrollCreatedEvent, IScrollCreatedEventInvoker,
            IHeroUnlockEvent, IHeroUnlockEventInvoker, IOnHeroScrollSelectedEvent, IOnHeroScrollSelectedEventInvoker,
            StoreEventHandler>()
      .To<StoreEventHandler>()
      .AsSingle()
      .NonLazy();
  // The session starter is made as it is: the story ladder's banner reaches it later, when there is one.
  container.Bind<Matches::ISessionLoader, Matches::SessionManager>()
      .FromMethod([] { return std::make_shared<Matches::SessionManager>(); })
      .AsSingle()
      .NonLazy();
  Routes::Bind(container);
  // The share routes finish a share when the game has the focus again; the menu has its own source
  // of focus changes when the start scene's is gone.
  if (!container.HasBinding<IOnApplicationFocusEvent>()) {
    // A focus manager already on this object is reused, and one is added only when there is none.
    ApplicationFocusManager* focus = GetComponent<ApplicationFocusManager>();
    if (!focus) focus = gameObject()->AddComponent<ApplicationFocusManager>();
    container.Bind<IOnApplicationFocusEvent, IOnApplicationFocusEventInvoker, ApplicationFocusManager>()
        .FromInstance(focus)
        .AsSingle();
  }
  container.Bind<engine::IInitializable, engine::IDisposable, InstagramShare>().To<InstagramShare>().AsSingle();
  container.Bind<engine::IInitializable, engine::IDisposable, FacebookShare>().To<FacebookShare>().AsSingle();
}

}  // namespace Brawler

/*
 * Gives the store's purchase buttons their click actions for one hero, picking buttons and actions
 * by the hero's buying type. Construct has to run before Setup, which returns at once without
 * settings. The coin, soul and share cases only replace a listener, while the video case also
 * decides whether its button shows and hands it to the ads service. The listeners keep `this` and
 * read the buyers through it when clicked, so this object has to outlive the bound buttons.
 */
#include "ui/ButtonsOnClickController.h"

#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler {

void ButtonsOnClickController::Construct(StoreSettings* storeSettings, BuyHeroCoins* buyHeroCoins,
                                         BuyHeroSouls* buyHeroSouls, BuyHeroAds* buyHeroAds,
                                         InstagramShare* instagramShare, FacebookShare* facebookShare) {
  settings = storeSettings;
  coins = buyHeroCoins;
  souls = buyHeroSouls;
  ads = buyHeroAds;
  instagram = instagramShare;
  facebook = facebookShare;
}

// Touches only the buttons of the given type; a button of another type keeps the hero of its last
// Setup. CoinsAndSouls binds two buttons, each with its own currency.
void ButtonsOnClickController::Setup(HeroBuyingType type, HeroType hero) {
  if (!settings) return;
  auto bindCoins = [&] {
    if (settings->coins && coins) settings->coins->onClick.SetListener([this, hero] { coins->BuyHero(hero); });
  };
  auto bindSouls = [&] {
    if (settings->souls && souls) settings->souls->onClick.SetListener([this, hero] { souls->BuyHero(hero); });
  };
  switch (type) {
    case HeroBuyingType::Coins:
      bindCoins();
      break;
    case HeroBuyingType::Souls:
    case HeroBuyingType::SoulsAndRoulette:
      bindSouls();
      break;
    case HeroBuyingType::CoinsAndSouls:
      bindCoins();
      bindSouls();
      break;
    case HeroBuyingType::Ads: {
      engine::Button* button = settings->ads.get();
      if (!button) break;
      button->gameObject()->SetActive(true);
      if (hero == HeroType::WonderWoman || hero == HeroType::Witcher) {
        const bool witcher = hero == HeroType::Witcher;
        AdsModel* model = AdsModel::Instance();
        if (model && model->adsService) {
          // A reference that can turn null, since the service may call back after the button is
          // gone.
          engine::Ref<engine::Button> ref(button);
          // The service gets three callbacks: one buys for the hero, one makes the button inert,
          // one hides it. For Witcher the placement is "rv_character_monsterslayer".
          model->adsService->SetupButton(
              button, witcher ? "rv_character_monsterslayer" : "rv_character_epicwoman",
              [this, hero] {
                if (ads) ads->BuyHero(hero);
              },
              [ref] {
                if (engine::Button* b = ref.get()) {
                  b->setInteractable(false);
                  b->onClick.RemoveAllListeners();
                }
              },
              [ref] {
                if (engine::Button* b = ref.get()) b->gameObject()->SetActive(false);
              });
        }
        // Logged on each Setup for these two heroes, so coming back to the card logs it again.
        if (AnalyticsController* a = AnalyticsModuleManager::Analytics()) {
          if (witcher)
            a->Log_ShowButton_rv_Character_MonsterSlayer();
          else
            a->Log_ShowButton_rv_Character_EpicWoman();
        }
      } else {
        // Only the two video heroes can be earned with videos in the store.
        button->setInteractable(false);
        // Drops whatever an earlier video hero's card left on the shared button.
        button->onClick.RemoveAllListeners();
        button->gameObject()->SetActive(false);
      }
      break;
    }
    case HeroBuyingType::Instagramm:
      if (settings->instagramm && instagram)
        settings->instagramm->onClick.SetListener([this, hero] { instagram->CreateShare(hero); });
      break;
    case HeroBuyingType::Facebook:
      if (settings->facebook && facebook)
        settings->facebook->onClick.SetListener([this, hero] { facebook->CreateShare(hero); });
      break;
    default:
      break;
  }
}

}  // namespace Brawler

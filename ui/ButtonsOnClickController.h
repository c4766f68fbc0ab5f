#pragma once
// What the store's purchase buttons do for a locked card: buy with coins or souls, watch a video
// toward the two video heroes, or share; each replaces the button's earlier actions.
#include "foundation/HeroStoreData.h"
#include "progression/BuyHeroBase.h"
#include "progression/ShareBase.h"
#include "ui/StoreSettings.h"

namespace Brawler {

class IButtonOnClickSetuper {
 public:
  virtual ~IButtonOnClickSetuper() = default;
  virtual void Setup(HeroBuyingType heroBuyingType, HeroType heroType) = 0;
};

class ButtonsOnClickController : public IButtonOnClickSetuper {
 public:
  void Construct(StoreSettings* storeSettings, BuyHeroCoins* buyHeroCoins, BuyHeroSouls* buyHeroSouls,
                 BuyHeroAds* buyHeroAds, InstagramShare* instagramShare, FacebookShare* facebookShare);
  void Setup(HeroBuyingType heroBuyingType, HeroType heroType) override;

 private:
  StoreSettings* settings = nullptr;
  BuyHeroCoins* coins = nullptr;
  BuyHeroSouls* souls = nullptr;
  BuyHeroAds* ads = nullptr;
  InstagramShare* instagram = nullptr;
  FacebookShare* facebook = nullptr;
};

}  // namespace Brawler

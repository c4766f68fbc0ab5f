#pragma once
// Stand-ins for the hero store's routes: an unlocker that records the heroes it unlocks (and puts
// them on the save), and an ad front end whose every rewarded video is watched to its end at once;
// and a store card of a hero at a price.
#include <string>
#include <vector>

#include "foundation/HeroStoreData.h"
#include "foundation/HeroType.h"
#include "foundation/SaveFile.h"
#include "progression/BuyHeroBase.h"
#include "services/IADSService.h"

namespace Brawler::test {

/// A store card for this hero, bought this way at these prices.
inline HeroCard StoreCard(HeroType hero, HeroBuyingType type, int coins = 0, int souls = 0) {
  HeroCard card;
  card.hero = hero;
  card.buyingType = type;
  card.priceCoins = coins;
  card.priceSouls = souls;
  return card;
}

struct Unlocks : IHeroUnlockEventInvoker {
  std::vector<HeroType> heroes;
  void OnUnlockHeroInvoke(HeroType hero) override {
    heroes.push_back(hero);
    SaveFile::Instance()->heroSaveSettings.unlockedHeroes.push_back(hero);
  }
};

struct WatchedVideos : IADSService {
  std::vector<RewardedPlacement> placements;
  void Init() override {}
  void ShowWinRvVideo(AdCallback, WinVideoPlacement, bool) override {}
  void ShowFleeVideo(AdCallback, InterstitialPlacement, bool) override {}
  void ShowVideoForReward(AdCallback callback, RewardedPlacement placement) override {
    placements.push_back(placement);
    if (callback) callback();
  }
  bool IsPlacementReady(const std::string&) override { return true; }
  void SetupButton(engine::Button*, const std::string&, AdCallback, AdCallback, AdCallback,
                   engine::Component*) override {}
};

}  // namespace Brawler::test

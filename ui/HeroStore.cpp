#include "ui/HeroStore.h"

#include <cmath>

#include "foundation/HeroStoreData.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/SaveFile.h"
#include "foundation/Settings.h"
#include "match/MatchSettings.h"
#include "services/AdsModel.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"

namespace Brawler {

namespace {
// The purchase routes report to the analytics front end and show their videos through the ads.
void ConnectPurchaseLinks() {
  using A = AnalyticsController;
  HeroPurchaseLinks& links = HeroPurchaseLinks::Get();
  if (!links.logPurchaseCharacter)
    links.logPurchaseCharacter = [](const std::string& hero) {
      if (A* a = AnalyticsModuleManager::Analytics()) a->LogPurchaseCharacter(hero);
    };
  if (!links.logBuyCharacter)
    links.logBuyCharacter = [](bool souls, int amount, const std::string& hero) {
      if (A* a = AnalyticsModuleManager::Analytics())
        a->LogBuyCharacter(souls ? A::Currency::Souls : A::Currency::Coins, amount, hero);
    };
  if (!links.logGetCharacter)
    links.logGetCharacter = [](const std::string& source, const std::string& hero) {
      A* a = AnalyticsModuleManager::Analytics();
      if (!a) return;
      const A::CharacterSource s = source == "Souls" ? A::CharacterSource::Souls
                                   : source == "AD"  ? A::CharacterSource::AD
                                                     : A::CharacterSource::Coins;
      a->LogGetCharacter(s, hero);
    };
  if (!links.showVideoForReward)
    links.showVideoForReward = [](const std::string& placement, std::function<void()> reward) {
      AdsModel* ads = AdsModel::Instance();
      if (!ads) return;
      ads->ShowVideoForReward(std::move(reward), placement == "rv_character_monsterslayer"
                                                     ? RewardedPlacement::rv_character_monsterslayer
                                                     : RewardedPlacement::rv_character_epicwoman);
    };
}
}  // namespace

void HeroStore::Awake() {
  ConnectPurchaseLinks();
  Settings* settings = const_cast<Settings*>(&Matches::MatchSettings::GameSettings());
  unlocker_.Construct(settings, this, this);
  unlocker_.Initialize();
  for (BuyHeroBase* route : std::initializer_list<BuyHeroBase*>{&coins_, &souls_, &ads_}) route->Construct(settings, this);
  if (scroll) scroll->Construct(this);
  if (buyButton) buyButton->onClick.SetListener([this] { Buy(); });
}

void HeroStore::OnEnable() {
  centredIndex = -1;
  InvokeIndex(scroll ? static_cast<int>(std::nearbyint(scroll->currentScrollPosition)) : 0);
}

void HeroStore::OnDestroy() { unlocker_.Dispose(); }

const HeroCard* HeroStore::Centred() const {
  if (!view || centredIndex < 0 || centredIndex >= static_cast<int>(view->cellData.size())) return nullptr;
  return &view->cellData[static_cast<size_t>(centredIndex)];
}

bool HeroStore::CentredUnlocked() const {
  const HeroCard* card = Centred();
  const SaveFile* save = SaveFile::Instance();
  return card && save && save->heroSaveSettings.IsUnlocked(card->hero);
}

void HeroStore::InvokeIndex(int index) {
  if (index == centredIndex) return;  // repeats of the same card change nothing
  centredIndex = index;
  const HeroCard* card = Centred();
  SaveFile* save = SaveFile::Instance();
  if (card && save && CentredUnlocked() && save->heroSaveSettings.selectedHero != card->hero) {
    save->heroSaveSettings.selectedHero = card->hero;
    save->Save();
  }
  Refresh();
}

void HeroStore::Refresh() {
  const HeroCard* card = Centred();
  const bool unlocked = CentredUnlocked();
  if (playButton) playButton->gameObject()->SetActive(card == nullptr || unlocked);
  if (buyButton) buyButton->gameObject()->SetActive(card && !unlocked);
  if (buyText && card && !unlocked) {
    std::string price;
    if (card->_priceCoins() > 0) price = std::to_string(card->_priceCoins()) + " " + LocalizationLoader::GetString(LocalizationString::Coins);
    else if (card->_priceSouls() > 0) price = std::to_string(card->_priceSouls()) + " " + LocalizationLoader::GetString(LocalizationString::Souls);
    else if (card->priceAds > 0) {
      const SaveFile* save = SaveFile::Instance();
      int watched = 0;
      if (save && save->heroSaveSettings.keysAdsWathced.count(card->hero))
        watched = save->heroSaveSettings.keysAdsWathced.at(card->hero);
      price = std::to_string(watched) + "/" + std::to_string(card->priceAds);
    }
    buyText->setText(price);
  }
  if (view) view->UpdateContents();
}

void HeroStore::Buy() {
  const HeroCard* card = Centred();
  if (!card || CentredUnlocked()) return;
  const HeroType hero = card->hero;
  switch (card->buyingType) {
    case HeroBuyingType::Coins: coins_.BuyHero(hero); break;
    case HeroBuyingType::Souls: souls_.BuyHero(hero); break;
    case HeroBuyingType::Ads: ads_.BuyHero(hero); break;
    case HeroBuyingType::CoinsAndSouls:
      if (card->_priceCoins() > 0) coins_.BuyHero(hero);
      else souls_.BuyHero(hero);
      break;
    default: break;
  }
  Refresh();
}

}  // namespace Brawler

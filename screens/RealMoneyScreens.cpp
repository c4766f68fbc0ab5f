#include "screens/RealMoneyScreens.h"

#include <cmath>

#include "foundation/AudioManager.h"
#include "foundation/InputFilter.h"
#include "foundation/LocalizationLoader.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/TimeManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "progression/UpgradesMenu.h"
#include "rewards/PackRecords.h"
#include "services/AnalyticsController.h"
#include "services/AnalyticsModuleManager.h"
#include "services/AttributionController.h"
#include "services/StoreService.h"
#include "ui/Menu.h"

namespace Brawler {

namespace {

bool Online() { return Server::Time::TimeManager::hasInet && Server::Time::TimeManager::hasInet(); }

AnalyticsController* Analytics() { return AnalyticsModuleManager::Analytics(); }

void OpenNoInternet() {
  if (GameSettingsMenu* side = GameSettingsMenu::Find()) side->OpenNoInternet();
}

void ClickSound() {
  if (AudioManager* audio = AudioManager::instance) audio->Click();
}

int WholeSouls(const engine::StoreProduct& product) { return static_cast<int>(std::floor(product.payout)); }

std::string SoulsText(int amount) {
  return std::to_string(amount) + " " + LocalizationLoader::GetString(LocalizationString::Souls);
}

void SetPrice(engine::Text* text, const char* productId) {
  if (!text) return;
  const std::string price = StoreService::Instance().PriceOf(productId);
  if (!price.empty()) text->setText(price);
}

}  // namespace

bool StoreProducts::GrantSouls(const engine::StoreProduct& product) {
  const int souls = WholeSouls(product);
  if (AnalyticsController* a = Analytics()) a->LogIAPCurrency(AnalyticsController::Currency::Souls, souls, product.id);
  if (SoulsHandler* counter = engine::FindObjectOfType<SoulsHandler>()) {
    counter->AddSoulsAnimation(souls, false);
    return true;  // the counter saves the profile
  }
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return false;
  profile->souls += souls;
  return profile->SaveToDefaultPath();
}

bool StoreProducts::GrantNoAds() {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return false;
  profile->noAds = true;
  const bool saved = profile->SaveToDefaultPath();
  NoAdsBanner::onBuyNoAds.Invoke();
  return saved;
}

bool StoreProducts::BuyPremium(bool month) { return Offers::GrantPremiumDays(month ? 30 : 7); }

void BindRealMoneyGrants() {
  StoreService& store = StoreService::Instance();
  // The two small packs sell in the mini bank and in the shop: one grant serves both.
  for (const char* id : {StoreProducts::Souls105, StoreProducts::Souls630})
    store.BindGrant(id, [](const engine::StoreProduct& product) {
      if (MiniBank* bank = MiniBank::instance) return bank->BuySouls(product);
      return StoreProducts::GrantSouls(product);
    });
  // The packs named for no-ads and premium grant them too.
  store.BindGrant(StoreProducts::Souls1365NoAds, &RealMoneyShop::BuySoulsAndNoAds);
  store.BindGrant(StoreProducts::Souls2940NoAdsWeek, &RealMoneyShop::BuySoulsNoAdsPremiumWeek);
  store.BindGrant(StoreProducts::Souls7875NoAdsMonth, &RealMoneyShop::BuySoulsNoAdsPremiumMonth);
  store.BindGrant(StoreProducts::NoAds, [](const engine::StoreProduct& product) {
    if (NoAdsBanner* banner = engine::FindObjectOfType<NoAdsBanner>(true)) return banner->BuyNoAds(product);
    return StoreProducts::GrantNoAds();
  });
}

// --- The mini bank ----------------------------------------------------------------------------

void MiniBank::Awake() {
  if (instance && instance != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  ProgressionLinks::miniBank = this;
  BindRealMoneyGrants();
  if (banner) banner->gameObject()->SetActive(false);
  if (lowButton) lowButton->onClick.SetListener([this] { Buy(StoreProducts::Souls105); });
  if (moreButton) moreButton->onClick.SetListener([this] { Buy(StoreProducts::Souls630); });
  if (closeButton) closeButton->onClick.SetListener([this] { CloseBanner(); });
}

void MiniBank::OnDestroy() {
  if (instance != this) return;
  instance = nullptr;
  if (ProgressionLinks::miniBank == this) ProgressionLinks::miniBank = nullptr;
}

void MiniBank::Update() {
  if (IsOpen() && InputFilter::IsEscPressed()) CloseBanner();
}

bool MiniBank::IsOpen() const { return banner && banner->gameObject()->activeSelf(); }

void MiniBank::OpenBanner() {
  engine::AnimatedLayout* b = banner.get();
  if (!b) return;
  b->gameObject()->SetActive(true);
  b->CancelAnimations();
  b->ScaleTo(1.0f, bannersAnimationTime);
  if (lowMoney) lowMoney->setText(SoulsText(105));
  if (moreMoney) moreMoney->setText(SoulsText(630));
}

void MiniBank::CloseBanner() {
  ClickSound();
  engine::AnimatedLayout* b = banner.get();
  if (!b) return;
  b->CancelAnimations();
  engine::Ref<engine::AnimatedLayout> ref(b);
  b->ScaleTo(0.0f, bannersAnimationTime).OnComplete([ref] {
    if (engine::AnimatedLayout* layout = ref.get()) layout->gameObject()->SetActive(false);
  });
}

bool MiniBank::CheckInternet() {
  if (Online()) return true;
  CloseBanner();
  OpenNoInternet();
  return false;
}

void MiniBank::Buy(const char* productId) {
  if (!CheckInternet()) return;
  StoreService::Instance().Buy(productId, AnalyticsController::PurchaseOrigin::MINIBANK, [this](bool granted) {
    if (granted && IsOpen()) CloseBanner();
  });
}

bool MiniBank::BuySouls(const engine::StoreProduct& product) { return StoreProducts::GrantSouls(product); }

// --- The no-ads banner ------------------------------------------------------------------------

void NoAdsBanner::Awake() {
  BindRealMoneyGrants();
  if (NoAds)
    NoAds->onClick.SetListener([] {
      if (!Online()) return OpenNoInternet();
      StoreService::Instance().Buy(StoreProducts::NoAds, AnalyticsController::PurchaseOrigin::IAP);
    });
  if (closeButton) closeButton->onClick.SetListener([this] { CloseBanner(); });
}

void NoAdsBanner::OnEnable() {
  SetPrice(price.get(), StoreProducts::NoAds);
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (NoAds) NoAds->setInteractable(!(profile && profile->noAds));
}

bool NoAdsBanner::BuyNoAds(const engine::StoreProduct& product) {
  if (NoAds) NoAds->setInteractable(false);
  const bool saved = StoreProducts::GrantNoAds();
  if (AttributionController* attribution = engine::FindObjectOfType<AttributionController>())
    attribution->LogIAP(product.id, product.localizedPrice, product.currency, "NoAds");
  CloseBanner();
  return saved;
}

void NoAdsBanner::CloseBanner() { gameObject()->SetActive(false); }

bool NoAdsBanner::CheckInternet() {
  if (Online()) return true;
  OpenNoInternet();
  return false;
}

// --- The souls shop ---------------------------------------------------------------------------

namespace {
constexpr int kShopSouls[] = {105, 630, 1365, 2940, 7875};
constexpr const char* kShopProducts[] = {StoreProducts::Souls105, StoreProducts::Souls630,
                                         StoreProducts::Souls1365NoAds, StoreProducts::Souls2940NoAdsWeek,
                                         StoreProducts::Souls7875NoAdsMonth};
}  // namespace

float RealMoneyShop::Width() const {
  const auto* rect = panelS ? dynamic_cast<const engine::RectTransform*>(panelS->gameObject()->transform()) : nullptr;
  return rect ? rect->rect().width : 0.0f;
}

void RealMoneyShop::Start() {
  BindRealMoneyGrants();
  if (!soulsHandler) soulsHandler = engine::FindObjectOfType<SoulsHandler>();
  if (!gameSettingsMenu) gameSettingsMenu = GameSettingsMenu::Find();
  if (auto* rect = panelS ? dynamic_cast<engine::RectTransform*>(panelS->gameObject()->transform()) : nullptr) {
    startY = rect->anchoredPosition().y;
    rect->setAnchoredPosition(rect->anchoredPosition() + engine::Vector2{0, Width()});
    panelS->gameObject()->SetActive(false);
  }
  for (size_t i = 0; i < packButtons.size() && i < std::size(kShopProducts); ++i) {
    const char* id = kShopProducts[i];
    if (packButtons[i])
      packButtons[i]->onClick.SetListener([this, id] {
        if (!CheckInternet()) return;
        StoreService::Instance().Buy(id, AnalyticsController::PurchaseOrigin::IAP);
      });
    if (i < priceText.size()) SetPrice(priceText[i].get(), id);
  }
  if (openButton) openButton->onClick.SetListener([this] { OpenShop(); });
  if (closeButton) closeButton->onClick.SetListener([this] { CloseShop(); });
  // The menu's upgrades screen asks whether the shop covers it.
  engine::Ref<RealMoneyShop> self(this);
  Upgrades::UpgradesMenu::shopOpen = [self] { return self && self->IsOpen(); };
}

void RealMoneyShop::Update() {
  if (IsOpen() && InputFilter::IsEscPressed()) CloseShop();
}

bool RealMoneyShop::IsOpen() const { return panelS && panelS->gameObject()->activeSelf(); }

void RealMoneyShop::OpenShop() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (profile && profile->customMenu < 5) return;
  ClickSound();
  if (AnalyticsController* a = Analytics())
    a->LogLobbyPress(AnalyticsController::Lobby_Button::Shop, false, AnalyticsController::SurpriseType::None);
  if (!panelS) return;
  panelS->gameObject()->SetActive(true);
  panelS->CancelAnimations();
  panelS->MoveYTo(startY, animTime);
  for (size_t i = 0; i < soulsAmountText.size() && i < std::size(kShopSouls); ++i)
    if (soulsAmountText[i]) soulsAmountText[i]->setText(SoulsText(kShopSouls[i]));
}

void RealMoneyShop::CloseShop() {
  if (!IsOpen()) return;
  ClickSound();
  panelS->CancelAnimations();
  engine::Ref<engine::AnimatedLayout> ref = panelS;
  panelS->MoveYTo(startY + Width(), animTime).OnComplete([ref] {
    if (engine::AnimatedLayout* layout = ref.get()) layout->gameObject()->SetActive(false);
  });
}

bool RealMoneyShop::CheckInternet() {
  if (Online()) return true;
  CloseShop();
  if (GameSettingsMenu* side = gameSettingsMenu.get()) side->OpenNoInternet();
  return false;
}

bool RealMoneyShop::BuySouls(const engine::StoreProduct& product) { return StoreProducts::GrantSouls(product); }

bool RealMoneyShop::BuySoulsAndNoAds(const engine::StoreProduct& product) {
  return StoreProducts::GrantSouls(product) && StoreProducts::GrantNoAds();
}
bool RealMoneyShop::BuySoulsNoAdsPremiumWeek(const engine::StoreProduct& product) {
  return BuySoulsAndNoAds(product) && StoreProducts::BuyPremium(false);
}
bool RealMoneyShop::BuySoulsNoAdsPremiumMonth(const engine::StoreProduct& product) {
  return BuySoulsAndNoAds(product) && StoreProducts::BuyPremium(true);
}

}  // namespace Brawler

#pragma once
// The three real-money screens: the mini bank (two soul packs, opened wherever the player is short
// of coins or souls), the no-ads banner (the settings screen opens it) and the souls shop of the
// menu (five soul packs; the bigger ones also switch the ads off, the two biggest add a week or a
// month of premium). Each pack's button buys its product through the store service; the product's
// one grant handler is bound here (the product ids of Settings/Store.json).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/services/SimulatedStore.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/ProgressionLinks.h"
#include "progression/SoulsHandler.h"
#include "ui/GameSettingsMenu.h"

namespace Brawler {

/// The store's product ids of the real-money screens.
struct StoreProducts {
  static constexpr const char* Souls105 = "souls_105";
  static constexpr const char* Souls630 = "souls_630";
  static constexpr const char* Souls1365NoAds = "souls_1365_noads";
  static constexpr const char* Souls2940NoAdsWeek = "souls_2940_noads_premium_week";
  static constexpr const char* Souls7875NoAdsMonth = "souls_7875_noads_premium_month";
  static constexpr const char* NoAds = "no_ads";
  /// Adds a product's payout in souls: through the scene's souls counter, or to the profile
  /// (saved) when there is none. True once saved.
  static bool GrantSouls(const engine::StoreProduct& product);
  /// Switches the unrewarded ads off for good and tells the screens. True once saved.
  static bool GrantNoAds();
  /// Extends premium by a week or a month from its end (or from now). True once saved.
  static bool BuyPremium(bool month);
};

class MiniBank : public engine::Component, public IMiniBank {
 public:
  static inline MiniBank* instance = nullptr;
  float bannersAnimationTime = 0.25f;
  engine::Ref<engine::AnimatedLayout> banner;
  engine::Ref<engine::Text> lowMoney, moreMoney;
  engine::Ref<engine::Button> lowButton, moreButton, closeButton;

  template <class V>
  void Fields(V& v) {
    v("bannersAnimationTime", bannersAnimationTime);
    v("banner", banner);
    v("lowMoney", lowMoney);
    v("moreMoney", moreMoney);
    v("lowButton", lowButton);
    v("moreButton", moreButton);
    v("closeButton", closeButton);
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OpenBanner() override;
  void CloseBanner();
  bool CheckInternet();
  bool BuySouls(const engine::StoreProduct& product);
  bool IsOpen() const;

 private:
  void Buy(const char* productId);
};

class NoAdsBanner : public engine::Component {
 public:
  engine::Ref<engine::Button> NoAds;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> price;
  static inline engine::Event<> onBuyNoAds;

  template <class V>
  void Fields(V& v) {
    v("NoAds", NoAds);
    v("closeButton", closeButton);
    v("price", price);
  }

  void Awake() override;
  void OnEnable() override;
  bool BuyNoAds(const engine::StoreProduct& product);
  void CloseBanner();
  bool CheckInternet();
};

class RealMoneyShop : public engine::Component {
 public:
  float animTime = 0.3f;
  engine::Ref<engine::AnimatedLayout> panelS;
  float startY = 0;
  engine::Ref<SoulsHandler> soulsHandler;
  engine::Ref<GameSettingsMenu> gameSettingsMenu;
  std::vector<engine::Ref<engine::Text>> soulsAmountText;
  std::vector<engine::Ref<engine::Button>> packButtons;
  std::vector<engine::Ref<engine::Text>> priceText;
  engine::Ref<engine::Button> openButton, closeButton;

  template <class V>
  void Fields(V& v) {
    v("animTime", animTime);
    v("panelS", panelS);
    v("soulsAmountText", soulsAmountText);
    v("packButtons", packButtons);
    v("priceText", priceText);
    v("openButton", openButton);
    v("closeButton", closeButton);
  }

  void Start() override;
  void Update() override;
  void OpenShop();
  void CloseShop();
  bool CheckInternet();
  bool IsOpen() const;
  // The grants (they reach the profile without the shop's counter, so they serve without a shop).
  static bool BuySouls(const engine::StoreProduct& product);
  static bool BuySoulsAndNoAds(const engine::StoreProduct& product);
  static bool BuySoulsNoAdsPremiumWeek(const engine::StoreProduct& product);
  static bool BuySoulsNoAdsPremiumMonth(const engine::StoreProduct& product);

 private:
  float Width() const;
};

/// Binds the grants of every real-money product (once per run; the grants find their screens).
void BindRealMoneyGrants();

}  // namespace Brawler

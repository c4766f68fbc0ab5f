#pragma once
// The starter and master packs: each lives for a while from its first show (the lifetime counts down
// in the gift corner's pack button, across restarts), opens its banner from that button, and grants
// its contents when the store completes the pack's product. `PackTransition` is what the gift corner
// and the results screen see of them; `PackEnabler` lays the banners out once in the menu.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/services/SimulatedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/CoinsHandler.h"
#include "progression/SoulsHandler.h"
#include "rewards/IPackTransition.h"
#include "rewards/PackRecords.h"
#include "screens/GiftCorner.h"
#include "ui/Menu.h"

namespace Brawler::Offers {

/// A pack's countdown: from its start to the end of its lifetime, one second of game time a tick.
class PackTime : public engine::Component {
 public:
  PackTimeAsset asset;
  engine::Ref<engine::Text> timerText;
  std::int64_t currentTime = 0;  // ticks, UTC, when the countdown started
  std::int64_t startTime = 0;    // ticks, UTC, the pack's first show
  bool isWaiting = false;        // the countdown runs and the pack can be offered

  /// Stops the component's routines.
  virtual void Abort();
  /// Starts the countdown from `startPackTime` (UTC) at `now`; `timerEndCallback` runs once at its
  /// end (at once when the time is up already).
  void OnPackShow(engine::DateTime startPackTime, std::function<void()> timerEndCallback,
                  engine::DateTime now = engine::DateTime::UtcNow());
  const PackTimeAsset& GetTimeAsset() const { return asset; }
  /// The seconds left of the lifetime at `now` since `start` (ticks), in single precision.
  static float SecondsLeft(float lifeTimeHours, std::int64_t now, std::int64_t start);

 private:
  engine::Routine Countdown(std::function<void()> end);
};

/// One pack: its teaser in the gift corner, its banner and its grant.
class Pack : public PackTime {
 public:
  PackType type = PackType::Starter;      // set by the kind of pack (a component's "type" in data is its kind)
  engine::Ref<engine::GameObject> panel;  // the teaser in the gift corner
  engine::Ref<engine::Button> packButton;
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::Button> buyButton, closeButton;  // the banner's controls
  engine::Ref<engine::Text> priceText;
  engine::Ref<SoulsHandler> sHandler;
  engine::Ref<CoinsHandler> cHandler;
  engine::Ref<engine::Text> coinsText, soulsText;
  engine::Ref<engine::Text> premiumText;  // "+3 days of premium", empty without premium days
  engine::Ref<Menu> menu;
  /// The data asset of the packs' contents and lifetime (empty: the fields as the scene sets them).
  std::string assets = PackAssets::kFile;
  PackSaveAsset saveAssetEditor;
  /// A pack ended, was bought or went without internet: the gift corner rearranges itself.
  static inline engine::Event<> onBuyPack;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Abort() override;
  virtual void ShowButton();
  virtual void SetupButton(bool isButtonOn);
  virtual void HideCallBack();
  virtual void HideButton();
  virtual bool IsPackAvalable();
  /// Without internet the pack hides at once and the no-internet panel opens; true when online.
  virtual bool CheckInternet();
  /// Starts a forced pack's countdown (it opens no banner).
  void ShowBanner();
  void SavePackTimeForCustomNeeds();
  void OnBuyPack();

  /// The pack button's click: the banner with its contents, when the pack is on offer.
  void OpenBunner();
  /// The grant of the pack's product; true once what it granted is saved.
  bool BuyPack(const engine::StoreProduct& product);
  /// The banner's close (also the back key while it shows).
  void Close();
  bool BannerShown() const { return banner && banner->activeSelf(); }

  /// What the pack holds (from the data asset, or as the scene sets it).
  virtual int Souls() const = 0;
  virtual int Coins() const = 0;
  virtual int PremiumDays() const = 0;
  virtual std::vector<HeroType> Heroes() const = 0;
  /// The starter pack makes its hero the selected one; the master pack keeps the selection.
  virtual bool SelectsHero() const = 0;
  /// The banner's lines of coins and souls.
  virtual std::string CoinsLine() const = 0;
  virtual std::string SoulsLine() const = 0;

  /// Grants a pack's contents without its screen: souls and coins through the counters when given,
  /// else to the profile; the purchase flag, the heroes not owned yet, premium days. True once saved.
  static bool GrantContents(PackType type, int souls, int coins, int premiumDays, const std::vector<HeroType>& heroes,
                            bool selectFirst, SoulsHandler* souls_, CoinsHandler* coins_);

 protected:
  virtual void ApplyAssets(const PackAssets& read) = 0;
  template <class V>
  void PackFields(V& v) {
    v("panel", panel);
    v("packButton", packButton);
    v("banner", banner);
    v("buyButton", buyButton);
    v("closeButton", closeButton);
    v("priceText", priceText);
    v("sHandler", sHandler);
    v("cHandler", cHandler);
    v("coinsText", coinsText);
    v("soulsText", soulsText);
    v("premiumText", premiumText);
    v("menu", menu);
    v("assets", assets);
    v("asset", asset);
    v("timerText", timerText);
  }

 private:
  void Buy();
};

class StarterPack : public Pack {
 public:
  StarterAsset reward;
  StarterPack() { type = PackType::Starter; }
  template <class V>
  void Fields(V& v) {
    PackFields(v);
    v("reward", reward);
  }
  int Souls() const override { return reward.Souls(); }
  int Coins() const override { return reward.Coins(); }
  int PremiumDays() const override { return reward.PremiumDays(); }
  std::vector<HeroType> Heroes() const override;
  bool SelectsHero() const override { return true; }
  std::string CoinsLine() const override;
  std::string SoulsLine() const override;

 protected:
  void ApplyAssets(const PackAssets& read) override {
    asset = read.time;
    reward = read.starter;
  }
};

class MasterPack : public Pack {
 public:
  MasterAsset reward;
  MasterPack() { type = PackType::Master; }
  template <class V>
  void Fields(V& v) {
    PackFields(v);
    v("reward", reward);
  }
  int Souls() const override { return reward.Souls(); }
  int Coins() const override { return reward.Coins(); }
  int PremiumDays() const override { return reward.PremiumDays(); }
  std::vector<HeroType> Heroes() const override { return reward.Heros(); }
  bool SelectsHero() const override { return false; }
  std::string CoinsLine() const override;
  std::string SoulsLine() const override;

 protected:
  void ApplyAssets(const PackAssets& read) override {
    asset = read.time;
    reward = read.master;
  }
};

/// What the gift corner and the results screen call of the packs.
class PackTransition : public engine::Component, public IPackTransition, public GiftsTransitions::IPackTeaser {
 public:
  engine::Ref<StarterPack> starter;
  engine::Ref<MasterPack> master;
  template <class V>
  void Fields(V& v) {
    v("starter", starter);
    v("master", master);
  }

  // --- the gift corner ---
  void ShowStarter() override;
  void ShowMaster() override;
  void ShowStarterBanner() override;
  void ShowStarterBanner(bool SaveTime) override;
  void HideStarter() override;
  void HideMaster() override;
  bool IsStarter() override;
  bool IsMaster() override;
  bool IsAnyPackAvailable();
  // --- the results screen ---
  void ShowMasterBanner(bool SaveTime) override;
  /// Shows the master pack's banner object as it is (no check, no texts).
  void ShowMasterBanner();

 private:
  static void Force(Pack* pack, bool saveTime);
};

/// Lays every pack's banner out once when the menu wakes (shown at scale 0, then hidden).
class PackEnabler : public engine::Component {
 public:
  std::vector<engine::Ref<Pack>> packs;
  template <class V>
  void Fields(V& v) {
    v("packs", packs);
  }
  void Awake() override;
};

/// Binds the packs' products to their grants (once per run; the grants find their packs).
void BindPackGrants();

}  // namespace Brawler::Offers

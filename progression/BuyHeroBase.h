#pragma once
// The hero store's purchase routes: a locked hero is paid for with coins or souls, or earned with
// rewarded videos; each ends in the store's unlock event (the hero unlocker then adds, selects and
// saves it) and the purchase statistics.
#include "foundation/HeroType.h"
#include "platform/core/Event.h"

namespace Brawler {

struct Settings;
struct HeroCard;

/// Raises the store's unlock event for a hero.
class IHeroUnlockEventInvoker {
 public:
  virtual ~IHeroUnlockEventInvoker() = default;
  virtual void OnUnlockHeroInvoke(HeroType hero) = 0;
};

/// The bookkeeping of a hero obtained by a purchase or a share: the analytics, the daily statistic
/// "buyChar" and the achievement statistic "skinsBought" (with the pop-up of new achievements).
void AddSkinBoughtStat(HeroType hero);

class IBuyHero {
 public:
  virtual ~IBuyHero() = default;
  virtual void BuyHero(HeroType heroType) = 0;
};

class BuyHeroBase : public IBuyHero {
 public:
  virtual void Construct(const Settings* settings, IHeroUnlockEventInvoker* heroUnlockEventInvoker);
  /// Unlocks without a price.
  void BuyHero(HeroType heroType) override { UnlockMethod(heroType); }

 protected:
  /// The unlock event, then the purchase statistics.
  void UnlockMethod(HeroType hero);
  const HeroCard* Card(HeroType hero) const;
  /// Whether the hero is already owned (then no route takes anything).
  static bool Owned(HeroType hero);

  const Settings* settings = nullptr;
  IHeroUnlockEventInvoker* heroUnlockEventInvoker = nullptr;
};

class BuyHeroCoins : public BuyHeroBase {
 public:
  void BuyHero(HeroType hero) override;
};

class BuyHeroSouls : public BuyHeroBase {
 public:
  void BuyHero(HeroType hero) override;
};

/// The store's price view of a video card: the count watched, "/", the price and the bar.
class IButtonViewSetuper {
 public:
  virtual ~IButtonViewSetuper() = default;
  virtual void SetupButtonView(const HeroCard& card) = 0;
};

class BuyHeroAds : public BuyHeroBase {
 public:
  void ConstructView(IButtonViewSetuper* viewSetuper) { this->viewSetuper = viewSetuper; }
  void BuyHero(HeroType hero) override;
  /// One video watched to its end toward the hero.
  void SaveOneAds(HeroType hero);

 private:
  IButtonViewSetuper* viewSetuper = nullptr;
};

}  // namespace Brawler

#pragma once

#include <functional>

#include "progression/CurrencyCounter.h"

namespace Brawler {

/// The souls counter of a screen: changes of the profile's `souls` go through it, refused when they
/// would make the balance negative, saved at once and shown counting. A gain that would pass the
/// largest balance stops there.
class SoulsHandler : public CurrencyCounter {
 public:
  /// Adds or spends souls with the counting animation; a refused spend opens the mini bank.
  void AddSoulsAnimation(int soulsAdd, bool setAnalytic);
  /// The same change shown at once; a refused spend only says so.
  void AddSouls(int soulsToAdd, bool setAnalytic);
  /// Pays `priceAmount` souls and then runs `callback`; nothing when the balance is short.
  void BuyForSouls(int priceAmount, const std::function<void()>& callback);
  void SetSoulsText() { SetText(); }

  static void SetSoulsStatistic(int amount, bool setAnalytic);

  template <class V>
  void Fields(V& v) {
    v("addSoulsTime", animationTime);
    v("soulsText", counterText);
    v("plateAddSoulsEffect", plateEffect);
  }

 protected:
  bool Balance(int& value) const override;
  void StoreBalance(int value) override;
  float TunedAnimationTime() const override;
};

}  // namespace Brawler

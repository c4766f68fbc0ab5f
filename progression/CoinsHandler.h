#pragma once

#include "progression/CurrencyCounter.h"

namespace Brawler {

/// The coin counter of a screen: nearly every change of the coin balance (the profile's `points`)
/// goes through it. A spend larger than the balance is refused with a sound, the mini bank and a
/// debug line; an accepted change is saved at once, counted in the statistics and shown counting.
/// A gain that would pass the largest balance stops there.
class CoinsHandler : public CurrencyCounter {
 public:
  /// Adds (positive) or spends (negative) coins with the counting animation.
  void AddCoinsAnimation(int coinsAdd, bool setAnalytic, bool checkAch);
  /// The same change, shown at once.
  void AddCoins(int coinsToAdd, bool playEffect, bool setAnalytic, bool checkAch);
  void SetCoinsText() { SetText(); }

  /// Pays a change into the profile at once (saved, counted in the statistics) without showing it;
  /// `from` and `to` are the balance before and after. False when there is no profile or a spend is
  /// larger than the balance (refused as AddCoins refuses it).
  static bool PayNow(int coinsAdd, bool setAnalytic, bool checkAch, int& from, int& to);
  /// Shows a change PayNow has paid, counting from `from` to `to` with its sound.
  void ShowPaid(int from, int to);

  /// The statistics of a coin change: analytics (with `setAnalytic`), the achievements and daily
  /// quests for a gain, the daily quests' spending for a spend.
  static void SetCoinsStatistic(int amount, bool setAnalytic, bool checkAch);

  template <class V>
  void Fields(V& v) {
    v("addCoinsTime", animationTime);
    v("coinsText", counterText);
    v("plateAddCoinsEffect", plateEffect);
  }

 protected:
  bool Balance(int& value) const override;
  void StoreBalance(int value) override;
  float TunedAnimationTime() const override;

 private:
  static void Refuse();
};

}  // namespace Brawler

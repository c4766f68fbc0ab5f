/*
 * Changes the coin balance in the profile and shows the change on the counter. The accepted path
 * is the same throughout: read the balance, form the new sum, refuse a negative one, count the
 * statistics, save, then show. PayNow and ShowPaid split that path in two, so a change can be paid
 * without a counter and shown later from the two balances PayNow returned.
 */
#include "progression/CoinsHandler.h"

#include "foundation/AudioManager.h"
#include "foundation/GameLog.h"
#include "foundation/LevelSettings.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SavePoints.h"
#include "progression/AchievementStats.h"
#include "progression/ProgressionLinks.h"

namespace Brawler {

bool CoinsHandler::Balance(int& value) const {
  const auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return false;
  value = profile->points;
  return true;
}

// Needs a profile: AddCoins and AddCoinsAnimation get here only after Balance has returned true.
void CoinsHandler::StoreBalance(int value) {
  auto* profile = PlayerGlobalSettings::Instance();
  profile->points = value;
  const SavePoints::AtOnce paid;  // a balance paid is never held for a safe point
  profile->SaveToDefaultPath();
}

float CoinsHandler::TunedAnimationTime() const {
  const LevelSettings* tuning = LevelSettings::Active();
  return tuning ? tuning->coinAnimationTime : animationTime;
}

void CoinsHandler::Refuse() {
  if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
  if (AudioManager::instance) AudioManager::instance->NoCoins();
  GameLog::Log("not enough coins");
}

// The analytics receive the signed amount. Zero takes the spending branch and adds 0 there.
void CoinsHandler::SetCoinsStatistic(int amount, bool setAnalytic, bool checkAch) {
  if (setAnalytic && ProgressionLinks::analytics) ProgressionLinks::analytics->IncrementCoins(amount);
  if (amount > 0) {
    if (AchievementStats::instance) AchievementStats::instance->IncrementLocalStat(StatName::coinsGot, amount, true);
    ProgressionLinks::AddDailyStatistic(ProgressionDailyStat::coinsGot, amount);
    if (checkAch && AchievementStats::instance) AchievementStats::instance->ShowNewAchievements();
  } else {
    ProgressionLinks::AddDailyStatistic(ProgressionDailyStat::spendCoins, Magnitude(amount));
  }
}

void CoinsHandler::AddCoinsAnimation(int coinsAdd, bool setAnalytic, bool checkAch) {
  StopAllCoroutines();
  int old = 0;
  if (!Balance(old)) return;
  const int now = SaturatedSum(old, coinsAdd);
  // A balance of 100 and a change of -150 give -50 and are refused before anything is counted or
  // saved; -100 gives 0 and is accepted.
  if (now < 0) {
    Refuse();
    return;
  }
  SetCoinsStatistic(coinsAdd, setAnalytic, checkAch);
  StoreBalance(now);
  AudioFiles* files = Files();
  Clip sound;
  if (files && coinsAdd > 0) sound = files->addCoins;
  if (files && coinsAdd < 0) sound = files->removeCoins;
  Animate(old, now, sound, coinsAdd > 0);
}

bool CoinsHandler::PayNow(int coinsAdd, bool setAnalytic, bool checkAch, int& from, int& to) {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return false;
  from = profile->points;
  // On a refused spend both outputs have been written and `to` is negative, so the caller must go
  // by the return value.
  to = SaturatedSum(from, coinsAdd);
  if (to < 0) {
    Refuse();
    return false;
  }
  SetCoinsStatistic(coinsAdd, setAnalytic, checkAch);
  profile->points = to;
  const SavePoints::AtOnce paid;
  profile->SaveToDefaultPath();
  return true;
}

// Leaves the profile alone; equal balances play no sound and no plate effect.
void CoinsHandler::ShowPaid(int from, int to) {
  StopAllCoroutines();
  AudioFiles* files = Files();
  Clip sound;
  if (files && to > from) sound = files->addCoins;
  if (files && to < from) sound = files->removeCoins;
  Animate(from, to, sound, to > from);
}

void CoinsHandler::AddCoins(int coinsToAdd, bool playEffect, bool setAnalytic, bool checkAch) {
  int old = 0;
  if (!Balance(old)) return;
  const int now = SaturatedSum(old, coinsToAdd);
  if (now < 0) {
    Refuse();
    return;
  }
  SetCoinsStatistic(coinsToAdd, setAnalytic, checkAch);
  StoreBalance(now);
  SetCoinsText();
  if (playEffect) PlayPlate();
  if (AudioFiles* files = Files()) {
    if (coinsToAdd > 0) PlayNow(files->addCoins);
    if (coinsToAdd < 0) PlayNow(files->removeCoins);
  }
}

}  // namespace Brawler

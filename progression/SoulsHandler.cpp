/*
 * Changes the profile's souls and shows the result on a counter. Each change reads the balance,
 * works out the new one, refuses it if souls are short, and otherwise saves through StoreBalance
 * before the display follows. AddSoulsAnimation counts towards the new value, while AddSouls and
 * BuyForSouls refresh the text directly.
 */
#include "progression/SoulsHandler.h"

#include "foundation/AudioManager.h"
#include "foundation/GameLog.h"
#include "foundation/LevelSettings.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SavePoints.h"
#include "progression/ProgressionLinks.h"

namespace Brawler {

bool SoulsHandler::Balance(int& value) const {
  const auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return false;
  value = profile->souls;
  return true;
}

void SoulsHandler::StoreBalance(int value) {
  // The profile is not tested here: callers must first have had true from Balance, which returns
  // false without one.
  auto* profile = PlayerGlobalSettings::Instance();
  profile->souls = value;
  // This guard has to stay in scope until the save below has run.
  const SavePoints::AtOnce paid;  // a balance paid is never held for a safe point
  profile->SaveToDefaultPath();
}

float SoulsHandler::TunedAnimationTime() const {
  const LevelSettings* tuning = LevelSettings::Active();
  return tuning ? tuning->soulAnimationTime : animationTime;
}

void SoulsHandler::SetSoulsStatistic(int amount, bool setAnalytic) {
  if (setAnalytic && ProgressionLinks::analytics) ProgressionLinks::analytics->IncrementSouls(amount);
}

void SoulsHandler::AddSoulsAnimation(int soulsAdd, bool setAnalytic) {
  // A count still running from an earlier change is stopped first, even if this change is then
  // refused.
  StopAllCoroutines();
  int old = 0;
  if (!Balance(old)) return;
  const int now = SaturatedSum(old, soulsAdd);
  // Spending the whole balance is allowed: 30 souls less 30 leaves 0, while less 31 is refused
  // before anything is stored or reported.
  if (now < 0) {
    if (ProgressionLinks::miniBank) ProgressionLinks::miniBank->OpenBanner();
    GameLog::Log("not enough souls");
    if (AudioManager::instance) AudioManager::instance->NoSouls();
    return;
  }
  SetSoulsStatistic(soulsAdd, setAnalytic);
  StoreBalance(now);
  AudioFiles* files = Files();
  Clip sound;
  if (files && soulsAdd > 0) sound = files->addSouls;
  if (files && soulsAdd < 0) sound = files->removeSouls;
  Animate(old, now, sound, soulsAdd > 0);
}

void SoulsHandler::AddSouls(int soulsToAdd, bool setAnalytic) {
  int old = 0;
  if (!Balance(old)) return;
  const int now = SaturatedSum(old, soulsToAdd);
  AudioFiles* files = Files();
  if (now < 0) {
    GameLog::Log("not enough souls");
    if (files) PlayNow(files->notEnoughSouls);
    return;
  }
  SetSoulsStatistic(soulsToAdd, setAnalytic);
  if (files && soulsToAdd > 0) PlayNow(files->addSouls);
  if (files && soulsToAdd < 0) PlayNow(files->removeSouls);
  StoreBalance(now);
  SetSoulsText();
  if (soulsToAdd > 0) PlayPlate();
}

void SoulsHandler::BuyForSouls(int priceAmount, const std::function<void()>& callback) {
  int balance = 0;
  if (!Balance(balance)) return;
  if (balance < priceAmount) {
    GameLog::LogWarning("Sorry! You don't have enough Souls to buy this item!!!");
    return;
  }
  // The price is widened before its sign is turned, since the lowest int has no positive
  // counterpart in int. The payment is saved before the callback runs.
  StoreBalance(SaturatedSum(balance, -static_cast<int64_t>(priceAmount)));
  if (callback) callback();
  SetSoulsText();
}

}  // namespace Brawler

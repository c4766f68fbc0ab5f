/*
 * Refills energy over time and applies the gains and losses that come from elsewhere. The profile
 * holds the energy and the start of the current refill period; the countdown, the single refill
 * and the catch-up all work from that pair. Update drives the countdown, which asks for a refill
 * when the period has run out, while Start can catch up on the time spent away. Refills asked for
 * by either need a login and use network time unless a clock is set. At MaxRefill the refill
 * stops, though energy may be raised above it by other gains.
 */
#include "progression/EnergyHandler.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "foundation/AudioManager.h"
#include "foundation/LevelSettings.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/TimeManager.h"
#include "progression/ProgressionLinks.h"

namespace Brawler {

namespace {

using engine::DateTime;
using engine::TimeSpan;

// A date-time moved on by some minutes, held at the largest date-time instead of failing.
DateTime AddMinutesHeld(DateTime time, double minutes) {
  // Compared in ticks as doubles before the date is touched, so a period too long for the calendar
  // ends at the largest date-time instead of reaching AddMinutes.
  const double ticks = minutes * static_cast<double>(TimeSpan::TicksPerMinute);
  if (ticks >= static_cast<double>(DateTime::MaxTicks - time.Ticks())) return DateTime::MaxValue;
  if (ticks <= -static_cast<double>(time.Ticks())) return DateTime::MinValue;
  return time.AddMinutes(minutes);
}

// Added in 64 bits, so a large amount ends at the int limit instead of wrapping to a negative
// energy.
int HeldSum(int energy, int amount) {
  const int64_t sum = static_cast<int64_t>(energy) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

// A clock that is set replaces the device time here and the network time in the refill methods,
// which keeps them on one time source.
DateTime EnergyHandler::Now() const { return clock ? clock() : DateTime::Now(); }

bool EnergyHandler::Online() { return Server::Time::TimeManager().IsLoginIn(); }

void EnergyHandler::Start() {
  energyMenu = ProgressionLinks::energyPanel;
  // The period has to be in place before the catch-up below, which measures the time away against
  // it.
  if (const LevelSettings* tuning = LevelSettings::Active()) minutesToAddEnergy = tuning->energyCheckTime;
  if (checkOnStart) UpdateEnergyTillNow(false);
  UpdateCurrentEnergy();
}

void EnergyHandler::Update() {
  if (onUpdate) SetTimeToEnergy();
}

void EnergyHandler::SetMarker(bool shown) {
  if (noInternet) noInternet->SetActive(shown);
}

bool EnergyHandler::EnsureClockRunning(DateTime now) {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile || profile->Energy() >= MaxRefill) return false;
  const DateTime started = profile->TimeEnergy();
  // MaxValue marks a stopped clock. It and a start later than now are both restarted at now, while
  // a start in the past keeps the progress already made.
  if (started != DateTime::MaxValue && started <= now) return false;
  profile->SetTimeEnergy(now);
  profile->SaveToDefaultPath();
  return true;
}

void EnergyHandler::UpdateEnergy(DateTime now, bool playSound) {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  updating = true;
  EnsureClockRunning(now);
  const double elapsedMinutes = (now - profile->TimeEnergy()).TotalMinutes();
  // The allowance of 0.3 minutes grants the point up to 18 seconds early: with a period of 10
  // minutes, 9.7 elapsed minutes are enough.
  if (profile->Energy() <= MaxRefill - 1 && elapsedMinutes >= static_cast<double>(minutesToAddEnergy - 0.3f)) {
    profile->SetEnergy(profile->Energy() + 1);
    UpdateCurrentEnergy();
    if (profile->Energy() > MaxRefill) profile->SetEnergy(MaxRefill);
    if (playSound) PlayAddEnergy();
    // The start moves on by one period, not to now, so that any time left over counts toward the
    // next point.
    profile->SetTimeEnergy(AddMinutesHeld(profile->TimeEnergy(), minutesToAddEnergy));
    profile->SaveToDefaultPath();
    updating = false;
    return;
  }
  if (profile->Energy() >= MaxRefill) {
    profile->SetTimeEnergy(DateTime::MaxValue);
    if (energyMenu) energyMenu->SetAllButtons();
  }
  profile->SaveToDefaultPath();
  updating = false;
}

void EnergyHandler::UpdateEnergyTillTime(DateTime dt) {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  updating = true;
  EnsureClockRunning(dt);
  // A period of no length would never end the loop; it refills once per catch-up instead.
  while (profile->Energy() < MaxRefill && profile->TimeEnergy() != DateTime::MaxValue &&
         (dt - profile->TimeEnergy()).TotalMinutes() >= minutesToAddEnergy) {
    // UpdateEnergy adds one point and moves the start by one period. With a period of 10 minutes
    // and 25 elapsed, two passes add 2 points and leave 5 minutes on the clock, provided there is
    // room below MaxRefill.
    const DateTime before = profile->TimeEnergy();
    UpdateEnergy(dt, false);
    if (profile->TimeEnergy() == before) break;
  }
  if (profile->Energy() >= MaxRefill) {
    profile->SetTimeEnergy(DateTime::MaxValue);
    profile->SaveToDefaultPath();
  }
  updating = false;
}

void EnergyHandler::UpdateEnergyTillNow(bool updateDaily) {
  if (!Online()) {
    SetMarker(true);
    return;
  }
  CatchUpOnline(clock ? clock() : TimeManager().NtpTime(), updateDaily);
}

// Takes the given time without asking Online, so the caller answers for its source.
void EnergyHandler::SetTime(DateTime time, bool daily) { CatchUpOnline(time.ToLocalTime(), daily); }

void EnergyHandler::CatchUpOnline(DateTime now, bool updateDaily) {
  UpdateEnergyTillTime(now);
  SetMarker(false);
  CheckPremium(now);
  if (updateDaily && ProgressionLinks::dailyQuests) ProgressionLinks::dailyQuests->SetThisLoadTime(now);
}

void EnergyHandler::CheckPremium(DateTime time) {
  auto* profile = PlayerGlobalSettings::Instance();
  // Premium ends at the very moment PremiumTime is reached, not after it.
  if (!profile || time < profile->PremiumTime()) return;
  profile->SetPremium(false);
  profile->SaveToDefaultPath();
}

void EnergyHandler::UpdateCurrentEnergy() {
  const auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  for (auto& text : currentEnergy)
    if (text) text->setText(std::to_string(profile->Energy()));
}

void EnergyHandler::SetTimeToEnergy() {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  if (profile->Energy() >= MaxRefill || updating) {
    // The text is compared first because this can run every frame, and an unchanged text need not
    // be set again.
    if (timeToEnergy && timeToEnergy->text() != "00:00") timeToEnergy->setText("00:00");
    return;
  }
  const DateTime now = Now();
  if (EnsureClockRunning(now)) updatingEnergy = false;
  const double remainingSeconds =
      static_cast<double>(minutesToAddEnergy) * 60.0 - (now - profile->TimeEnergy()).TotalSeconds();
  if (remainingSeconds <= 0) {
    // The flag keeps an expired countdown from asking for a refill on every frame; it is cleared
    // once time remains again or the clock restarts.
    if (!updatingEnergy) {
      UpdateEnergyOnline();
      updatingEnergy = true;
    }
  } else {
    updatingEnergy = false;
  }
  if (!timeToEnergy) return;
  if (remainingSeconds > 0) {
    const TimeSpan remaining = TimeSpan::FromSeconds(remainingSeconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", remaining.Minutes(), remaining.Seconds());
    timeToEnergy->setText(text);
  } else {
    timeToEnergy->setText("00:00");
  }
}

void EnergyHandler::UpdateEnergyOnline() {
  if (Online()) {
    UpdateEnergy(clock ? clock() : TimeManager().NtpTime(), true);
    SetMarker(false);
  } else {
    SetMarker(true);
  }
}

void EnergyHandler::AddEnergyFixed(int amount) {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile || profile->Energy() > MaxBought - 1) return;
  profile->SetEnergy(HeldSum(profile->Energy(), amount));
  // If MaxBought is 8, energy 7 plus 3 is cut back to 8, and a call at 8 has already returned
  // without effect or sound.
  if (profile->Energy() > MaxBought) profile->SetEnergy(MaxBought);
  PlayEffect();
  profile->SaveToDefaultPath();
  PlayAddEnergy();
  UpdateCurrentEnergy();
}

// Unlike AddEnergyFixed, this applies no MaxBought limit, so such a gain can take energy above it.
void EnergyHandler::AddEnergyRouletteAndDaily(int amount) {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  profile->SetEnergy(HeldSum(profile->Energy(), amount));
  profile->SaveToDefaultPath();
  PlayEffect();
  StartCoroutine(PlaySound());
  UpdateCurrentEnergy();
}

void EnergyHandler::SetFleeEnergy() {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile || profile->Premium()) return;
  profile->SetEnergy(profile->Energy() - 1);
  // The clock starts when energy drops from MaxRefill to one below. Further down it is already
  // running, and a restart would throw away progress; above MaxRefill no refill is due.
  if (profile->Energy() == MaxRefill - 1) profile->SetTimeEnergy(Now());
  profile->SaveToDefaultPath();
}

// Changes the start time without saving it, so the caller has to save afterwards, as
// TakeLostMatchEnergy does.
void EnergyHandler::SetTimeEnergy() {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  if (Online()) {
    profile->SetTimeEnergy(clock ? clock() : TimeManager().NtpTime());
    SetMarker(false);
  } else {
    profile->SetTimeEnergy(Now());
    SetMarker(true);
  }
}

void EnergyHandler::TakeLostMatchEnergy() {
  auto* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  profile->SetEnergy(profile->Energy() - 1);
  UpdateCurrentEnergy();
  if (profile->Energy() == MaxRefill - 1) SetTimeEnergy();
  profile->SaveToDefaultPath();
}

void EnergyHandler::PlayEffect() {
  if (!energyAddEffect) return;
  // Stopped first so that a second gain in quick succession plays the effect again from a new
  // start.
  if (energyAddEffect->isPlaying()) energyAddEffect->Stop();
  energyAddEffect->Play();
}

void EnergyHandler::PlayAddEnergy() {
  if (AudioManager::instance && AudioManager::instance->audioFiles)
    AudioManager::instance->PlayOneShotUiMixer(AudioManager::instance->audioFiles->addEnergy);
}

engine::Routine EnergyHandler::PlaySound() {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  PlayAddEnergy();
}

}  // namespace Brawler

/*
 * Turns a balance change into a text that counts up or down, with a sound and a plate effect
 * running beside it as separate routines. Derived counters supply the balance and the counting
 * time, and the profile's balance has the last word on the text.
 */
#include "progression/CurrencyCounter.h"

#include <cmath>
#include <limits>

#include "foundation/AudioManager.h"
#include "platform/core/Time.h"

namespace Brawler {

// Added in 64 bits, so the sum cannot wrap before it is compared: 2147483647 plus 5 stays
// 2147483647.
int CurrencyCounter::SaturatedSum(int balance, int64_t amount) {
  const int64_t sum = static_cast<int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

int CurrencyCounter::Magnitude(int amount) {
  if (amount == std::numeric_limits<int>::min()) return std::numeric_limits<int>::max();
  return amount < 0 ? -amount : amount;
}

void CurrencyCounter::Start() {
  animationTime = TunedAnimationTime();
  SetText();
}

void CurrencyCounter::OnDisable() { StopAllCoroutines(); }

void CurrencyCounter::SetText() {
  int balance = 0;
  if (!counterText || !Balance(balance)) return;
  counterText->setText(std::to_string(balance));
}

AudioFiles* CurrencyCounter::Files() {
  AudioManager* audio = AudioManager::instance;
  return audio && audio->audioFiles ? audio->audioFiles.get() : nullptr;
}

void CurrencyCounter::PlayNow(const Clip& clip) {
  if (AudioManager::instance && clip) AudioManager::instance->PlayOneShotUiMixer(clip);
}

void CurrencyCounter::PlayPlate() {
  if (plateEffect) plateEffect->Play();
}

// Does not stop running routines itself. The coin counter calls StopAllCoroutines first; otherwise
// two counts would write to the same text.
void CurrencyCounter::Animate(int from, int to, const Clip& sound, bool gain) {
  if (sound) StartCoroutine(PlayAudioDelay(sound));
  StartCoroutine(Count(from, to));
  if (gain) StartCoroutine(PlatePlayDelay());
}

engine::Routine CurrencyCounter::Count(int from, int to) {
  // Taken as a double because the difference of two ints may not fit in an int.
  const double span = static_cast<double>(to) - from;
  double p = 0;
  while (true) {
    // Real time: the count finishes even while the game is paused.
    p = animationTime > 0 ? p + engine::Time::unscaledDeltaTime() / animationTime : 1;
    if (counterText) counterText->setText(std::to_string(std::llround(from + p * span)));
    co_await engine::NextFrame();
    if (p >= 1) {
      // The last step can overshoot: from 100 to 200 with p at 1.02 the text reads 202 for a
      // frame, and this writes the real balance.
      SetText();
      co_return;
    }
  }
}

engine::Routine CurrencyCounter::PlayAudioDelay(Clip clip) {
  co_await engine::NextFrame();
  co_await engine::NextFrame();
  PlayNow(clip);
}

engine::Routine CurrencyCounter::PlatePlayDelay() {
  co_await engine::Seconds(0.25f * animationTime);
  PlayPlate();
}

}  // namespace Brawler

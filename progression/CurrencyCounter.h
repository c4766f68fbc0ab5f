#pragma once

#include <cstdint>
#include <string>

#include "foundation/AudioFiles.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace Brawler {

/// What the coin and souls counters share: a balance of the profile, its counter text counting from
/// the old to the new balance, the plate effect of a gain and the gain and spend sounds.
class CurrencyCounter : public engine::Component {
 public:
  /// Writes the balance into the counter text; nothing without a profile or a text.
  void SetText();

  /// The sum of a balance and an amount, held at the ends of the int range instead of wrapping.
  static int SaturatedSum(int balance, int64_t amount);
  /// The size of an amount as a non-negative int (the least int counts as the largest).
  static int Magnitude(int amount);

  void Start() override;
  void OnDisable() override;

  // Saved under each counter's own names (addCoinsTime, coinsText, plateAddCoinsEffect...).
  float animationTime = 1;                // seconds of the counting; the tuning asset's when the counter starts
  engine::Ref<engine::Text> counterText;  // may be absent
  engine::Ref<engine::ParticleSystem> plateEffect;  // played on a gain; may be absent

 protected:
  /// The balance in the profile; false when there is no profile.
  virtual bool Balance(int& value) const = 0;
  virtual void StoreBalance(int value) = 0;
  /// The tuning asset's counting time.
  virtual float TunedAnimationTime() const = 0;

  /// Stops the earlier change's routines, then starts the counting from `from` to `to`, the sound
  /// two frames later and, for a gain, the plate effect.
  void Animate(int from, int to, const Clip& sound, bool gain);
  void PlayNow(const Clip& clip);
  void PlayPlate();
  static AudioFiles* Files();

 private:
  engine::Routine Count(int from, int to);
  engine::Routine PlayAudioDelay(Clip clip);
  engine::Routine PlatePlayDelay();
};

}  // namespace Brawler

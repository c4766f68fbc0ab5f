#pragma once
// The timed boost a fighter carries (its jet): one at a time. A new boost ends the running one at
// once (its picture destroyed, its end action run) and counts anew; a boost that ended by itself is
// forgotten, so its end action never runs a second time.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace Brawler::Boosts {

class BoostCounter : public engine::Component {
 public:
  engine::Coroutine current;
  bool hasCurrent = false;
  bool isBoostExist = false;
  std::function<void()> boostEndCallbackHashed;
  engine::Ref<engine::GameObject> objectToDeleteHashed;
  /// Physics time counted by the running boost, and its length (for the report).
  float elapsed = 0, length = 0;

  /// Runs `action` every physics step for `timeInSeconds`, then `boostEndCallback`, and destroys
  /// `objectToDelete`.
  void CountBoost(std::function<void()> action, float timeInSeconds, std::function<void()> boostEndCallback,
                  engine::GameObject* objectToDelete);
  void BoostAborted();
  bool IsBoosted() const { return isBoostExist; }
  float TimeLeft() const { return isBoostExist && length > elapsed ? length - elapsed : 0; }
  void OnDestroy() override;

 private:
  engine::Routine Count(std::function<void()> action, float timeInSeconds);
};

}  // namespace Brawler::Boosts

/*
 * Runs one timed boost at a time on physics steps. CountBoost ends the running boost through
 * BoostAborted, stores the new end action and picture, and starts Count, which finishes through
 * BoostAborted too, so both endings share one path.
 */
#include "weapons/BoostCounter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace Brawler::Boosts {

void BoostCounter::CountBoost(std::function<void()> action, float timeInSeconds, std::function<void()> boostEndCallback,
                              engine::GameObject* objectToDelete) {
  BoostAborted();
  boostEndCallbackHashed = std::move(boostEndCallback);
  objectToDeleteHashed = objectToDelete;
  isBoostExist = true;
  elapsed = 0;
  length = timeInSeconds;
  hasCurrent = true;
  current = StartCoroutine(Count(std::move(action), timeInSeconds));
}

engine::Routine BoostCounter::Count(std::function<void()> action, float timeInSeconds) {
  // The end itself is included: with steps of 0.25 and a length of 0.5 the action runs at 0, 0.25
  // and 0.5.
  while (elapsed <= timeInSeconds) {
    if (action) action();
    co_await engine::NextFixedStep();
    elapsed += engine::Time::fixedDeltaTime();
  }
  co_await engine::NextFixedStep();
  BoostAborted();
}

void BoostCounter::BoostAborted() {
  if (!hasCurrent) return;
  hasCurrent = false;
  StopCoroutine(current);
  if (engine::GameObject* picture = objectToDeleteHashed.get()) engine::Object::Destroy(picture);
  objectToDeleteHashed = nullptr;
  // Moved out before the call, so the end action runs when the boost already counts as over.
  std::function<void()> end = std::move(boostEndCallbackHashed);
  boostEndCallbackHashed = nullptr;
  isBoostExist = false;
  if (end) end();
}

void BoostCounter::OnDestroy() {
  // The fighter goes with its counter: nothing is left to end.
  hasCurrent = false;
  boostEndCallbackHashed = nullptr;
}

}  // namespace Brawler::Boosts

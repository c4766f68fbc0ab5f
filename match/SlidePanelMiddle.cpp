/*
 * Runs the game-over slide as one coroutine, started whenever the component is enabled, which ends
 * by switching the object off. Construct supplies the referee and the gameplay flags; a null one
 * is skipped.
 */
#include "match/SlidePanelMiddle.h"

#include "match/GameplayBools.h"
#include "match/ResultsHandler.h"
#include "platform/core/GameObject.h"

namespace Brawler::Matches {

void SlidePanelMiddle::Construct(ResultsHandler* resultsHandler, GameplayBools* bools) {
  results = resultsHandler;
  gpBools = bools;
}

void SlidePanelMiddle::OnEnable() { StartCoroutine(Play()); }

engine::Routine SlidePanelMiddle::Play() {
  co_await engine::RealSeconds(startAt);
  ResetTimeScale();
  // Each wait counts from the previous one: 0.1 s, then 0.7 s, then 0.6 s reach the end at 1.4 s.
  co_await engine::RealSeconds(middleAt - startAt);
  Middle();
  co_await engine::RealSeconds(endAt - middleAt);
  End();
}

void SlidePanelMiddle::ResetTimeScale() {
  if (results) results->OnSlideStart();
}

void SlidePanelMiddle::Middle() {
  if (gpBools) {
    gpBools->gunSpawnerStart = false;
    gpBools->turretStartFire = false;
    gpBools->turretEnd = true;
  }
  if (results) results->OnSlideMiddle();
}

void SlidePanelMiddle::End() { gameObject()->SetActive(false); }

void SlidePanelNoInject::End() { gameObject()->SetActive(false); }

}  // namespace Brawler::Matches

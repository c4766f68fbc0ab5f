#pragma once
// The game-over slide's events: when the slide starts the time scale is reset, in its middle the
// match's spawners and turrets stop and the referee moves on, and at its end the panel goes. The
// slide plays its own short timeline (in real seconds) when it is switched on.
#include "match/GameplayBools.h"
#include "match/ResultsHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace Brawler::Matches {

class GameplayBools;
class ResultsHandler;

class SlidePanelMiddle : public engine::Component {
 public:
  float startAt = 0.1f;
  float middleAt = 0.8f;
  float endAt = 1.4f;

  template <class V>
  void Fields(V& v) {
    v("startAt", startAt);
    v("middleAt", middleAt);
    v("endAt", endAt);
  }

  void Construct(ResultsHandler* results, GameplayBools* gpBools);
  void OnEnable() override;

  void ResetTimeScale();
  void Middle();
  void End();
  void EndMessage() {}

 private:
  engine::Routine Play();
  ResultsHandler* results = nullptr;
  GameplayBools* gpBools = nullptr;
};

/// A slide panel without the referee: its end switches it off.
class SlidePanelNoInject : public engine::Component {
 public:
  void End();
};

}  // namespace Brawler::Matches

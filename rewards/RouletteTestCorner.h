#pragma once
// A stand-in for the menu's gift corner in the roulette's test scene: it opens the roulette (a table
// run, and two frames later the spin) on start and from its spin button, and closes it when the
// roulette asks.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/di/MonoInstaller.h"
#include "platform/ui/Button.h"
#include "rewards/Roulette.h"

namespace Brawler::Roulette {

class RouletteTestCorner : public engine::Component, public IGiftsUITransitions {
 public:
  engine::Ref<Roulette> roulette;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Button> spinButton;
  bool openOnStart = true;

  void Start() override;
  void ActivateSlidePlane(bool on) override;
  /// Opens the roulette and spins.
  void Open();
  int opened() const { return opened_; }

  template <class V>
  void Fields(V& v) {
    v("roulette", roulette);
    v("panel", panel);
    v("spinButton", spinButton);
    v("openOnStart", openOnStart);
  }

 private:
  engine::Routine SpinTwoFramesLater();
  engine::Routine OfferAgain();
  int opened_ = 0;
};

/// The test scene's installer: the settings object the roulette and its avatar are given, when
/// nothing binds one yet.
class RouletteTestInstaller : public engine::MonoInstaller {
 public:
  void InstallBindings(engine::DiContainer& container) override;
  template <class V>
  void Fields(V&) {}

 private:
  std::shared_ptr<Settings> settings_;
};

}  // namespace Brawler::Roulette

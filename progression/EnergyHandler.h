#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace Brawler {

class IEnergyPanel;

/// Energy, the ticket for battles, on the screens that show it. The count, the refill clock and the
/// premium state live in the profile; this component refills one energy per period up to 5 while
/// the game is online, sells and grants energy, takes the cost of leaving a battle and ends premium.
///
/// The refill clock runs (`timeEnergy` is the start of the current period) while energy is below 5
/// and is stopped (the largest date-time) at 5 or more. Whatever changed the count, a clock found
/// stopped below 5, or set in the future by a clock turned back, starts again at now.
class EnergyHandler : public engine::Component {
 public:
  static constexpr int MaxRefill = 5;  // refills stop here
  static constexpr int MaxBought = 8;  // purchases stop here

  engine::Ref<engine::GameObject> noInternet;
  std::vector<engine::Ref<engine::Text>> currentEnergy;
  engine::Ref<engine::Text> timeToEnergy;
  float minutesToAddEnergy = 5;
  bool updating = false;
  engine::Ref<engine::ParticleSystem> energyAddEffect;
  bool checkOnStart = false;
  bool onUpdate = false;
  bool updatingEnergy = false;
  IEnergyPanel* energyMenu = nullptr;

  /// The device's local clock; tests set their own.
  std::function<engine::DateTime()> clock;

  /// Catches up every refill due by now, when online; then ends an expired premium.
  void UpdateEnergyTillNow(bool updateDaily);
  /// The online catch-up to a time given from outside (not wired): converted to local time first.
  void SetTime(engine::DateTime time, bool daily);
  /// Does nothing (not wired).
  void SetTime(engine::DateTime /*time*/) {}
  /// Catches up every refill due by `dt`; a partial period carries over.
  void UpdateEnergyTillTime(engine::DateTime dt);
  void UpdateCurrentEnergy();
  /// Bought energy: nothing above 7, never above 8; the refill clock is not touched.
  void AddEnergyFixed(int amount);
  /// Prize energy, without an upper limit (held at the largest int).
  void AddEnergyRouletteAndDaily(int amount);
  /// The cost of leaving a battle: 1 energy unless premium.
  void SetFleeEnergy();
  /// Restarts the refill clock now; the caller saves.
  void SetTimeEnergy();
  void PlayEffect();
  /// The results screen's rule for a lost match: 1 energy (never below 0), the clock started when the
  /// count drops to 4, saved.
  void TakeLostMatchEnergy();

  void Start() override;
  void Update() override;

  template <class V>
  void Fields(V& v) {
    v("noInternet", noInternet);
    v("currentEnergy", currentEnergy);
    v("timeToEnergy", timeToEnergy);
    v("minutesToAddEnergy", minutesToAddEnergy);
    v("energyAddEffect", energyAddEffect);
    v("checkOnStart", checkOnStart);
    v("onUpdate", onUpdate);
  }

  /// One refill step at `now`: a period (less 0.3 minute) since the clock started gives 1 energy and
  /// moves the clock on by a period; at 5 or more the clock stops.
  void UpdateEnergy(engine::DateTime now, bool playSound);
  /// The countdown to the next refill, run every frame while `onUpdate` is set.
  void SetTimeToEnergy();
  /// Ends premium when `time` is at or after its end.
  void CheckPremium(engine::DateTime time);

 private:
  engine::DateTime Now() const;
  static bool Online();
  void CatchUpOnline(engine::DateTime now, bool updateDaily);
  void UpdateEnergyOnline();
  /// Starts a stopped or future refill clock at `now` while energy is below 5; true when it did.
  bool EnsureClockRunning(engine::DateTime now);
  void SetMarker(bool shown);
  void PlayAddEnergy();
  engine::Routine PlaySound();
};

}  // namespace Brawler

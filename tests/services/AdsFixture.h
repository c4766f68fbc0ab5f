/*
 * Gives ad tests one service of either kind behind a shared base pointer, so the same test body
 * can run against both. Start must come first: it sets the kind the slot helpers read and creates
 * the service that WaitReady polls. The helpers turn a game placement into the simulated network's
 * slot, so a test can tune a slot or count its loads.
 */
#pragma once
// One ad service, mediation or fallback, started on the services fixture.
#include <memory>
#include <ostream>
#include <string>

#include "ServicesFixture.h"
#include "services/FallbackAdService.h"
#include "services/MediationAdService.h"
#include "services/PlacementText.h"

namespace Brawler::test {

enum class Kind { Mediation, Fallback };

inline const char* KindName(Kind kind) { return kind == Kind::Mediation ? "Mediation" : "Fallback"; }
inline void PrintTo(Kind kind, std::ostream* os) { *os << KindName(kind); }

class AdsTest : public ServicesTest {
 protected:
  static constexpr const char* RewardedUnit = "rewarded-unit";
  static constexpr const char* InterstitialUnit = "inter-unit";

  void Start(Kind kind, int adSource = -1) {
    this->kind = kind;
    // A negative adSource picks the value that matches the kind, 1 or 2; zero and above is taken
    // as given, so a test can make the two disagree.
    RemoteConfig::AD_Source = adSource >= 0 ? adSource : (kind == Kind::Mediation ? 1 : 2);
    if (kind == Kind::Mediation) {
      MediationSettings settings;
      settings.sdkKey = "test-key";
      settings.rewardedAdUnitId = RewardedUnit;
      settings.interstitialAdUnitId = InterstitialUnit;
      service = std::make_shared<MediationAdService>(settings);
    } else {
      service = std::make_shared<FallbackAdService>();
    }
    service->Init();
  }
  bool WaitReady(const std::string& placement, float seconds = 10) {
    return FramesUntil([&] { return service->IsPlacementReady(placement); }, seconds);
  }
  /// The simulated network's slot that serves a placement.
  std::string SlotOf(const std::string& placement) const {
    // Under Mediation the placements of one type share a single unit, and so its settings and load
    // count.
    if (kind == Kind::Fallback) return placement;
    return IsRewardedPlacement(placement) ? RewardedUnit : InterstitialUnit;
  }
  engine::AdSlotSettings& Slot(const std::string& placement) {
    auto& slots = services->adNetwork().settings().slots;
    auto it = slots.find(SlotOf(placement));
    // A slot without its own settings starts from the defaults, so a change through the returned
    // reference stays with that slot.
    if (it == slots.end()) it = slots.emplace(SlotOf(placement), services->adNetwork().settings().defaults).first;
    return it->second;
  }
  int Loads(const std::string& placement) const { return services->adNetwork().loadRequests(SlotOf(placement)); }

  Kind kind = Kind::Fallback;
  std::shared_ptr<AdServiceBase> service;
};

}  // namespace Brawler::test

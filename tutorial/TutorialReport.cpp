/*
 * Gathers tutorial progress in one process-wide State and turns it into JSON on demand. The
 * setters overwrite the last value, except StepSent, which appends to the list. Section reads the
 * state only when the report calls it, so the output shows the values of that moment.
 */
#include "tutorial/TutorialReport.h"

#include <nlohmann/json.hpp>

#include "foundation/PlayerGlobalSettings.h"
#include "platform/core/RunReport.h"

namespace Brawler::Tutorial {

namespace {

struct State {
  bool registered = false;
  std::string scene;
  std::vector<std::string> steps;
  std::string tip;
  bool guideSeen = false;
  bool overlay = false, shopOverlay = false, rewardsLocked = false, shopLocked = false;
};

State& S() {
  static State state;
  return state;
}

nlohmann::ordered_json Section() {
  const State& s = S();
  nlohmann::ordered_json r;
  r["scene"] = s.scene;
  r["steps"] = s.steps;
  // Without a profile these two keys are absent rather than zero.
  if (const PlayerGlobalSettings* p = PlayerGlobalSettings::Instance()) {
    r["tutorialsFinished"] = p->tutorialsFinished;
    r["customMenu"] = p->customMenu;
  }
  r["openTip"] = s.tip;
  // The guide block appears only after GuideState has been called, so four false flags mean "seen
  // and off", not "unknown".
  if (s.guideSeen) {
    r["guide"] = {{"overlay", s.overlay},
                  {"shopOverlay", s.shopOverlay},
                  {"rewardsLocked", s.rewardsLocked},
                  {"shopLocked", s.shopLocked}};
  }
  return r;
}

}  // namespace

void TutorialReport::Register() {
  if (S().registered) return;
  S().registered = true;
  engine::RunReport::AddSection("tutorial", [] { return Section(); });
}

void TutorialReport::SceneStarted(const std::string& scene) { S().scene = scene; }
void TutorialReport::StepSent(const std::string& step) { S().steps.push_back(step); }
void TutorialReport::TipShown(const std::string& tip) { S().tip = tip; }

void TutorialReport::GuideState(bool overlay, bool shopOverlay, bool rewardsLocked, bool shopLocked) {
  State& s = S();
  s.guideSeen = true;
  s.overlay = overlay;
  s.shopOverlay = shopOverlay;
  s.rewardsLocked = rewardsLocked;
  s.shopLocked = shopLocked;
}

const std::vector<std::string>& TutorialReport::Steps() { return S().steps; }

void TutorialReport::Reset() {
  // Kept across the wipe: Reset doesn't take the section out of the run report, and a cleared flag
  // would let Register add it again.
  const bool registered = S().registered;
  S() = State{};
  S().registered = registered;
}

}  // namespace Brawler::Tutorial

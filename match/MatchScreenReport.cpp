/*
 * Builds two JSON parts, "hud" and "results", by looking up the live scene objects each time a
 * part is built. Nothing is cached between calls, so a part shows the scene as it is at that
 * moment. A part whose main object is absent comes out as JSON null, which separates "not in this
 * scene" from "there but empty".
 */
#include "match/MatchScreenReport.h"

#include "foundation/ScreenReport.h"
#include "match/HealthDamageManager.h"
#include "match/HealthUI.h"
#include "match/ResultsHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/TargetGroup.h"
#include "platform/ui/Canvas.h"

namespace Brawler::Matches {

namespace {

// The health ledger decides whether there is a HUD to report. The camera entry is left out when
// there is no main camera, and its members when there is no target group.
nlohmann::ordered_json Hud() {
  auto* ledger = engine::FindObjectOfType<Managers::HealthDamageManager>();
  if (!ledger) return nullptr;
  nlohmann::ordered_json out;
  // Made as an explicit array so that with no active canvas it prints as [] and not as null.
  nlohmann::ordered_json canvases = nlohmann::ordered_json::array();
  for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
    if (canvas->isActiveAndEnabled()) canvases.push_back(canvas->gameObject()->name());
  out["canvases"] = canvases;
  if (const engine::Camera* cam = engine::Camera::main()) {
    const engine::Vector2 p = cam->transform()->position();
    nlohmann::ordered_json camera = {{"x", p.x}, {"y", p.y}, {"size", cam->orthographicSize()}};
    if (auto* group = engine::FindObjectOfType<engine::TargetGroup>()) {
      nlohmann::ordered_json members = nlohmann::ordered_json::array();
      for (const auto& m : group->members())
        if (m.target)
          members.push_back({{"target", m.target->gameObject()->name()}, {"weight", m.weight}, {"radius", m.radius}});
      camera["members"] = members;
    }
    out["camera"] = camera;
  }
  nlohmann::ordered_json panels = nlohmann::ordered_json::array();
  for (const auto& entry : ledger->entries) {
    // Panels are reached through the ledger, so an entry that has lost its fighter or has no
    // health UI gives no row.
    if (!entry.target || !entry.health.healthUI) continue;
    const auto* panel = entry.health.healthUI->GetComponent<HealthUI>();
    if (!panel) continue;
    nlohmann::ordered_json p = {{"fighter", entry.target->gameObject()->name()},
                                {"slot", entry.health.healthUI->name()},
                                {"fill", panel->fillImage ? panel->fillImage->fillAmount() : 0.0f}};
    if (panel->fillImageMore) p["fillMore"] = panel->fillImageMore->fillAmount();
    if (panel->hp) p["number"] = panel->hp->text();
    if (panel->kdPoints && panel->kdPoints->enabled()) p["kdPoints"] = panel->kdPoints->text();
    // A hidden panel still gets its row, with this flag false.
    p["visible"] = entry.health.healthUI->activeInHierarchy();
    panels.push_back(p);
  }
  out["panels"] = panels;
  return out;
}

nlohmann::ordered_json Results() {
  auto* results = engine::FindObjectOfType<ResultsHandler>();
  // The banner is read without a further check below, so it has to exist here.
  if (!results || !results->chestBanner) return nullptr;
  // A claim button counts only when it exists, is active along with its parents and accepts input;
  // a missing button reads as false.
  const auto claimable = [](const engine::Ref<engine::Button>& b) {
    return b && b->gameObject()->activeInHierarchy() && b->interactable();
  };
  return {{"chestBanner", results->chestBanner->gameObject()->activeInHierarchy()},
          {"coinTotal", results->Total()},
          {"pointsText", results->pointsNum ? results->pointsNum->text() : std::string()},
          {"shockwaveStopped", results->ShockwaveStopped()},
          {"claimInteractable", claimable(results->claimButton)},
          {"claim2Interactable", claimable(results->claim2Button)},
          {"paidCoins", results->PaidCoins()},
          {"afterChest", results->afterChest}};
}

}  // namespace

// Hands over functions and not finished values, so registering needs no loaded level.
void MatchScreenReport::Register() {
  ScreenReport::AddPart("hud", [] { return Hud(); });
  ScreenReport::AddPart("results", [] { return Results(); });
}

}  // namespace Brawler::Matches

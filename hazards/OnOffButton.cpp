/*
 * Tracks the fighter colliders on a plate and derives its on/off state from them. Entries and
 * stays both go through Pressed, which raises the event and cancels a pending switch-off; the exit
 * that empties the list starts SetOff. `isOn` is the state for readers, while `showingOn_` only
 * spares needless sprite changes.
 */
#include "hazards/OnOffButton.h"

#include <algorithm>

#include "hazards/HazardReport.h"
#include "platform/core/GameObject.h"

namespace Brawler {

void OnOffButton::Start() {
  rend = GetComponent<engine::SpriteRenderer>();
  Show(false);
}

void OnOffButton::Show(bool on) {
  showingOn_ = on;
  if (!rend) return;
  const std::string& sprite = on ? onSprite : offSprite;
  if (!sprite.empty()) rend->setSpriteName(sprite);
  rend->setColor(on ? onColor : offColor);
}

void OnOffButton::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !OnFighterBodyLayer(other->gameObject())) return;
  if (std::none_of(onPlate_.begin(), onPlate_.end(), [&](const auto& c) { return c.get() == other; }))
    onPlate_.emplace_back(other);
  ++presses;
  Hazards::HazardReport::Of(*this, "OnOffButton").presses += 1;
  Pressed(other);
}

void OnOffButton::OnTriggerStay2D(engine::Collider2D* other) {
  if (other && OnFighterBodyLayer(other->gameObject())) Pressed(other);
}

void OnOffButton::Pressed(engine::Collider2D* /*other*/) {
  ButtonPressed.Invoke();
  // Cancels a running SetOff: a body that returns 0.05 s after the last exit keeps the plate on
  // without a break.
  StopAllCoroutines();
  isOn = true;
  if (!showingOn_) Show(true);
}

void OnOffButton::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other || !OnFighterBodyLayer(other->gameObject())) return;
  // Destroyed and disabled colliders are dropped too, since an entry left behind would hold the
  // plate on.
  std::erase_if(onPlate_, [&](const auto& c) { return !c || c.get() == other || !c->isActiveAndEnabled(); });
  if (!onPlate_.empty()) return;
  StopAllCoroutines();
  StartCoroutine(SetOff());
}

void OnOffButton::OnDisable() { onPlate_.clear(); }

engine::Routine OnOffButton::SetOff() {
  co_await engine::Seconds(kOffDelay);
  if (showingOn_) Show(false);
  isOn = false;
}

}  // namespace Brawler

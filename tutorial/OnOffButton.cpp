/*
 * Turns the contacts of fighter bodies with a trigger into an on state, a sprite and an event.
 * Entry and stay contacts both go through Pressed, which cancels any pending switch-off, while an
 * exit starts SetOff with its delay. A body still resting on the plate therefore keeps it on when
 * another one leaves.
 */
#include "tutorial/OnOffButton.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"

namespace Brawler {

bool OnFighterBodyLayer(const engine::GameObject* go) {
  const int layers[] = {engine::LayerMask::NameToLayer("body"), engine::LayerMask::NameToLayer("enemyBody"),
                        engine::LayerMask::NameToLayer("body3"), engine::LayerMask::NameToLayer("body4")};
  if (!go) return false;
  // A layer name that resolves to a negative number is passed over, so it can match no object.
  for (int layer : layers)
    if (layer >= 0 && go->layer() == layer) return true;
  return false;
}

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

void OnOffButton::Pressed(engine::Collider2D* other) {
  if (!other || !OnFighterBodyLayer(other->gameObject())) return;
  ButtonPressed.Invoke();
  StopAllCoroutines();
  isOn = true;
  if (!showingOn_) Show(true);
}

void OnOffButton::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other || !OnFighterBodyLayer(other->gameObject())) return;
  StopAllCoroutines();
  StartCoroutine(SetOff());
}

engine::Routine OnOffButton::SetOff() {
  co_await engine::Seconds(kOffDelay);
  if (showingOn_) Show(false);
  isOn = false;
}

}  // namespace Brawler

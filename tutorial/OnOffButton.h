#pragma once
// A pressure plate: a body on it raises `ButtonPressed` (on entry and every physics step it stays)
// and keeps it on; it goes off 0.1 s after the last body left.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler {

class OnOffButton : public engine::Component {
 public:
  static constexpr float kOffDelay = 0.1f;
  std::string onSprite, offSprite;
  engine::Color onColor{0.45f, 0.85f, 0.35f, 1}, offColor{0.75f, 0.3f, 0.25f, 1};
  engine::Ref<engine::SpriteRenderer> rend;
  bool isOn = false;
  engine::Event<> ButtonPressed;

  template <class V>
  void Fields(V& v) {
    v("onSprite", onSprite);
    v("offSprite", offSprite);
    v("onColor", onColor);
    v("offColor", offColor);
  }
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override { Pressed(other); }
  void OnTriggerStay2D(engine::Collider2D* other) override { Pressed(other); }
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  void Pressed(engine::Collider2D* other);
  void Show(bool on);
  engine::Routine SetOff();
  bool showingOn_ = false;
};

/// Whether an object lies on one of the four fighter body layers.
bool OnFighterBodyLayer(const engine::GameObject* go);

}  // namespace Brawler

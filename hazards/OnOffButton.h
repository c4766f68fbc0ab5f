#pragma once
// A pressure plate: a body on it raises `ButtonPressed` (on entry and every physics step it stays)
// and keeps it on; it goes off 0.1 s after the last body left, whatever sprites it shows. Turrets
// and way-point movers read `isOn`; the tutorial listens to `ButtonPressed`.
#include <string>
#include <vector>

#include "hazards/HazardRules.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider2D.h"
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
  /// Presses so far: each entry of a body (stays not counted).
  int presses = 0;

  template <class V>
  void Fields(V& v) {
    v("onSprite", onSprite);
    v("offSprite", offSprite);
    v("onColor", onColor);
    v("offColor", offColor);
  }
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnDisable() override;

 private:
  void Pressed(engine::Collider2D* other);
  void Show(bool on);
  engine::Routine SetOff();
  bool showingOn_ = false;
  /// The body colliders on the plate now: it switches off only once the last has left (a body that
  /// sleeps on the plate sends no stays).
  std::vector<engine::Ref<engine::Collider2D>> onPlate_;
};

}  // namespace Brawler

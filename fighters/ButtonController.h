#pragma once
// An on-screen button read by polling: held while a finger is down on it, "down" for exactly one frame
// per press.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/ui/PointerEventData.h"

namespace Brawler::ButtonCon {

class ButtonController : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler {
 public:
  bool getButton = false;
  bool getButtonDown = false;
  bool frameDelay = false;
  /// Plays "Jump" on each press; taken from the same object when not set.
  engine::Ref<engine::Animator> anim;
  int jumpState = engine::Animator::StringToHash("Jump");

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
  }

  void Awake() override;

  /// Earlier than the fighters, so that a press is seen in the frame after it went down.
  int ExecutionOrder() const override { return -100; }
  void Update() override;
  void OnPointerDown(engine::PointerEventData&) override { DownState(); }
  void OnPointerUp(engine::PointerEventData&) override { UpState(); }

  void DownState() { getButton = true; }
  void UpState();
  bool GetButton() const { return getButton; }
  bool GetButtonDown() const { return getButtonDown; }
};

}  // namespace Brawler::ButtonCon

#pragma once
// The first lesson ("Tutorial 1"): the controls unlock one after another. The move stick works from
// the start; the first touch of its hint shows the jump button `firstDelay` later; the fighter
// reaching the gun zone with a gun shows the fire stick `secondDelay` later. Each hint is an object
// with a finger animation that hides at its first touch.
#include <string>
#include <vector>

#include "fighters/ITutorFireGate.h"
#include "foundation/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brawler::Tutorial {

class TutorialJoystick : public engine::Component, public ITutorFireGate {
 public:
  float firstDelay = 1.0f;
  float secondDelay = 0.5f;
  engine::Ref<engine::GameObject> fireAnim, jumpAnim;
  engine::Ref<engine::Text> fireText, jumpText;
  std::vector<engine::Ref<engine::Graphic>> fireJoyst, jumpBut;
  bool isAfterMoveUsed = false;

  template <class V>
  void Fields(V& v) {
    v("firstDelay", firstDelay);
    v("secondDelay", secondDelay);
    v("fireAnim", fireAnim);
    v("jumpAnim", jumpAnim);
    v("fireText", fireText);
    v("jumpText", jumpText);
    v("fireJoyst", fireJoyst);
    v("jumpBut", jumpBut);
  }

  void Start() override;
  /// The move hint's first touch: `Move` once, and the jump button after `firstDelay` (every call).
  void AfterMove();
  /// The gun zone reached: the fire stick after `secondDelay`.
  void AfterJump();

  /// The aim stick takes no touch while the fire hint's text is off.
  bool FireLocked() const override { return fireText && !fireText->enabled(); }
  bool JumpShown() const { return jumpText && jumpText->enabled(); }

 private:
  void _AfterMove();
  void _AfterJump();
  static void SetEnabled(std::vector<engine::Ref<engine::Graphic>>& graphics, bool on);
};

/// One hint (move, jump or fire): its first touch hides it and moves the lesson on.
class TutorJoystDisable : public engine::Component, public engine::IPointerDownHandler {
 public:
  enum class TutorType : int { fire = 0, jump = 1, move = 2 };
  TutorType type = TutorType::move;
  engine::Ref<engine::GameObject> animObject;
  engine::Ref<TutorialJoystick> tutorCon;
  bool used = false;
  std::vector<engine::Ref<engine::UiImage>> images;
  std::vector<engine::Color> colors;
  bool isGoingStepJump = false, isGoingStepFire = false;

  template <class V>
  void Fields(V& v) {
    v("tutorType", type);  // "type" names the component in data
    v("animObject", animObject);
    v("tutorCon", tutorCon);
  }

  void Start() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData&) override { PointerDown(); }
  void PointerDown();
};

/// The gun zone: a fighter holding a gun that enters it unlocks the fire stick (once).
class TutorJoystEnable : public engine::Component {
 public:
  engine::Ref<TutorialJoystick> tutorCon;
  bool used = false;

  template <class V>
  void Fields(V& v) {
    v("tutorCon", tutorCon);
  }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

/// A finger hint that follows a control sideways and shows white while its swipe clip plays.
class HandleAnimFollow : public engine::Component {
 public:
  static constexpr const char* kSwipeClip = "FingerSwype";
  engine::Ref<engine::RectTransform> toFollow;
  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::UiImage> thisImage;
  engine::Color startColor;

  template <class V>
  void Fields(V& v) {
    v("toFollow", toFollow);
    v("anim", anim);
    v("thisImage", thisImage);
  }
  void Start() override;
  void Update() override;
};

}  // namespace Brawler::Tutorial

template <>
struct Brawler::EnumNames<Brawler::Tutorial::TutorJoystDisable::TutorType> {
  static constexpr std::array<const char*, 3> names = {"fire", "jump", "move"};
};

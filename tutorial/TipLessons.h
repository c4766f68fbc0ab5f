#pragma once
// The tip boxes that pause the game ("Tutorial_3.1", "Tutorial_3.2"), the disarm lesson's hint and
// gun, the control-layout picker and the arrows over the last level's results screen.
#include <string>

#include "fighters/InputSelector.h"
#include "fighters/Player.h"
#include "match/ResultsHandler.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "weapons/GunController.h"

namespace Brawler::Tutorial {

/// A tip box: shown after `delay` + 1 s (or when a body enters its trigger, with `useTrigger`), it
/// stops time; its button hides it and lets time run again.
class BoxAnim : public engine::Component {
 public:
  static constexpr float kAnimTime = 0.15f;
  float delay = 0;
  engine::Ref<engine::AnimatedLayout> bg, panel;
  bool useTrigger = false;
  engine::Ref<engine::GameObject> toDisable;
  bool showed = false;
  /// The tip's button (bound to Hide when it starts; optional).
  engine::Ref<engine::Button> hideButton;

  template <class V>
  void Fields(V& v) {
    v("delay", delay);
    v("bg", bg);
    v("panel", panel);
    v("useTrigger", useTrigger);
    v("toDisable", toDisable);
    v("hideButton", hideButton);
  }
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void Show();
  void Hide();
  bool Shown() const { return shown_; }

 private:
  bool shown_ = false;
};

/// Fires the animator trigger "start" on each of its animators (the finger hints start again).
class BoxAnimReset : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Animator>> animators;
  template <class V>
  void Fields(V& v) {
    v("animators", animators);
  }
  void ResetAnims();
};

/// The disarm hint: it hides once the local player holds a gun.
class DisarmText : public engine::Component {
 public:
  engine::Ref<Person::Player> pl;
  template <class V>
  void Fields(V&) {}
  void Update() override;
};

/// On the enemy's gun: its first knocking out of a hand by a punch reports `Disarm`.
class AfterPunchDrop : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}
  void Start() override;
  void OnDestroy() override;

 private:
  void Stop();
  engine::Ref<Weapons::GunController> gun_;
  unsigned long listener_ = 0;
};

/// The control-layout picker, a tip box of its own: each choice stores the layout, applies it and
/// gives the fighter its controls back.
class TutorControls : public engine::Component {
 public:
  std::string notSelected, selected;
  engine::Ref<engine::UiImage> floatj, fixedj, buttons;
  engine::Ref<InputSelector> select;
  engine::Ref<BoxAnim> anim;

  template <class V>
  void Fields(V& v) {
    v("notSelected", notSelected);
    v("selected", selected);
    v("floatj", floatj);
    v("fixedj", fixedj);
    v("buttons", buttons);
  }
  void Start() override;
  void SelectFixed() { Select(0, fixedj.get()); }
  void SelectFloat() { Select(1, floatj.get()); }
  void SelectButtons() { Select(3, buttons.get()); }
  void ClosePanel();

 private:
  void Select(int controlsType, engine::UiImage* chosen);
};

/// The arrows over the last level's results screen: scroll and buy, then close, then home.
class Tutorial32Arrows : public engine::Component {
 public:
  engine::Ref<engine::GameObject> scrollArrow, buyArrows, exitArrow, menuArrow;
  bool finished = false;

  template <class V>
  void Fields(V& v) {
    v("scrollArrow", scrollArrow);
    v("buyArrows", buyArrows);
    v("exitArrow", exitArrow);
    v("menuArrow", menuArrow);
  }
  void Start() override;
  void OnDestroy() override;
  void ChangeArrows();
  void DisableExit();
};

/// On the results handler's object: home pressed in "Tutorial_3.2" passes step 25 on.
class Tutor32End : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<Matches::ResultsHandler> results_;
  unsigned long listener_ = 0;
};

/// Marks the results screen's pistol upgrade in the last level; it does nothing itself.
class TutorBuyUpgrade : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}
};

}  // namespace Brawler::Tutorial

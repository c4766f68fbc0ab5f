#pragma once
// The small animation holders of the main menu: a side button sliding in and out at the screen's left
// edge, the hero store panel sliding over the menu's content, the daily-bonus banner and the press
// animation of a mode button.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"

namespace Brawler {

class GameSettingsMenu;

/// One side button: it slides in to the side buttons' standing x or out past the screen's left edge,
/// over the side-panel controller's slide time, keeping its y.
class SideButtonsAnimatorHandler {
 public:
  engine::Ref<engine::AnimatedLayout> sButton;
  bool isOnPos = true;                     // standing, or on its way there
  engine::Ref<GameSettingsMenu> gameMenu;  // the slide settings; gone with its scene

  void SetSettings(engine::AnimatedLayout* element, GameSettingsMenu* menu);
  void SlideIn();
  void SlideOut();
  bool isOnPressPos() const { return isOnPos; }

 private:
  void Slide(bool in);
};

/// The hero store panel: opening it sends the menu's content away and brings the store in.
class StoreAnimationHandler {
 public:
  engine::Ref<engine::GameObject> holder;            // the menu's main content
  std::vector<engine::Ref<engine::Button>> buttons;  // inert while the store is open
  engine::Ref<engine::GameObject> storeHolder;       // the store panel
  bool isActive = false;

  void ActivateStore();
  void DeactivateStore();
};

/// The daily-bonus banner: it grows in over the menu (whose objects shrink away and buttons go inert)
/// and plays its animator's "Activate", or replays its slide; closing mirrors it with "Deactivate".
class BannerAnimationHandler {
 public:
  static constexpr float kScaleWait = 1.0f;
  std::vector<engine::Ref<engine::Button>> buttons;          // inert while the banner shows
  std::vector<engine::Ref<engine::GameObject>> gameObjects;  // shrunk while the banner shows
  engine::Ref<engine::GameObject> charactersHolder;
  bool useBannerAnimation = true;
  bool useBoth = false;
  engine::Ref<engine::GameObject> SlideAnimation;  // its slide-in replays when the banner changes
  engine::Ref<engine::Animator> animator;
  bool isBannerActive = false;
  int Activate = engine::Animator::StringToHash("Activate");
  int Deactivate = engine::Animator::StringToHash("Deactivate");

  void ActivateBanner();
  void DeactivateBanner();
  bool isActive() const { return isBannerActive; }

 private:
  void Animate(int trigger);
};

/// A press animation: a short squash of the button's object.
class ButtonAnimationHandler {
 public:
  engine::Ref<engine::GameObject> animator;
  int presses = 0;  // how often it played

  void PressButtonAnimation();
};

}  // namespace Brawler

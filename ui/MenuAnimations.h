#pragma once
// The small animation holders of the main menu: the hero store panel sliding over the menu's content
// and the press animation of a mode button.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"

namespace Brawler {

/// The hero store panel: opening it sends the menu's content away and brings the store in.
class StoreAnimationHandler {
 public:
  engine::Ref<engine::GameObject> holder;       // the menu's main content
  std::vector<engine::Ref<engine::Button>> buttons;  // inert while the store is open
  engine::Ref<engine::GameObject> storeHolder;  // the store panel
  bool isActive = false;

  void ActivateStore();
  void DeactivateStore();

};

/// A press animation: a short squash of the button's object.
class ButtonAnimationHandler {
 public:
  engine::Ref<engine::GameObject> animator;
  int presses = 0;  // how often it played

  void PressButtonAnimation();

};

}  // namespace Brawler

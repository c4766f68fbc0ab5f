#pragma once
// The base of the controls a player presses (buttons, toggles): whether it can be used now, and the
// colour tint its target graphic takes for the state it is in (normal, pressed, disabled), faded over
// `fadeDuration` seconds of real time. An image target may also show another sprite while pressed
// (`pressedSprite`, an asset path), the pressed piece of the game's buttons. A control that is not interactable
// (itself, or through a canvas group above it) still catches the pointer, so nothing behind it is pressed, but ignores
// it.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor = Color::FromBytes(245, 245, 245);
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color selectedColor = Color::FromBytes(245, 245, 245);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;

  template <class V>
  void Fields(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("selectedColor", selectedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
    v("fadeDuration", fadeDuration);
  }
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class SelectionState { Normal, Pressed, Disabled };

  bool interactable() const { return interactable_; }
  void setInteractable(bool value);
  /// Interactable itself and allowed by every canvas group above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pointerDown_ && IsInteractable(); }
  SelectionState currentState() const;

  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void setTargetGraphic(Graphic* g);
  const ColorBlock& colors() const { return colors_; }
  void setColors(const ColorBlock& c) { colors_ = c; }
  const std::string& pressedSprite() const { return pressedSprite_; }
  void setPressedSprite(std::string assetPath) { pressedSprite_ = std::move(assetPath); }
  Transition transition() const { return transition_; }
  void setTransition(Transition t) { transition_ = t; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

  template <class V>
  void Fields(V& v) {
    v("interactable", interactable_);
    v("transition", transition_);
    v("colors", colors_);
    v("targetGraphic", targetGraphic_);
    v("pressedSprite", pressedSprite_);
  }

 protected:
  /// Applies the tint of the current state (at once, or fading).
  void UpdateTint(bool instant);

 private:
  Color StateColor(SelectionState s) const;
  /// Puts the pressed sprite on an image target while pressed and its own sprite back after.
  void SwapSprite(bool pressed);

  bool interactable_ = true;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
  bool pointerDown_ = false;
  std::string pressedSprite_;
  std::string releasedSprite_;  // the target's own sprite while the pressed one is shown
  bool swapped_ = false;
  // The tint fade in progress.
  Color fadeFrom_ = Color::white();
  Color fadeTo_ = Color::white();
  float fadeElapsed_ = 0.0f;
  float fadeLength_ = 0.0f;
  mutable GroupsAbove groups_;  // asked at each frame's tint
};

}  // namespace engine

/*
 * Builds the on-screen controls in code: a scaled canvas with a move stick, an aim stick and a
 * jump button, each in its own full-screen group. Register stores the builder under a template
 * name, and Build creates the widgets before the two root components that receive pointers to
 * them. The static position functions recompute where the sticks' centres land in screen pixels,
 * from the same constants that Build uses, so layout and functions have to change together.
 */
#include "fighters/TouchControls.h"

#include "fighters/ButtonController.h"
#include "fighters/DualJoystickTouchContoller.h"
#include "fighters/InputSelector.h"
#include "fighters/JoystickFader.h"
#include "fighters/JumpSpriteChanger.h"
#include "fighters/LeftJoystick.h"
#include "fighters/RightJoystick.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brawler {

namespace {

// With both anchors on one point, the size delta is the widget's full size, and the central pivot
// makes `position` the offset of its centre from that anchor.
engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 position, engine::Vector2 size) {
  engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
  rt->setAnchors(anchor, anchor);
  rt->setPivot({0.5f, 0.5f});
  rt->setAnchoredPosition(position);
  rt->setSizeDelta(size);
  return rt;
}

// Anchors on opposite corners make the size delta a difference from the parent's size, so zero
// fills the parent exactly.
engine::RectTransform* Group(const std::string& name, engine::Transform* parent) {
  engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
  rt->setAnchors({0, 0}, {1, 1});
  rt->setSizeDelta({0, 0});
  return rt;
}

// The graphic is always a UiImage, which the jump button's static_cast in Build relies on.
engine::Graphic* Picture(engine::RectTransform* rt, engine::Color color, const char* sprite) {
  auto* g = rt->gameObject()->AddComponent<engine::UiImage>();
  g->setSpritePath(sprite);
  g->setColor(color);
  return g;
}

/// A stick: a background with a knob as its first child and a fader over both.
template <class Stick>
Stick* MakeStick(const std::string& name, engine::Transform* group, engine::Vector2 anchor, engine::Vector2 position) {
  engine::RectTransform* bg =
      Rect(name, group, anchor, position, {TouchControls::kStickSize, TouchControls::kStickSize});
  // Faint while untouched, so that the fighters stay in sight behind a stick; clear under the thumb.
  engine::Graphic* bgImage = Picture(bg, {1, 1, 1, 0.12f}, TouchControls::kRingSprite);
  engine::RectTransform* knob =
      Rect("Knob", bg, {0.5f, 0.5f}, {}, {TouchControls::kKnobSize, TouchControls::kKnobSize});
  engine::Graphic* knobImage = Picture(knob, {1, 1, 1, 0.2f}, TouchControls::kKnobSprite);
  auto* fader = bg->gameObject()->AddComponent<JoystickFader>();
  fader->images = {bgImage, knobImage};
  // Listed in the order of `images`: the background goes from alpha 0.12 to 0.45, the knob from
  // 0.2 to 0.7.
  fader->pressColor = {{1, 1, 1, 0.45f}, {1, 1, 1, 0.7f}};
  auto* stick = bg->gameObject()->AddComponent<Stick>();
  stick->fader = fader;
  return stick;
}

void Build(engine::GameObject& root) {
  // Comes first because the three groups are parented to the rect transform returned here.
  auto* canvasRect = root.ReplaceTransform<engine::RectTransform>();
  root.AddComponent<engine::Canvas>()->setSortingOrder(10);
  auto* scaler = root.AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {TouchControls::kReferenceWidth, TouchControls::kReferenceHeight};
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = TouchControls::kMatchWidthOrHeight;
  root.AddComponent<engine::GraphicRaycaster>();

  engine::RectTransform* leftGroup = Group("LeftJoy", canvasRect);
  engine::RectTransform* rightGroup = Group("RightJoy", canvasRect);
  engine::RectTransform* jumpGroup = Group("JumpButton", canvasRect);
  // Anchored to the bottom left corner; the centre sits a little lower than it is far in, so an
  // inset of 100 would give (100, 90). MoveStickAt repeats the 0.9.
  auto* left = MakeStick<LeftJoystick>("MoveStick", leftGroup, {0, 0},
                                       {TouchControls::kStickInset, TouchControls::kStickInset * 0.9f});
  // Anchored to the bottom right corner, hence the negative x to move inwards.
  auto* right = MakeStick<RightJoystick>("AimStick", rightGroup, {1, 0},
                                         {-TouchControls::kStickInset, TouchControls::kStickInset * 0.9f});
  engine::RectTransform* jumpRect =
      Rect("Jump", jumpGroup, {1, 0}, {-TouchControls::kJumpInsetX, TouchControls::kJumpInsetY},
           {TouchControls::kJumpSize, TouchControls::kJumpSize});
  auto* jumpImage =
      static_cast<engine::UiImage*>(Picture(jumpRect, {1, 0.85f, 0.3f, 0.5f}, TouchControls::kDiscSprite));
  auto* jump = jumpRect->gameObject()->AddComponent<ButtonCon::ButtonController>();
  // A group under the button stretches over it, so the centred text lands in the middle of the
  // disc.
  engine::RectTransform* amountRect = Group("JumpAmount", jumpRect);
  auto* amount = amountRect->gameObject()->AddComponent<engine::Text>();
  amount->setText("2");
  amount->setFontSize(56);
  amount->setAlignment(engine::Alignment::MiddleCenter);
  amount->setColor({0.15f, 0.15f, 0.15f, 1});
  auto* counter = jumpRect->gameObject()->AddComponent<JumpSpriteChanger>();
  counter->jumpAmount = amount;
  counter->image = jumpImage;
  counter->normalSprite = TouchControls::kDiscSprite;
  counter->disabledSprite = TouchControls::kRingSprite;
  // Read back from the text, so it has to follow the setColor call above.
  counter->textNormalColor = amount->color();

  auto* dual = root.AddComponent<DualJoystickTouchContoller>();
  dual->jumpButton = jump;
  dual->jumpRect = jumpRect;
  // Finds the background ring, since MakeStick puts the stick on the ring's object; the knob's
  // image is on a child.
  dual->leftJoystickBackgroundImage = left->GetComponent<engine::Graphic>();
  dual->rightJoystickBackgroundImage = right->GetComponent<engine::Graphic>();
  dual->leftJoystick = left;
  dual->rightJoystick = right;

  auto* selector = root.AddComponent<InputSelector>();
  selector->dualController = dual;
  selector->leftJoystick = left;
  selector->rightJoystick = right;
  // The stick's object was created with a RectTransform, so the cast from the base transform
  // succeeds.
  selector->leftRect = dynamic_cast<engine::RectTransform*>(left->transform());
  selector->rightRect = dynamic_cast<engine::RectTransform*>(right->transform());
  // The selector gets the enclosing groups here, not the stick objects, so switching a group off
  // also hides the knob and ring inside it.
  selector->leftJoyObj = leftGroup->gameObject();
  selector->rightJoyObj = rightGroup->gameObject();
  selector->jumpButton = jumpGroup->gameObject();
}

}  // namespace

// Uses the reference size and match value that Build gives the scaler, so the result equals the
// canvas's own scale. A screen twice the reference in both directions gives 2.
float TouchControls::ScaleFor(engine::Vector2 screenSize) {
  return engine::CanvasScaler::ScaleWithScreenSizeFor({kReferenceWidth, kReferenceHeight},
                                                      engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
                                                      kMatchWidthOrHeight, screenSize);
}

// Canvas units times the scale give pixels from the bottom left corner: an inset of 100 at scale 2
// would give (200, 180).
engine::Vector2 TouchControls::MoveStickAt(engine::Vector2 screenSize) {
  const float scale = ScaleFor(screenSize);
  return {kStickInset * scale, kStickInset * 0.9f * scale};
}

// Mirrors the move stick: the scaled inset is taken off the screen width, matching the right-hand
// anchor in Build.
engine::Vector2 TouchControls::AimStickAt(engine::Vector2 screenSize) {
  const float scale = ScaleFor(screenSize);
  return {screenSize.x - kStickInset * scale, kStickInset * 0.9f * scale};
}

void TouchControls::Register() { engine::Prefabs::RegisterBuilder(kTemplateName, Build); }

}  // namespace Brawler

/*
 * Copies rect layouts between live rect transforms and the stored Elements, in both directions.
 * The capture methods fill one shape's slot from the scene as it stands; Awake and the Position
 * methods write a slot back through SetElementRT.
 */
#include "platform/ui/UIElementsReseter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ScreenAspect.h"

namespace engine {

// Right and Top change sign so that they read as insets: an offsetMax.x of -20 is stored as Right
// 20, and SetElementRT negates it back. `useCurrentSetup` is left alone, so a captured layout
// still needs that flag on to be applied.
void Element::Capture(const RectTransform& rt) {
  Min = rt.anchorMin();
  Max = rt.anchorMax();
  Pivot = rt.pivot();
  Left = rt.offsetMin().x;
  Bottom = rt.offsetMin().y;
  Right = -rt.offsetMax().x;
  Top = -rt.offsetMax().y;
}

RectTransform* UIElement::Rect(const Transform* root) const {
  if (!root) return nullptr;
  const Transform* t = UI.empty() || UI == "." ? root : root->Find(UI);
  return RectTransform::Of(const_cast<Transform*>(t));
}

void UIElement::SetWide(const Transform* root) {
  if (RectTransform* rt = Rect(root)) wide.Capture(*rt);
}
void UIElement::SetUltraWide(const Transform* root) {
  if (RectTransform* rt = Rect(root)) ultraWide.Capture(*rt);
}
void UIElement::SetTablet(const Transform* root) {
  if (RectTransform* rt = Rect(root)) tab.Capture(*rt);
}

// The three slots are different types, so Element is named as their common base.
const Element& UIElementsReseter::GetSpriteForCurrent(const UIElement& element) {
  return ScreenAspect::Pick<Element>(element.tab, element.wide, element.ultraWide);
}

void UIElementsReseter::SetElementRT(RectTransform* rt, const Element& el) {
  if (!rt || !el.useCurrentSetup) return;
  rt->setAnchorMin(el.Min);
  rt->setAnchorMax(el.Max);
  rt->setPivot(el.Pivot);
  // The offsets are measured from the anchors, so they are written after them.
  rt->setOffsetMin({el.Left, el.Bottom});
  rt->setOffsetMax({-el.Right, -el.Top});
}

void UIElementsReseter::Awake() {
  for (const UIElement& element : elements) SetElementRT(element.Rect(transform()), GetSpriteForCurrent(element));
}

void UIElementsReseter::GetElementWide() {
  for (UIElement& e : elements) e.SetWide(transform());
}
void UIElementsReseter::GetElementUltrawide() {
  for (UIElement& e : elements) e.SetUltraWide(transform());
}
void UIElementsReseter::GetElementTablet() {
  for (UIElement& e : elements) e.SetTablet(transform());
}

// Defined here and not in the header, so calls to it belong in this file. The lambdas spell out a
// reference return type; without it they would return a copy.
template <class Pick>
void UIElementsReseter::PositionAll(Pick pick) {
  for (const UIElement& e : elements) SetElementRT(e.Rect(transform()), pick(e));
}
void UIElementsReseter::PositionWide() {
  PositionAll([](const UIElement& e) -> const Element& { return e.wide; });
}
void UIElementsReseter::PositionUltraWide() {
  PositionAll([](const UIElement& e) -> const Element& { return e.ultraWide; });
}
void UIElementsReseter::PositionTablet() {
  PositionAll([](const UIElement& e) -> const Element& { return e.tab; });
}

}  // namespace engine

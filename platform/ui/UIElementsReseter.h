#pragma once
// Rect layouts by screen shape (see ScreenAspect.h): each listed element keeps one stored layout
// per shape, and the one of the current shape is applied when the component is created. A layout
// whose `useCurrentSetup` is off leaves the element as the scene placed it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace engine {

/// A stored rect layout: anchors, pivot and the insets of the four edges.
struct Element {
  bool useCurrentSetup = false;
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
  Vector2 Min{0.5f, 0.5f}, Max{0.5f, 0.5f}, Pivot{0.5f, 0.5f};
  /// Stores the element's layout as it stands now.
  void Capture(const RectTransform& rt);
  template <class V>
  void Fields(V& v) {
    v("useCurrentSetup", useCurrentSetup);
    v("Left", Left);
    v("Top", Top);
    v("Right", Right);
    v("Bottom", Bottom);
    v("Min", Min);
    v("Max", Max);
    v("Pivot", Pivot);
  }
};
struct TabElement : Element {};
struct WideElement : Element {};
struct UltraWideElement : Element {};

/// One laid-out element: `UI` is the path of its object below the reseter's ("" or "." is the reseter's own).
struct UIElement {
  std::string Description;
  std::string UI;
  WideElement wide;
  UltraWideElement ultraWide;
  TabElement tab;

  RectTransform* Rect(const Transform* root) const;
  void SetWide(const Transform* root);
  void SetUltraWide(const Transform* root);
  void SetTablet(const Transform* root);
  template <class V>
  void Fields(V& v) {
    v("Description", Description);
    v("UI", UI);
    v("wide", wide);
    v("ultraWide", ultraWide);
    v("tab", tab);
  }
};

class UIElementsReseter : public Component {
 public:
  std::vector<UIElement> elements;

  /// The layout of the current screen shape.
  static const Element& GetSpriteForCurrent(const UIElement& element);
  static void SetElementRT(RectTransform* rt, const Element& el);

  // Layout tools: store every element's layout for one shape, or apply one shape's layouts.
  void GetElementWide();
  void GetElementUltrawide();
  void GetElementTablet();
  void PositionWide();
  void PositionUltraWide();
  void PositionTablet();

  void Awake() override;

  template <class V>
  void Fields(V& v) {
    v("elements", elements);
  }

 private:
  template <class Pick>
  void PositionAll(Pick pick);
};

}  // namespace engine

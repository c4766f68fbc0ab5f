/*
 * Ties component types of the interface toolkit to the names that screen data uses for them, in
 * one flat list of registry calls.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/AnimationText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSetter.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SetGlowShaderTexture.h"
#include "platform/ui/ShineRotate.h"
#include "platform/ui/SlideAnimation.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIElementsReseter.h"
#include "platform/ui/UIScaler.h"
#include "platform/ui/UiFigure.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {
// The string is what data files refer to, and it is independent of the C++ name: a class can be
// renamed freely while its string stays, but changing a string breaks the data that uses it. A new
// component needs its include above and a line here before data can name it. Run this before
// loading such data.
void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<UiImage>("UiImage");
  ComponentRegistry::Register<UiFigure>("UiFigure");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<ContentSizeFitter>("ContentSizeFitter");
  ComponentRegistry::Register<LayoutElement>("LayoutElement");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<EventTrigger>("EventTrigger");
  ComponentRegistry::Register<AnimatedLayout>("AnimatedLayout");
  // This and the next two types share UIScaler.h. BackgroundChecker from the same header is absent
  // because it is a plain struct that its owner calls directly, not a component.
  ComponentRegistry::Register<UIScaler>("UIScaler");
  ComponentRegistry::Register<ScreenFormatUI>("ScreenFormatUI");
  ComponentRegistry::Register<UpgradesScale>("UpgradesScale");
  ComponentRegistry::Register<UIElementsReseter>("UIElementsReseter");
  ComponentRegistry::Register<ContentSetter>("ContentSetter");
  // ComponentShifter and CharacterPosition have no include of their own name above; their
  // declarations arrive through one of the other headers, so take care when removing an include
  // that looks unused.
  ComponentRegistry::Register<ComponentShifter>("ComponentShifter");
  ComponentRegistry::Register<CharacterPosition>("CharacterPosition");
  // The registered name leaves out the MenuAnimations qualifier, so data writes plain
  // "SlideAnimation".
  ComponentRegistry::Register<MenuAnimations::SlideAnimation>("SlideAnimation");
  ComponentRegistry::Register<AnimationText>("AnimationText");
  ComponentRegistry::Register<ShineRotate>("ShineRotate");
  ComponentRegistry::Register<SetGlowShaderTexture>("SetGlowShaderTexture");
}

}  // namespace engine

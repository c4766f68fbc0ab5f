#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/AnimatedLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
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
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// Stands for the rect transform in data: the loader makes components, not transforms, so this one
// swaps the object's transform for a rect transform the first time its fields are read and hands
// the fields over to it. It stays on the object (inert) so that data built on a template can
// override the same fields again.
class RectTransformData : public Component {
 public:
  std::string TypeName() const override { return "RectTransform"; }
  template <class V>
  void Fields(V& v) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) rt = gameObject()->ReplaceTransform<RectTransform>();
    rt->Fields(v);
  }
};

}  // namespace

void RegisterUiComponents() {
  ComponentRegistry::Register<RectTransformData>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<RectMask2D>("RectMask2D");
  ComponentRegistry::Register<UiImage>("UiImage");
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
}

}  // namespace engine

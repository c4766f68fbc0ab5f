/*
 * Queues one screen-space draw item per canvas and paints the canvas's graphics when that item's
 * callback runs. Submit brings the layout up to date before it queues anything; DrawCanvas then
 * sets the clip and the transform anew for each graphic.
 */
#include "platform/ui/CanvasPainter.h"

#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace engine {

void CanvasPainter::Submit(DrawList& list, RenderModule& render) {
  UiModule& ui = UiModule::Get();
  ui.UpdateLayout();
  for (Canvas* canvas : ui.SortedCanvases()) {
    DrawKey key;
    key.space = DrawSpace::Screen;
    key.sortingLayer = render.SortingLayerValue(canvas->sortingLayerName());
    key.sortingOrder = canvas->sortingOrder();
    key.objectLayer = canvas->gameObject()->layer();
    // The callback holds a Ref and tests it, so a canvas destroyed between queuing and drawing is
    // skipped.
    Ref<Canvas> ref(canvas);
    list.Add(key, [ref](Renderer& r) {
      if (const Canvas* c = ref.get()) DrawCanvas(r, *c);
    });
  }
}

void CanvasPainter::DrawCanvas(Renderer& renderer, const Canvas& canvas) {
  // Interface space is screen pixels with y up; the renderer's pixels run down from the top.
  Matrix2D flip;
  flip.d = -1.0f;
  // With a height of 1080, y = 100 becomes -100 + 1080 = 980 from the top.
  flip.ty = static_cast<float>(renderer.height());
  const size_t baseClip = renderer.clipDepth();
  for (const CanvasItem& item : canvas.CollectGraphics()) {
    const Graphic* g = item.graphic;
    const RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    Color color = g->color() * g->tint();
    color.a *= item.alpha;
    if (color.a <= 0.0f) continue;
    // Back to the depth found on entry, so the previous graphic's mask does not cut this one.
    renderer.PopClipsTo(baseClip);
    if (item.clip) {
      // The clip is a screen rectangle, so it is pushed under the flip alone, before the element's
      // own rotation and scale are set.
      renderer.SetSpace(flip, true);
      renderer.PushClip(*item.clip);
    }
    renderer.SetSpace(flip * rt->localToWorldMatrix(), true);
    g->Draw(renderer, color);
  }
  renderer.PopClipsTo(baseClip);
}

}  // namespace engine

#include "platform/ui/UiModule.h"

#include <algorithm>
#include <bit>

#include "platform/core/Time.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"

namespace engine {

UiModule& UiModule::Get() {
  Engine& e = Engine::Get();
  if (auto* m = e.GetModule<UiModule>()) return *m;
  return *e.AddModule<UiModule>();
}

UiModule* UiModule::Find() {
  Engine* e = Engine::Current();
  return e ? e->GetModule<UiModule>() : nullptr;
}

Vector2 UiModule::screenSize() const {
  Vector2 s =
      screenSize_ ? *screenSize_ : Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  // A minimised window reports nothing; keep the layout finite.
  return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

int UiModule::SortingLayerIndex(const std::string& name) const {
  RenderModule* render = RenderModule::Current();
  return render ? render->SortingLayerValue(name) : 0;
}

std::vector<Canvas*> UiModule::SortedCanvases() const {
  struct Key {
    Canvas* canvas;
    int layer;
    int order;
    long age;
  };
  std::vector<Key> keys;
  for (const auto& e : canvases_) {
    Canvas* c = e.canvas.get();
    if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    keys.push_back({c, SortingLayerIndex(c->sortingLayerName()), c->sortingOrder(), e.order});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.age < b.age;
  });
  std::vector<Canvas*> out;
  out.reserve(keys.size());
  for (const auto& k : keys) out.push_back(k.canvas);
  return out;
}

Canvas::LayoutPass UiModule::PassNow(Engine& engine) {
  // The searches' counts move only with the engine's count of every search change: while that
  // stands, the per-type counts (a look through the engine's watches each) are those taken last.
  if (!searchesKnown_ || engine.searchVersion() != searches_.all) {
    const Canvas::LayoutPass pass = Canvas::LayoutPass::Now(engine, *this);
    searches_.all = engine.searchVersion();
    searches_.steps = pass.stepsSearch;
    searches_.inputs = pass.inputsSearch;
    searches_.scaler = pass.scalerSearch;
    searches_.canvas = engine.searchVersionOf<Canvas>();
    searchesKnown_ = true;
  }
  Canvas::LayoutPass pass;
  pass.screen = screenSize();
  pass.stepsSearch = searches_.steps;
  pass.inputsSearch = searches_.inputs;
  pass.scalerSearch = searches_.scaler;
  return pass;
}

UiModule::LayoutStamp UiModule::StampOf(Engine& engine, const Canvas::LayoutPass& pass) const {
  LayoutStamp stamp;
  stamp.screenX = std::bit_cast<unsigned>(pass.screen.x);
  stamp.screenY = std::bit_cast<unsigned>(pass.screen.y);
  stamp.stepsSearch = pass.stepsSearch;
  stamp.inputsSearch = pass.inputsSearch;
  stamp.scalerSearch = pass.scalerSearch;
  stamp.canvasSearch = searches_.canvas;
  stamp.parentChanges = engine.parentChanges();
  stamp.changes = layoutInputChanges_;
  stamp.made = rectTransformsMade_;
  stamp.moved = rectTransformsMoved_;
  stamp.touched = rectTransformsTouched_;
  stamp.canvasList = canvasListChanges_;
  return stamp;
}

void UiModule::UpdateLayout() {
  // Root canvases are separate trees and laying one out touches no other, so the drawing order
  // does not matter here and is not worked out. What they all read of the engine is taken once,
  // and again after a canvas changed something. By index: a layout may switch a canvas on.
  Engine& engine = Engine::Get();
  Canvas::LayoutPass pass = PassNow(engine);
  // A settled interface goes through whole frames with nothing moved: then a canvas that said its
  // pass would do nothing is not visited at all (its object, transform and handle stay unread), only
  // its scaler is asked, as its settings are public. Once a canvas did something the rest are laid
  // out as they come, with the pass taken again.
  const LayoutStamp start = StampOf(engine, pass);
  bool skipQuiet = quietStampKnown_ && start == quietStamp_;
  for (size_t i = 0; i < canvases_.size(); ++i) {
    if (skipQuiet) {
      const Entry& e = canvases_[i];
      if (e.quiet && (!e.scaler || std::bit_cast<unsigned>(e.scaler->ScaleFactorFor(pass.screen)) == e.scale) &&
          (!e.settings || e.quietCanvas->SettingsStay()))
        continue;
    }
    Canvas* c = canvases_[i].canvas.get();
    const bool root = c && c->isActiveAndEnabled() && c->isRootCanvas();
    if (root && c->UpdateRootLayout(engine, *this, pass)) {
      pass = PassNow(engine);
      skipQuiet = false;
      if (i < canvases_.size()) canvases_[i].quiet = false;
      continue;
    }
    if (i >= canvases_.size()) break;
    Entry& e = canvases_[i];
    e.scaler = nullptr;
    e.settings = false;
    e.quietCanvas = c;
    e.quiet = !root || c->Quiet(e.scaler, e.scale, e.settings);
  }
  // The marks hold only when the pass itself moved nothing (a canvas laid out, an element put in
  // step, a canvas switched on).
  quietStampKnown_ = StampOf(engine, PassNow(engine)) == start;
  if (quietStampKnown_) quietStamp_ = start;
}

void UiModule::AddCanvas(Canvas* canvas) {
  for (const auto& e : canvases_)
    if (e.canvas.get() == canvas) return;
  std::erase_if(canvases_, [](const Entry& e) { return !e.canvas; });
  canvases_.push_back({canvas, nextOrder_++});
  ++canvasListChanges_;
}

void UiModule::RemoveCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [canvas](const Entry& e) { return !e.canvas || e.canvas.get() == canvas; });
  ++canvasListChanges_;
}

EventSystem* UiModule::currentEventSystem() const {
  for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
    if (EventSystem* s = it->get()) return s;
  return nullptr;
}

void UiModule::SetCurrentEventSystem(EventSystem* system) {
  ClearEventSystem(system);
  eventSystems_.push_back(system);
}

void UiModule::ClearEventSystem(EventSystem* system) {
  std::erase_if(eventSystems_, [system](const Ref<EventSystem>& r) { return !r || r.get() == system; });
}

void UiModule::OnFrameStart() {
  if (!drawSource_) {
    if (RenderModule* render = RenderModule::Current()) {
      drawSource_ = render->AddDrawSource([render](DrawList& list) { CanvasPainter::Submit(list, *render); });
    }
  }
  tweens_.Step(Time::deltaTime(), Time::unscaledDeltaTime());
}

void UiModule::OnRender() {
  // With a renderer the canvases are laid out as they are submitted for drawing; on a frame it
  // did not draw they are laid out here, so that pointers and game logic see the same layout.
  RenderModule* render = drawSource_ ? RenderModule::Current() : nullptr;
  if (!render || !render->drawsThisFrame()) UpdateLayout();
}

}  // namespace engine

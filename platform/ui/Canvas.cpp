#include "platform/ui/Canvas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiModule.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct WalkState {
  float alpha = 1.0f;
  bool blocksRaycasts = true;
  std::optional<Rect> clip;
};

void Walk(const Transform* t, WalkState state, std::vector<CanvasItem>& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    const float a = Mathf::Clamp01(g->alpha);
    if (g->ignoreParentGroups) {
      state.alpha = a;
      state.blocksRaycasts = g->blocksRaycasts;
    } else {
      state.alpha *= a;
      state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
  }
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (g->enabled()) out.push_back({g, state.alpha, state.blocksRaycasts, state.clip});
  }
  // A mask clips what lies under it, not its own graphic.
  for (const RectMask2D* m : go->GetComponents<RectMask2D>()) {
    if (!m->enabled()) continue;
    Rect r = m->ClipRect();
    state.clip = state.clip ? Intersect(*state.clip, r) : r;
  }
  for (const Transform* child : t->children()) Walk(child, state, out);
}

bool Differs(Vector2 a, Vector2 b) { return a.x != b.x || a.y != b.y; }

}  // namespace

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  return OwnScaleFactor(UiModule::Get().screenSize());
}

float Canvas::OwnScaleFactor(Vector2 screen) const {
  return OwnScaleFactor(screen, Engine::Get().searchVersionOf<CanvasScaler>());
}

float Canvas::OwnScaleFactor(Vector2 screen, unsigned long search) const {
  if (!scalerKnown_ || search != scalerSearch_) {
    scaler_ = GetComponent<CanvasScaler>();
    scalerSearch_ = search;
    scalerKnown_ = true;
  }
  if (CanvasScaler* scaler = scaler_.get(); scaler && scaler->enabled()) return scaler->ScaleFactorFor(screen);
  return scaleFactor_;
}

void Canvas::setScaleFactor(float factor) {
  scaleFactor_ = factor > 1e-4f && std::isfinite(factor) ? factor : 1.0f;
  UiModule::NoteLayoutInputChange();
}

void Canvas::NoteFieldsRead() { UiModule::NoteLayoutInputChange(); }

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  }
  return root;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

Canvas::LayoutPass Canvas::LayoutPass::Now(Engine& engine, const UiModule& ui) {
  LayoutPass pass;
  pass.screen = ui.screenSize();
  pass.stepsSearch = engine.searchVersionOf<ContentSizeFitter>() + engine.searchVersionOf<LayoutGroup>() +
                     engine.searchVersionOf<LayoutElement>();
  pass.inputsSearch = InputsSearch(engine);
  pass.scalerSearch = engine.searchVersionOf<CanvasScaler>();
  return pass;
}

unsigned long Canvas::LayoutPass::InputsSearch(Engine& engine) {
  // Elements (their activity decides which take part) and graphics (their preferred sizes) switched,
  // made or destroyed; fitters, groups and layout elements come with the steps.
  return engine.searchVersionOf<RectTransform>() + engine.searchVersionOf<Graphic>();
}

void Canvas::UpdateLayout() {
  Engine& engine = Engine::Get();
  UiModule& ui = UiModule::Get();
  LayOut(engine, ui, LayoutPass::Now(engine, ui), isRootCanvas());
}

bool Canvas::LayOut(Engine& engine, UiModule& ui, const LayoutPass& pass, bool root) {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  bool changed = false;
  if (root) {
    const Vector2 screen = pass.screen;
    const float s = OwnScaleFactor(screen, pass.scalerSearch);
    // Fitted already while the screen, the factor and the rectangle stay as they were after the
    // last fit (its setters count their changes in the module; a move, turn or scale, its own or
    // a parent's, moves its version).
    auto fit = [&] {
      return RootFit{rt,
                     std::bit_cast<unsigned>(screen.x),
                     std::bit_cast<unsigned>(screen.y),
                     std::bit_cast<unsigned>(s),
                     ui.layoutInputChanges(),
                     rt->version()};
    };
    if (!(fitted_ && fit() == lastFit_)) {
      rt->setAnchors(Vector2::zero(), Vector2::zero());
      rt->setPivot({0.5f, 0.5f});
      rt->setSizeDelta(screen / s);
      if (rt->localRotation() != 0.0f) rt->setLocalRotation(0.0f);
      if (Differs(rt->localScale(), {s, s})) rt->setLocalScale({s, s});
      if (Differs(rt->position(), screen / 2.0f)) rt->setPosition(screen / 2.0f);
      lastFit_ = fit();
      fitted_ = true;
      changed = true;
    }
  }
  // Every element is visited when a rect transform was made since the last layout (it may sit
  // anywhere below) and when the canvas lies under another rect transform (whose marks it does
  // not see); otherwise only where something was marked out of step.
  const bool all = rectTransformsSeen_ != ui.rectTransformsMade() || RectTransform::Of(rt->parent());
  rectTransformsSeen_ = ui.rectTransformsMade();
  rt->SyncChangedSubtree(all);
  // The steps change only when a fitter, group or layout element comes, goes or is switched (or an
  // object above one is), or the tree is rebuilt: the searches' count of those types, not of every
  // component.
  if (!stepsKnown_ || pass.stepsSearch != stepsSearch_ || ui.rectTransformsMade() != stepsMade_ ||
      ui.rectTransformsMoved() != stepsMoved_) {
    steps_ = LayoutRebuilder::CollectSteps(rt, elements_);
    stepsKnown_ = true;
    stepsSearch_ = pass.stepsSearch;
    stepsMade_ = ui.rectTransformsMade();
    stepsMoved_ = ui.rectTransformsMoved();
    settings_.clear();
    layoutSettled_ = false;
  }
  // A pass that changed nothing would change nothing again from the same inputs and settings.
  const bool settingsChanged = LayoutSettingsChanged() || std::exchange(settingsMoved_, false);
  const LayoutInputs before = CurrentLayoutInputs(ui, pass.inputsSearch);
  if (layoutSettled_ && !settingsChanged && before == settledInputs_) return changed;
  LayoutRebuilder::Run(steps_);
  settledInputs_ = CurrentLayoutInputs(ui, LayoutPass::InputsSearch(engine));
  layoutSettled_ = settledInputs_ == before;
  return true;
}

bool Canvas::Quiet(const CanvasScaler*& scaler, unsigned& scale, bool& settings) const {
  scaler = nullptr;
  settings = false;
  const RectTransform* rt = rectTransform();
  if (!rt) return true;  // its passes end at once
  if (!fitted_ || !layoutSettled_ || !stepsKnown_ || rt->parent() || !rt->InStep()) return false;
  settings = !steps_.empty() || !elements_.empty();
  // The scaler looked up for the current count of scalers (a scaler that comes, goes or is switched
  // moves it, and the canvas is laid out in full then).
  if (const CanvasScaler* s = scalerKnown_ ? scaler_.get() : nullptr; s && s->enabled()) scaler = s;
  scale = lastFit_.scale;
  return true;
}

Canvas::LayoutInputs Canvas::CurrentLayoutInputs(const UiModule& ui, unsigned long inputsSearch) const {
  LayoutInputs in;
  in.changes = ui.layoutInputChanges();
  in.search = inputsSearch;
  in.made = ui.rectTransformsMade();
  in.moved = ui.rectTransformsMoved();
  // A transform above the canvas that is no rect transform scales the texts' pixels too.
  in.rootVersion = transform()->version();
  return in;
}

bool Canvas::SettingsStay() {
  if (!LayoutSettingsChanged()) return true;
  settingsMoved_ = true;
  return false;
}

bool Canvas::LayoutSettingsChanged() {
  const size_t count = steps_.size() + elements_.size();
  bool changed = settings_.size() != count;
  if (changed) settings_.resize(count);
  LayoutSettings* kept = settings_.data();
  auto compare = [&](const LayoutSettings& now) {
    if (!(*kept == now)) {
      *kept = now;
      changed = true;
    }
    ++kept;
  };
  for (const LayoutRebuilder::Step& step : steps_)
    compare(step.group ? step.group->Settings() : step.fitter->Settings());
  for (const LayoutElement* e : elements_) compare(e->Settings());
  return changed;
}

void Canvas::ForceUpdateCanvases() { UiModule::Get().UpdateLayout(); }

std::vector<CanvasItem> Canvas::CollectGraphics() const {
  std::vector<CanvasItem> out;
  WalkState state;
  // The groups above a nested canvas count too.
  const GroupState above = transform()->parent() ? GroupState::Of(transform()->parent()) : GroupState{};
  state.alpha = above.alpha;
  state.blocksRaycasts = above.blocksRaycasts;
  Walk(transform(), state, out);
  return out;
}

void Canvas::OnEnable() { UiModule::Get().AddCanvas(this); }
void Canvas::OnDisable() {
  if (auto* m = UiModule::Find()) m->RemoveCanvas(this);
}

}  // namespace engine

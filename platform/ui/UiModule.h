#pragma once
// The interface toolkit's part of the frame loop: it keeps the enabled canvases and the current event
// system, runs the tweens at the start of every frame, and has the render module draw the canvases
// (laid out just before) over the world; without a render module it still lays them out after
// LateUpdate. One per engine: `UiModule::Get()` finds it or adds it. The app adds it at start-up
// (engine.AddModule<UiModule>()), so that it is never first added from inside another module's
// callback.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Tween.h"

namespace engine {

class CanvasScaler;
class EventSystem;

class UiModule : public EngineModule {
 public:
  /// The module of the current engine, added when it has none.
  static UiModule& Get();
  /// The module of the current engine, or null.
  static UiModule* Find();

  /// The screen in pixels: engine::Screen (the renderer's window or surface), unless a size was set
  /// here (tests without a renderer).
  Vector2 screenSize() const;
  void SetScreenSize(Vector2 size) { screenSize_ = size; }
  /// Follow engine::Screen again.
  void ClearScreenSize() { screenSize_.reset(); }

  TweenRunner& tweens() { return tweens_; }

  /// Enabled root canvases, back to front (sorting layer, then sorting order, then age).
  std::vector<Canvas*> SortedCanvases() const;
  /// Where a sorting layer stands in the drawing order (the render module's list; 0 without one).
  int SortingLayerIndex(const std::string& name) const;

  /// Lays out every canvas: fits the roots to the screen, runs layout groups and size fitters.
  void UpdateLayout();

  EventSystem* currentEventSystem() const;

  /// How many rect transforms were made in this engine (a canvas walks all its elements once after
  /// one was made).
  unsigned long rectTransformsMade() const { return rectTransformsMade_; }
  void NoteRectTransformMade() { ++rectTransformsMade_; }
  /// How many times a rect transform was given a new parent (a canvas lists its layout steps again).
  unsigned long rectTransformsMoved() const { return rectTransformsMoved_; }
  void NoteRectTransformMoved() { ++rectTransformsMoved_; }
  /// Grows whenever something a layout pass reads may have changed outside the pass's own view: an
  /// element's anchors, pivot, size or scale, a position or sibling order a layout group decides, a
  /// text or picture that sets a preferred size (see Canvas::UpdateLayout). A canvas whose last pass
  /// changed nothing lays out again only when this or one of its other inputs moved.
  unsigned long layoutInputChanges() const { return layoutInputChanges_; }
  /// Counts such a change in the current engine's module (none: nothing to count).
  static void NoteLayoutInputChange() {
    if (UiModule* ui = Find()) ++ui->layoutInputChanges_;
  }
  /// Grows whenever a rect transform is moved, turned, scaled or given another parent or place among
  /// its siblings, whoever did it (its version moved).
  unsigned long rectTransformsTouched() const { return rectTransformsTouched_; }
  void NoteRectTransformTouched() { ++rectTransformsTouched_; }

  // Registration (called by the components themselves).
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void SetCurrentEventSystem(EventSystem* system);
  void ClearEventSystem(EventSystem* system);

  // Frame loop.
  void OnFrameStart() override;
  void OnRender() override;

 private:
  struct Entry {
    Ref<Canvas> canvas;
    long order;
    // The canvas's last pass did nothing and said the next would do nothing either while nothing
    // counted in the stamp moves and its scaler (if one is on) gives the same factor (its bits).
    // Its layout steps' and elements' settings are compared too. The canvas itself is reached by the
    // plain pointer then: while the stamp stays, no canvas went.
    bool quiet = false;
    bool settings = false;
    Canvas* quietCanvas = nullptr;
    const CanvasScaler* scaler = nullptr;
    unsigned scale = 0;
  };
  // Everything a canvas's pass reads that some count follows: the screen, the searches' counts of
  // the types a layout depends on, the transforms given new parents and the module's own counts.
  struct LayoutStamp {
    unsigned screenX = 0, screenY = 0;
    unsigned long stepsSearch = 0, inputsSearch = 0, scalerSearch = 0, canvasSearch = 0, parentChanges = 0;
    unsigned long changes = 0, made = 0, moved = 0, touched = 0, canvasList = 0;
    bool operator==(const LayoutStamp&) const = default;
  };
  LayoutStamp StampOf(Engine& engine, const Canvas::LayoutPass& pass) const;
  /// The pass's inputs as they stand (the searches' counts kept while the engine's count stays).
  Canvas::LayoutPass PassNow(Engine& engine);
  struct Searches {
    unsigned long all = 0, steps = 0, inputs = 0, scaler = 0, canvas = 0;
  };
  Searches searches_;
  bool searchesKnown_ = false;
  std::optional<Vector2> screenSize_;
  int drawSource_ = 0;  // the render module's id of the canvases' draw source
  TweenRunner tweens_;
  std::vector<Entry> canvases_;
  long nextOrder_ = 0;
  unsigned long rectTransformsMade_ = 0;
  unsigned long rectTransformsMoved_ = 0;
  unsigned long layoutInputChanges_ = 0;
  unsigned long rectTransformsTouched_ = 0;
  unsigned long canvasListChanges_ = 0;
  // The stamp over the last pass, when nothing moved from its start to its end: while the next pass
  // starts from the same stamp, the canvases marked quiet are left out.
  bool quietStampKnown_ = false;
  LayoutStamp quietStamp_;
  std::vector<Ref<EventSystem>> eventSystems_;  // enabled ones, the latest last
};

}  // namespace engine

#pragma once
// The interface toolkit's part of the frame loop: it keeps the enabled canvases and the current event
// system, runs the tweens at the start of every frame and lays out (and draws) the canvases after
// LateUpdate. One per engine: `UiModule::Get()` finds it or adds it. The app adds it at start-up
// (engine.AddModule<UiModule>()); adding it on first use from inside another module's callback is
// avoided that way.
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/Tween.h"

namespace engine {

class Canvas;
class EventSystem;

class UiModule : public EngineModule {
 public:
  /// The module of the current engine, added when it has none.
  static UiModule& Get();
  /// The module of the current engine, or null.
  static UiModule* Find();

  /// The screen (window or off-screen surface) in pixels. Until a size source is set, the size set
  /// here (1280x720 at first).
  Vector2 screenSize() const;
  void SetScreenSize(Vector2 size) { screenSize_ = size; }
  /// Where the screen size comes from (the renderer's surface); null uses the size set above.
  void SetScreenSizeSource(std::function<Vector2()> source) { screenSizeSource_ = std::move(source); }

  TweenRunner& tweens() { return tweens_; }

  /// Enabled root canvases, back to front (sorting layer, then sorting order, then age).
  std::vector<Canvas*> SortedCanvases() const;
  /// Where a sorting layer name stands in the drawing order (set by the renderer; 0 for every name
  /// until then).
  int SortingLayerIndex(const std::string& name) const;
  void SetSortingLayerIndexSource(std::function<int(const std::string&)> source) {
    sortingLayerSource_ = std::move(source);
  }

  /// Lays out every canvas: fits the roots to the screen, runs layout groups and size fitters.
  void UpdateLayout();

  EventSystem* currentEventSystem() const;

  // Registration (called by the components themselves).
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  void SetCurrentEventSystem(EventSystem* system);
  void ClearEventSystem(EventSystem* system);

  // Frame loop.
  void OnFrameStart() override;
  void OnRender() override;
  /// Runs after the canvases are laid out, to draw them (the renderer adapter sets it).
  void SetCanvasPainter(std::function<void(const std::vector<Canvas*>&)> painter) { painter_ = std::move(painter); }

 private:
  struct Entry {
    Ref<Canvas> canvas;
    long order;
  };
  Vector2 screenSize_{1280.0f, 720.0f};
  std::function<Vector2()> screenSizeSource_;
  std::function<int(const std::string&)> sortingLayerSource_;
  std::function<void(const std::vector<Canvas*>&)> painter_;
  TweenRunner tweens_;
  std::vector<Entry> canvases_;
  long nextOrder_ = 0;
  std::vector<Ref<EventSystem>> eventSystems_;  // enabled ones, the latest last
};

}  // namespace engine

#pragma once
// The drawing module of the engine: owns the renderer (a window, or an off-screen surface for
// headless runs), and each frame, after LateUpdate, collects the drawables and the draw
// sources into a draw list, draws the world through every enabled camera (by depth), applies
// the cameras' full-screen effects and draws the screen items (the interface) on top.
// It keeps engine::Screen at the size of its drawing target.
//
// A module that draws only when asked (headless runs of the game) skips all of that on frames
// nobody looks at: a frame is drawn when DrawNextFrame asked for it or a screenshot needs it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace engine {

class Camera;
class RenderTexture;
class Sprite;

struct RenderSettings {
  bool headless = true;  // off-screen surface, no display needed
  int width = 1280;
  int height = 720;
  std::string title = "Brawler Devur";
  /// Draw only the frames asked for (DrawNextFrame, screenshots) instead of every frame.
  bool drawOnlyWhenAsked = false;
};

class RenderModule : public EngineModule {
 public:
  explicit RenderModule(RenderSettings settings = {});
  ~RenderModule() override;

  /// False when no renderer could be made (then nothing is drawn; logged once).
  bool ready() const { return renderer_ != nullptr; }
  Renderer* renderer() const { return renderer_.get(); }
  const RenderSettings& settings() const { return settings_; }
  /// The size of the drawing target in pixels.
  int width() const;
  int height() const;

  void OnRender() override;

  /// Asks for the coming frame to be drawn (every frame is, unless drawing only when asked).
  void DrawNextFrame() { drawAsked_ = true; }
  /// Whether the current frame is drawn (or was, once the module has had its turn in it).
  bool drawsThisFrame() const;

  /// Saves the last drawn frame as a PNG (headless: at once; in a window: at the end of the
  /// next frame, before it is shown). Off-screen, a module that draws only when asked draws the
  /// current state first when the frame that just ran was not drawn. False with a log line when
  /// it cannot be written.
  bool SaveScreenshot(const std::string& path);
  /// Copies the next drawn frame into a render texture at its end (a module that draws only when
  /// asked draws that frame). False with a log line when there is no renderer.
  bool CaptureFrame(const std::shared_ptr<RenderTexture>& texture);
  /// Frames drawn so far.
  long framesDrawn() const { return framesDrawn_; }

  // --- Sorting layers ---
  /// Sets the sorting layers, back to front ("Default" is added first when missing).
  void SetSortingLayers(const std::vector<std::string>& names);
  /// The place of a sorting layer in the list; an unknown name is added at the front-most place.
  int SortingLayerValue(const std::string& name);
  const std::vector<std::string>& sortingLayers() const { return sortingLayers_; }

  // --- Extra drawing ---
  /// A function called every frame to add items to the draw list (the interface toolkit submits
  /// its canvases this way, or through screen-space drawables). Returns an id for removal.
  int AddDrawSource(std::function<void(DrawList&)> source);
  void RemoveDrawSource(int id);

  // --- Assets ---
  /// A sprite made from a PNG under the assets folder ("sprites/gun.png"), cached by path and
  /// pixels per unit; null (logged once) when it cannot be read.
  std::shared_ptr<Sprite> LoadSprite(const std::string& assetPath, float pixelsPerUnit = 100.0f);

  /// The running engine's render module, or null.
  static RenderModule* Current();

  /// The last frame's draw list (tests look at it).
  const DrawList& drawList() const { return list_; }

 private:
  void DrawFrame();
  bool drewThisFrame() const;
  void Collect();
  void DrawCamera(Camera& camera);
  void DrawItem(const DrawList::Item& item);

  RenderSettings settings_;
  std::unique_ptr<Renderer> renderer_;
  DrawList list_;
  std::vector<std::string> sortingLayers_{"Default"};
  std::map<std::string, int> sortingIndex_{{"Default", 0}};
  std::vector<std::pair<int, std::function<void(DrawList&)>>> sources_;
  int nextSource_ = 1;
  std::map<std::pair<std::string, float>, std::shared_ptr<Sprite>> sprites_;
  long framesDrawn_ = 0;
  bool drawAsked_ = false;
  long drawnAtFrame_ = -1;  // the engine's frame count when a frame was last drawn
};

}  // namespace engine

#pragma once
// The screenshot taker, held by the global controller. Pictures of the play are copied off the
// drawing target into one of three render textures (the match's end, and two effect counts); the
// results screen can read them as an opaque picture of the screen's size. The object pool and the
// fighters' deaths ask for pictures, which this game does not take.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class Image;
class RenderTexture;
}  // namespace engine

namespace Brawler {

enum class ScreenType { gameover = 0, on25 = 1, on30 = 2 };

class Screenshot : public engine::Component {
 public:
  std::shared_ptr<engine::RenderTexture> gameOverRt;
  std::shared_ptr<engine::RenderTexture> on25RT;
  std::shared_ptr<engine::RenderTexture> on30RT;
  std::shared_ptr<engine::Image> tempTex;
  ScreenType activeType = ScreenType::gameover;
  bool screenTaken = false;
  bool on25Taken = false;
  bool on30Taken = false;
  bool capture = false;  // a frame is being copied into the active render texture
  bool ended = false;    // the canvases stay hidden after the picture

  virtual void TakeScreenshot() {}
  virtual void Take25Effects() {}
  virtual void Take30Effects() {}

  /// The match's end picture.
  std::shared_ptr<engine::Image> GetScreenshot() { return FromRenderTex(gameOverRt); }
  /// The latest effect picture taken, else the match's end picture.
  std::shared_ptr<engine::Image> GetGameplayScreen();
  /// The picture already made, else a new screen-sized opaque picture of the render texture's
  /// pixels (null without a render texture).
  std::shared_ptr<engine::Image> FromRenderTex(const std::shared_ptr<engine::RenderTexture>& rt);
  /// Takes a picture of the play into the active render texture: the match's input and head-up
  /// canvases are hidden for it and shown again afterwards unless `ended`.
  engine::Routine _Screenshot();
  /// Forgets the pictures taken and frees the one made.
  void DestroyScreenshot();

  void OnDisable() override;

 private:
  std::shared_ptr<engine::RenderTexture>& ActiveTexture();
  bool& ActiveTaken();
  /// Asks the drawing layer for the next frame; sets `capture` when it will come.
  void BeginCapture();
  /// Clears `capture` once the frame is in.
  void CheckCaptured();

  long capturesBefore_ = 0;
};

}  // namespace Brawler

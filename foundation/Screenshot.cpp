/*
 * Takes a picture of the play over several frames and hands it out as an image. The coroutine
 * hides the canvases, BeginCapture requests a copy into the texture that activeType selects, and
 * CheckCaptured polls that texture's capture count. The getters convert a texture once and keep
 * the result in tempTex, which all three textures share. activeType must stay the same while a
 * capture is pending, or the poll would watch another texture.
 */
#include "foundation/Screenshot.h"

#include "foundation/IGameplayCanvases.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/render/Image.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderTexture.h"

namespace Brawler {

std::shared_ptr<engine::Image> Screenshot::GetGameplayScreen() {
  // The flags are tested from the higher effect count down, so with both set the on30 picture
  // wins.
  if (on30Taken) return FromRenderTex(on30RT);
  if (on25Taken) return FromRenderTex(on25RT);
  return FromRenderTex(gameOverRt);
}

std::shared_ptr<engine::Image> Screenshot::FromRenderTex(const std::shared_ptr<engine::RenderTexture>& rt) {
  // The kept picture is returned whichever texture is passed; DestroyScreenshot must run before a
  // different one can be read.
  if (tempTex) return tempTex;
  if (!rt) return nullptr;
  tempTex = rt->ToOpaqueImage(engine::Screen::width(), engine::Screen::height());
  return tempTex;
}

engine::Routine Screenshot::_Screenshot() {
  co_await engine::Seconds(0.15f);
  auto* canvases = engine::FindObjectOfType<IGameplayCanvases>();
  if (canvases) canvases->SetCanvases(false);
  co_await engine::EndOfFrame();
  BeginCapture();
  // If BeginCapture could not start, capture is false here and the canvases come back without
  // waiting.
  while (capture) {
    co_await engine::NextFrame();
    CheckCaptured();
  }
  // The referee may have gone with its scene while the picture was taken.
  canvases = engine::FindObjectOfType<IGameplayCanvases>();
  if (!ended && canvases) canvases->SetCanvases(true);
}

void Screenshot::DestroyScreenshot() {
  screenTaken = false;
  on25Taken = false;
  on30Taken = false;
  tempTex.reset();
}

void Screenshot::OnDisable() {
  StopAllCoroutines();
  // The stopped coroutine can no longer clear this flag itself.
  capture = false;
  DestroyScreenshot();
}

std::shared_ptr<engine::RenderTexture>& Screenshot::ActiveTexture() {
  switch (activeType) {
    case ScreenType::on25:
      return on25RT;
    case ScreenType::on30:
      return on30RT;
    case ScreenType::gameover:
      break;
  }
  return gameOverRt;
}

bool& Screenshot::ActiveTaken() {
  switch (activeType) {
    case ScreenType::on25:
      return on25Taken;
    case ScreenType::on30:
      return on30Taken;
    case ScreenType::gameover:
      break;
  }
  return screenTaken;
}

void Screenshot::BeginCapture() {
  engine::RenderModule* render = engine::RenderModule::Current();
  if (!render || !render->ready()) {
    engine::Log::Warning("Screenshot: nothing draws the game, no picture taken");
    return;
  }
  std::shared_ptr<engine::RenderTexture>& rt = ActiveTexture();
  if (!rt || rt->width() != render->width() || rt->height() != render->height())
    rt = std::make_shared<engine::RenderTexture>(render->width(), render->height());
  // The count is noted before the request, so any later difference means that the requested frame
  // has arrived.
  capturesBefore_ = rt->captures();
  capture = render->CaptureFrame(rt);
}

void Screenshot::CheckCaptured() {
  const std::shared_ptr<engine::RenderTexture>& rt = ActiveTexture();
  if (!capture || !rt || rt->captures() == capturesBefore_) return;
  ActiveTaken() = true;
  capture = false;
}

}  // namespace Brawler

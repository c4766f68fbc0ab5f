/*
 * Turns the engine's live drawables into a finished frame. OnRender decides whether a frame is
 * due, and DrawFrame then gathers items into list_, walks the sorted list once per camera for
 * world items and once more for screen items. DrawItem puts the renderer's state back after each
 * item, so items do not depend on their neighbours. Requests travel through drawAsked_, and
 * drawnAtFrame_ records which engine frame was last drawn, so that a screenshot can tell whether
 * the picture is current.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/EffectLayer.h"
#include "platform/render/EffectVolume.h"
#include "platform/render/Sprite.h"

namespace engine {

RenderModule::RenderModule(RenderSettings settings) : settings_(std::move(settings)) {
  if (!settings_.headless) {
    renderer_ = Renderer::CreateWindowed(settings_.title, settings_.width, settings_.height);
    if (!renderer_) Log::Warning("RenderModule: no window; drawing off-screen instead");
  }
  // Serves both headless runs and a window that could not be opened. If this fails as well,
  // width() and height() fall back to the settings, so Screen still gets a size.
  if (!renderer_) renderer_ = Renderer::CreateOffscreen(settings_.width, settings_.height);
  if (!renderer_) Log::Error("RenderModule: no renderer; nothing will be drawn");
  Screen::SetSize(width(), height());
}

RenderModule::~RenderModule() = default;

RenderModule* RenderModule::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<RenderModule>() : nullptr;
}

int RenderModule::width() const { return renderer_ ? renderer_->width() : settings_.width; }
int RenderModule::height() const { return renderer_ ? renderer_->height() : settings_.height; }

void RenderModule::SetSortingLayers(const std::vector<std::string>& names) {
  sortingLayers_.clear();
  sortingIndex_.clear();
  // {"Back", "Front"} gives Default 0, Back 1, Front 2, while {"Back", "Default"} keeps the
  // caller's order: Back 0, Default 1.
  if (std::find(names.begin(), names.end(), "Default") == names.end()) {
    sortingLayers_.push_back("Default");
    sortingIndex_["Default"] = 0;
  }
  for (const std::string& name : names) {
    // A repeated name keeps its first place. Skipping it keeps each index equal to the name's
    // position in sortingLayers_.
    if (sortingIndex_.count(name)) continue;
    sortingIndex_[name] = static_cast<int>(sortingLayers_.size());
    sortingLayers_.push_back(name);
  }
}

int RenderModule::SortingLayerValue(const std::string& name) {
  auto it = sortingIndex_.find(name);
  if (it != sortingIndex_.end()) return it->second;
  Log::Warning("RenderModule: unknown sorting layer '" + name + "' added in front of the others");
  int value = static_cast<int>(sortingLayers_.size());
  sortingLayers_.push_back(name);
  sortingIndex_[name] = value;
  return value;
}

int RenderModule::AddDrawSource(std::function<void(DrawList&)> source) {
  // Ids count up from 1 and are not reused after a removal, so a stale id cannot remove a newer
  // source.
  int id = nextSource_++;
  sources_.emplace_back(id, std::move(source));
  return id;
}

void RenderModule::RemoveDrawSource(int id) {
  std::erase_if(sources_, [id](const auto& s) { return s.first == id; });
}

namespace {
// A picture's ".sprite.json" beside it: {"border": [left, bottom, right, top], "uiPixelsPerUnit": n}.
void ReadSpriteInfo(Sprite& sprite, const std::string& assetPath) {
  // Swaps what follows the last dot: "sprites/gun.png" looks for "sprites/gun.sprite.json". A
  // picture without such a file is normal and returns silently.
  const std::string infoPath = assetPath.substr(0, assetPath.rfind('.')) + ".sprite.json";
  std::ifstream in(Assets::Path(infoPath));
  if (!in) return;
  try {
    const auto j = nlohmann::json::parse(in);
    if (auto b = j.find("border"); b != j.end() && b->is_array() && b->size() == 4) {
      std::array<float, 4> border{};
      // Negative borders become 0. An element that is not a number throws before setBorder runs,
      // so the sprite keeps its border, and uiPixelsPerUnit is not read either.
      for (size_t i = 0; i < 4; ++i) border[i] = std::max(0.0f, (*b)[i].get<float>());
      sprite.setBorder(border);
    }
    if (auto u = j.find("uiPixelsPerUnit"); u != j.end() && u->is_number()) sprite.setUiPixelsPerUnit(u->get<float>());
  } catch (const std::exception& e) {
    Log::Warning("RenderModule: " + infoPath + " cannot be read: " + e.what());
  }
}
}  // namespace

std::shared_ptr<Sprite> RenderModule::LoadSprite(const std::string& assetPath, float pixelsPerUnit) {
  // The scale is part of the key, so one picture asked for at 100 and at 50 pixels per unit makes
  // two sprites.
  auto key = std::make_pair(assetPath, pixelsPerUnit);
  auto it = sprites_.find(key);
  if (it != sprites_.end()) return it->second;
  std::shared_ptr<Sprite> sprite;
  if (assetPath.find("..") != std::string::npos) {
    Log::Warning("RenderModule: sprite path '" + assetPath + "' leaves the assets folder");
  } else {
    sprite = Sprite::FromImage(Image::Load(Assets::Path(assetPath)), pixelsPerUnit);
    if (sprite) {
      sprite->setName(assetPath);
      ReadSpriteInfo(*sprite, assetPath);
    }
  }
  sprites_[key] = sprite;  // a missing sprite is remembered too, so it is reported once
  return sprite;
}

void RenderModule::Collect() {
  list_.Clear();
  Engine& engine = Engine::Get();
  for (Drawable* d : engine.FindObjectsOfType<Drawable>()) {
    engine.SafeCall(d, "Submit", [&] { d->Submit(list_, *this); });
  }
  auto sources = sources_;  // a source may remove itself
  // Walking the copy means that sources added or removed during this loop take effect at the next
  // Collect; one removed here by an earlier source still runs this time.
  for (auto& [id, source] : sources) {
    try {
      source(list_);
    } catch (const std::exception& e) {
      Log::Error(std::string("RenderModule: a draw source failed: ") + e.what());
    }
  }
  list_.Sort();
}

void RenderModule::DrawItem(const DrawList::Item& item) {
  Renderer& r = *renderer_;
  // Within DrawCamera the depth is 1, the viewport's clip. An item that pushes two more and throws
  // is cut back from 3 to 1, keeping the viewport.
  size_t clipDepth = r.clipDepth();
  Matrix2D space = r.space();
  bool yUp = r.spaceYUp();
  try {
    item.draw(r);
  } catch (const std::exception& e) {
    Log::Error(std::string("RenderModule: drawing failed: ") + e.what());
  }
  // Each item starts from the same state, whatever the one before it left.
  r.PopClipsTo(clipDepth);
  r.SetSpace(space, yUp);
  r.SetTint(Color::white());
  r.SetBlendMode(BlendMode::Alpha);
}

void RenderModule::DrawCamera(Camera& camera) {
  Renderer& r = *renderer_;
  Rect p = camera.pixelRect();
  // The viewport in the renderer's pixels (y down).
  r.SetScreenSpace();
  // pixelRect counts y upwards, hence the flip: on a 720 pixel high target, a viewport with y 0
  // and height 360 is clipped from row 360 down. The clip must precede ClearClip, which fills just
  // the clipped area.
  r.PushClipPixels(Rect(p.x, static_cast<float>(r.height()) - p.yMax(), p.width, p.height));
  if (camera.clearFlags() == CameraClearFlags::SolidColor) r.ClearClip(camera.backgroundColor());
  r.SetSpace(camera.WorldToPixels(), true);
  for (const auto& item : list_.items()) {
    if (item.key.space != DrawSpace::World) continue;
    // The mask with 31 keeps the shift within an int's bits; layer 33 therefore tests the same bit
    // as layer 1.
    if ((camera.cullingMask() & (1 << (item.key.objectLayer & 31))) == 0) continue;
    DrawItem(item);
  }
  EffectLayer* effects = camera.GetComponent<EffectLayer>();
  if (effects && effects->isActiveAndEnabled()) {
    auto volumes = Engine::Get().FindObjectsOfType<EffectVolume>();
    // Higher priorities are drawn later, over lower ones, and equal ones keep the order they were
    // found in.
    std::stable_sort(volumes.begin(), volumes.end(),
                     [](const EffectVolume* a, const EffectVolume* b) { return a->priority() < b->priority(); });
    Rect viewport(p.x, static_cast<float>(r.height()) - p.yMax(), p.width, p.height);
    for (EffectVolume* v : volumes) v->DrawOver(r, viewport);
  }
  r.SetScreenSpace();
  r.PopClipsTo(0);
}

bool RenderModule::drewThisFrame() const {
  Engine* engine = Engine::Current();
  return engine && drawnAtFrame_ == engine->time().frameCount;
}

bool RenderModule::drawsThisFrame() const {
  if (!renderer_) return false;
  return !settings_.drawOnlyWhenAsked || drawAsked_ || drewThisFrame();
}

void RenderModule::OnRender() {
  // The request is cleared before drawing, so one made while this frame is being drawn still
  // counts for the next.
  const bool asked = drawAsked_;
  drawAsked_ = false;
  if (settings_.drawOnlyWhenAsked && !asked) return;
  DrawFrame();
}

void RenderModule::DrawFrame() {
  if (!renderer_) return;
  Renderer& r = *renderer_;
  r.BeginFrame();
  Screen::SetSize(r.width(), r.height());
  Collect();
  auto cameras = Engine::Get().FindObjectsOfType<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  // Black behind everything, unless the first camera fills the whole target with its colour anyway.
  bool covered = false;
  if (!cameras.empty() && cameras.front()->clearFlags() == CameraClearFlags::SolidColor) {
    // Only the lowest camera can make the black fill needless, since it is drawn first. With a
    // 1280 x 720 target, a viewport starting at x 10 leaves a strip uncovered, so the black fill
    // stays.
    const Rect p = cameras.front()->pixelRect();
    covered = p.x <= 0.0f && p.y <= 0.0f && p.xMax() >= static_cast<float>(r.width()) &&
              p.yMax() >= static_cast<float>(r.height());
  }
  if (!covered) r.Clear(Color::black());
  for (Camera* camera : cameras) DrawCamera(*camera);
  r.SetScreenSpace();
  for (const auto& item : list_.items()) {
    if (item.key.space == DrawSpace::Screen) DrawItem(item);
  }
  r.EndFrame();
  ++framesDrawn_;
  drawnAtFrame_ = Engine::Get().time().frameCount;
}

bool RenderModule::SaveScreenshot(const std::string& path) {
  if (!renderer_) {
    Log::Error("RenderModule: no renderer, no screenshot");
    return false;
  }
  if (!renderer_->offscreen()) {
    // True here means that the save is queued; a failure to write shows up later, in the log
    // alone.
    renderer_->SavePngAtEndOfFrame(path);
    return true;
  }
  // DrawFrame calls Engine::Get, so it is tried only while an engine is current.
  if (settings_.drawOnlyWhenAsked && !drewThisFrame() && Engine::Current()) DrawFrame();
  return renderer_->SavePng(path);
}

bool RenderModule::CaptureFrame(const std::shared_ptr<RenderTexture>& texture) {
  if (!renderer_ || !texture) {
    Log::Warning("RenderModule: no renderer, the frame cannot be captured");
    return false;
  }
  renderer_->CaptureAtEndOfFrame(texture);
  drawAsked_ = true;
  return true;
}

}  // namespace engine

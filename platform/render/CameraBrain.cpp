/*
 * Each update runs all the enabled virtual cameras, chooses one, blends towards it if the choice
 * has just changed, and writes the result to the real camera. The choice and the blend persist
 * between calls in `active_`, `previous_` and `output_`. Without a real camera the state is still
 * computed and kept, using a 16:9 aspect.
 */
#include "platform/render/CameraBrain.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

namespace engine {

void CameraBrain::LateUpdate() { ManualUpdate(ignoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void CameraBrain::ManualUpdate(float deltaTime) {
  Camera* camera = camera_.Get(gameObject());
  float aspect = camera ? camera->aspect() : 16.0f / 9.0f;
  VirtualCamera* best = nullptr;
  Engine& engine = Engine::Get();
  const unsigned long version = engine.searchVersionOf<VirtualCamera>();
  if (!camerasKnown_ || camerasVersion_ != version) {
    cameras_.clear();
    for (VirtualCamera* v : engine.FindObjectsOfType<VirtualCamera>()) cameras_.emplace_back(v);
    camerasVersion_ = version;
    camerasKnown_ = true;
  }
  for (const Ref<VirtualCamera>& ref : cameras_) {
    VirtualCamera* v = ref.get();
    if (!v) continue;
    // The losers are updated too, so the camera being blended away from has a current state below.
    v->UpdateCameraState(deltaTime, aspect, this);
    if (!best || v->priority() > best->priority() ||
        (v->priority() == best->priority() && v->activationOrder() > best->activationOrder())) {
      best = v;
    }
  }
  // With no candidate the real camera stays where it was last put.
  if (!best) {
    blending_ = false;
    return;
  }
  if (best != active_.get()) {
    // The first camera ever chosen has no predecessor, so it cuts in without a blend.
    if (active_ && defaultBlend_ > 0.0f) {
      previous_ = active_.get();
      blendFrom_ = output_;
      blendElapsed_ = 0.0f;
      blending_ = true;
    } else {
      blending_ = false;
    }
    if (active_) active_->live_ = false;
    active_ = best;
  }
  CameraState out = best->state();
  if (blending_) {
    blendElapsed_ += std::max(0.0f, deltaTime);
    float t = Mathf::SmoothStep(0.0f, 1.0f, blendElapsed_ / defaultBlend_);
    VirtualCamera* from = previous_.get();
    const CameraState& start = from && from->isActiveAndEnabled() ? from->state() : blendFrom_;
    // Saves the outgoing camera's state while it is enabled, so that if it is disabled or
    // destroyed midway the blend goes on from its last known place.
    if (from && from->isActiveAndEnabled()) blendFrom_ = start;
    out = CameraState::Lerp(start, best->state(), t);
    if (blendElapsed_ >= defaultBlend_) {
      blending_ = false;
      if (previous_) previous_->live_ = false;
      previous_ = nullptr;
    } else if (from) {
      from->live_ = true;
    }
  }
  best->live_ = true;
  output_ = out;
  if (camera) {
    camera->transform()->setPosition(out.finalPosition());
    camera->setOrthographicSize(out.lens.orthographicSize);
  }
}

}  // namespace engine

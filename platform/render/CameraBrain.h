#pragma once
// Sits on the real camera and drives it from the virtual cameras: each frame, after every
// LateUpdate, it updates every enabled virtual camera, picks the live one (highest priority;
// among equals the one switched on last), blends from the previous one over `defaultBlend`
// seconds, and moves the camera and sets its orthographic size. It also carries the impulses
// that shake the cameras.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/KeptSearch.h"
#include "platform/core/Object.h"
#include "platform/render/CameraState.h"
#include "platform/render/ImpulseManager.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain : public Component {
 public:
  float defaultBlend() const { return defaultBlend_; }
  void setDefaultBlend(float seconds) { defaultBlend_ = seconds; }
  /// Run on real time (menus and pauses) instead of game time.
  bool ignoreTimeScale() const { return ignoreTimeScale_; }
  void setIgnoreTimeScale(bool b) { ignoreTimeScale_ = b; }

  VirtualCamera* activeVirtualCamera() const { return active_.get(); }
  bool IsBlending() const { return blending_; }
  /// The state the camera was given last.
  const CameraState& outputState() const { return output_; }
  ImpulseManager& impulses() { return impulses_; }

  /// Updates the virtual cameras by `deltaTime` seconds and moves the camera (LateUpdate calls it).
  void ManualUpdate(float deltaTime);

  int ExecutionOrder() const override { return 10000; }
  void LateUpdate() override;

  template <class V>
  void Fields(V& v) {
    v("defaultBlend", defaultBlend_);
    v("ignoreTimeScale", ignoreTimeScale_);
  }

 private:
  float defaultBlend_ = 0.5f;
  bool ignoreTimeScale_ = false;
  Ref<VirtualCamera> active_;
  Ref<VirtualCamera> previous_;
  CameraState blendFrom_;
  CameraState output_;
  float blendElapsed_ = 0.0f;
  bool blending_ = false;
  ImpulseManager impulses_;
  KeptComponent<Camera> camera_;  // the camera beside it, asked for once instead of each frame
  // The enabled virtual cameras, searched again only when a change touched a virtual camera
  // (Engine::searchVersionOf).
  std::vector<Ref<VirtualCamera>> cameras_;
  unsigned long camerasVersion_ = 0;
  bool camerasKnown_ = false;
};

}  // namespace engine

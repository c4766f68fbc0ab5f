#pragma once
// A virtual-camera extension that shakes its camera with the impulses in flight (after the
// noise stage, as a position correction).
#include "platform/render/CameraExtension.h"

namespace engine {

class ImpulseListener : public CameraExtension {
 public:
  float gain() const { return gain_; }
  void setGain(float g) { gain_ = g; }
  /// The displacement added in the last update.
  Vector2 lastDisplacement() const { return last_; }

  void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                 float deltaTime) override;
  unsigned StagesRun() const override { return StageBit(CameraStage::Noise); }

  template <class V>
  void Fields(V& v) {
    v("gain", gain_);
  }

 private:
  float gain_ = 1.0f;
  Vector2 last_;
};

}  // namespace engine

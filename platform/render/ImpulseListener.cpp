/*
 * Once the noise stage has run, adds the impulses' displacement at the camera's final position,
 * times the gain, to its state.
 */
#include "platform/render/ImpulseListener.h"

#include "platform/core/Time.h"
#include "platform/render/CameraBrain.h"

namespace engine {

void ImpulseListener::PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                                float /*deltaTime*/) {
  if (stage != CameraStage::Noise) return;
  CameraBrain* brain = camera.brain();
  if (!brain) return;
  double now = brain->ignoreTimeScale() ? Time::unscaledTime() : Time::time();
  last_ = brain->impulses().GetDisplacement(state.finalPosition(), now) * gain_;
  // Added rather than assigned, so corrections already in the state are kept.
  state.positionCorrection += last_;
}

}  // namespace engine

#pragma once
// A component beside a virtual camera that adjusts its state after each pipeline stage, with a
// state of its own for every virtual camera it serves.
#include <memory>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/render/CameraState.h"

namespace engine {

class VirtualCamera;

class CameraExtension : public Component {
 public:
  /// Runs after `stage` of the camera's pipeline; a negative deltaTime means the camera has no
  /// valid previous state (it was just switched on or reset).
  virtual void PostPipelineStageCallback(VirtualCamera& camera, CameraStage stage, CameraState& state,
                                         float deltaTime) = 0;

  /// This extension's own state for one virtual camera (made on first use).
  template <class T>
  T& GetExtraState(const VirtualCamera& camera);

 private:
  struct ExtraBase {
    virtual ~ExtraBase() = default;
  };
  template <class T>
  struct Extra : ExtraBase {
    T value{};
  };
  std::unordered_map<int, std::unique_ptr<ExtraBase>> extra_;
  static int KeyOf(const VirtualCamera& camera);
};

}  // namespace engine

#include "platform/render/VirtualCamera.h"

namespace engine {

template <class T>
T& CameraExtension::GetExtraState(const VirtualCamera& camera) {
  auto& slot = extra_[KeyOf(camera)];
  if (!slot) slot = std::make_unique<Extra<T>>();
  return static_cast<Extra<T>&>(*slot).value;
}

inline int CameraExtension::KeyOf(const VirtualCamera& camera) { return camera.GetInstanceID(); }

}  // namespace engine

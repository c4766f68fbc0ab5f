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
  /// The stages after which the callback has anything to do (a bit per stage, StageBit), asked once
  /// when a camera looks its extensions up: the callback is not called after the others. The
  /// answer stays the same while the extension lives.
  virtual unsigned StagesRun() const { return kEveryStage; }
  static constexpr unsigned StageBit(CameraStage stage) { return 1u << static_cast<unsigned>(stage); }
  static constexpr unsigned kEveryStage = 0xFu;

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
  // The state asked for last and its camera's key: an extension mostly serves one camera, and asks
  // for its state after every stage.
  ExtraBase* lastExtra_ = nullptr;
  int lastKey_ = 0;
  static int KeyOf(const VirtualCamera& camera);
};

}  // namespace engine

#include "platform/render/VirtualCamera.h"

namespace engine {

template <class T>
T& CameraExtension::GetExtraState(const VirtualCamera& camera) {
  const int key = KeyOf(camera);
  if (!lastExtra_ || lastKey_ != key) {
    auto& slot = extra_[key];
    if (!slot) slot = std::make_unique<Extra<T>>();
    lastExtra_ = slot.get();
    lastKey_ = key;
  }
  return static_cast<Extra<T>&>(*lastExtra_).value;
}

inline int CameraExtension::KeyOf(const VirtualCamera& camera) { return camera.GetInstanceID(); }

}  // namespace engine

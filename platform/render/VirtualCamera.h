#pragma once
// A virtual camera: a description of how the real camera should look that the camera brain
// follows while this one is live (the enabled virtual camera of highest priority).
//
// Its body stage follows a target: a transform (plus an offset), or a target group, which it
// frames: it centres the group's weighted box and picks the orthographic size that shows it at
// `groupFramingSize` of the screen, between the least and greatest size. Position and size are
// damped. Extensions on the same object run after every stage.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/KeptSearch.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/CameraState.h"

namespace engine {

class CameraBrain;
class CameraExtension;
class TargetGroup;

enum class FramingMode { Horizontal = 0, Vertical = 1, HorizontalAndVertical = 2 };

/// The body stage's settings.
struct GroupFraming {
  Vector2 offset;                 // added to the followed position
  Vector2 damping{1.0f, 1.0f};    // seconds per axis
  float groupFramingSize = 0.8f;  // the part of the screen the group's box fills
  FramingMode framingMode = FramingMode::HorizontalAndVertical;
  float sizeDamping = 1.0f;  // seconds
  float minimumOrthoSize = 1.0f;
  float maximumOrthoSize = 5000.0f;
  template <class V>
  void Fields(V& v) {
    v("offset", offset);
    v("damping", damping);
    v("groupFramingSize", groupFramingSize);
    v("framingMode", framingMode);
    v("sizeDamping", sizeDamping);
    v("minimumOrthoSize", minimumOrthoSize);
    v("maximumOrthoSize", maximumOrthoSize);
  }
};

class VirtualCamera : public Component {
 public:
  int priority() const { return priority_; }
  void setPriority(int p) { priority_ = p; }
  Transform* follow() const { return follow_.get(); }
  void setFollow(Transform* t) { follow_ = t; }
  LensSettings& lens() { return lens_; }
  GroupFraming& framing() { return framing_; }

  /// The state computed in the last update.
  const CameraState& state() const { return state_; }
  /// Whether the brain shows this camera now (alone or in a blend).
  bool isLive() const { return live_; }
  /// The next update starts afresh (no damping from the old state).
  void InvalidateState() { previousValid_ = false; }
  bool previousStateIsValid() const { return previousValid_; }

  /// Computes this frame's state; the brain calls it. `aspect` is the real camera's.
  void UpdateCameraState(float deltaTime, float aspect, CameraBrain* brain = nullptr);
  /// The brain that is updating this camera (set during its update; null otherwise).
  CameraBrain* brain() const { return brain_; }

  void OnEnable() override;
  void OnDisable() override;
  /// When this camera was last switched on (the brain prefers the most recent among equals).
  long activationOrder() const { return activation_; }

  template <class V>
  void Fields(V& v) {
    v("priority", priority_);
    v("follow", follow_);
    v("lens", lens_);
    v("framing", framing_);
  }

 private:
  friend class CameraBrain;
  /// An extension of this object and the stages it runs after (CameraExtension::StagesRun).
  struct KeptExtension {
    Ref<CameraExtension> extension;
    unsigned stages = 0;
  };
  void RunExtensions(CameraStage stage, CameraState& state, float deltaTime);
  /// Looks this object's extensions up again when one came, went or was switched anywhere.
  void RefreshExtensions();
  /// Whether an update with this aspect would make the last state again and leave the transform as
  /// it is (the bits of every value the same).
  bool AtRest(float aspect) const;

  int priority_ = 10;
  Ref<Transform> follow_;
  KeptComponent<TargetGroup> group_;  // the followed object's group, if it has one
  LensSettings lens_;
  GroupFraming framing_;
  CameraState state_;
  float bodySize_ = 5.0f;  // the body stage's own (damped) size, before extensions change the lens
  bool previousValid_ = false;
  bool live_ = false;
  CameraBrain* brain_ = nullptr;
  long activation_ = 0;
  /// This object's extensions, looked up again when one came, went or was switched anywhere.
  std::vector<KeptExtension> extensions_;
  unsigned long extensionsVersion_ = 0;
  bool extensionsKnown_ = false;
};

}  // namespace engine

#pragma once
// The match camera's zoom limits from the level's width and the screen's shape: at its widest the
// view shows `levelWidth` on each side of its centre, and at its closest a little under half that.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

namespace Brawler::Matches {

class CameraSize : public engine::Component {
 public:
  /// No limit is ever made smaller than this (a minimised window, a level width of 0).
  static constexpr float kSmallestSize = 0.1f;

  engine::Ref<engine::VirtualCamera> cam;
  float levelWidth = 10.0f;
  float minMaxDelta = 0.0f;
  engine::Ref<engine::Camera> mainCam;

  template <class V>
  void Fields(V& v) {
    v("cam", cam);
    v("levelWidth", levelWidth);
    v("minMaxDelta", minMaxDelta);
    v("mainCam", mainCam);
  }

  struct Limits {
    float minimum = kSmallestSize;
    float maximum = kSmallestSize;
  };
  /// The limits for a screen of `width` x `height` pixels; none for an empty screen.
  static bool ComputeLimits(float levelWidth, float minMaxDelta, int width, int height, Limits& out);

  void Awake() override;
  /// Sets the framing's limits from the screen's size now.
  void Apply(int width, int height);

  float GetMinSize() const;
  float GetCurrentWidth() const;
  float GetCurrentSize() const;
  float GetAvgSize() const;

 private:
  engine::GroupFraming* Framing() const { return cam ? &cam->framing() : nullptr; }
};

/// Sets a virtual camera's size by the screen's shape: one size for squarish screens (tablets),
/// another for wide ones.
class CameraSizeChanger : public engine::Component {
 public:
  float iPadSize = 6.0f;
  float otherSize = 5.0f;
  float iPadRatio = 1.5f;
  engine::Ref<engine::VirtualCamera> virtCam;

  template <class V>
  void Fields(V& v) {
    v("iPadSize", iPadSize);
    v("otherSize", otherSize);
    v("iPadRatio", iPadRatio);
  }

  static float SizeFor(float aspect, float iPadSize, float otherSize, float iPadRatio) {
    return aspect <= iPadRatio ? iPadSize : otherSize;
  }
  void Start() override;
};

}  // namespace Brawler::Matches

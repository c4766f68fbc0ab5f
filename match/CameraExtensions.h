#pragma once
// The match camera's extensions, run by the rig after every stage of the virtual camera's
// pipeline: a pan down while the local fighter is low, an eased zoom, and a confiner that keeps
// the view inside the level's outline, sized by the eased zoom.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/CameraExtension.h"

namespace Brawler::Matches {

class CameraLookDown : public engine::CameraExtension {
 public:
  float downVelOffset = 0.0f;
  float yToCheck = -1.0f;
  float lerpSpeed = 0.05f;
  float maxDownOffset = 2.0f;
  float getBackSpeed = 0.0f;
  engine::Ref<engine::Rigidbody2D> rb;

  template <class V>
  void Fields(V& v) {
    v("downVelOffset", downVelOffset);
    v("yToCheck", yToCheck);
    v("lerpSpeed", lerpSpeed);
    v("maxDownOffset", maxDownOffset);
    v("getBackSpeed", getBackSpeed);
  }

  struct State {
    engine::Vector2 m_previousFramePos;
    float prevDeltaY = 0.0f;
  };

  void PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage, engine::CameraState& state,
                                 float deltaTime) override;
  unsigned StagesRun() const override { return StageBit(engine::CameraStage::Body); }
};

class CameraSmoothZoom : public engine::CameraExtension {
 public:
  float lerpSpeed = 0.1f;
  /// The eased orthographic size of the last update.
  float targetSize = 5.0f;

  template <class V>
  void Fields(V& v) {
    v("lerpSpeed", lerpSpeed);
  }

  struct State {
    float m_previousFrameSize = 0.0f;
  };

  void PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage, engine::CameraState& state,
                                 float deltaTime) override;
};

class CameraCustomConfiner : public engine::CameraExtension {
 public:
  enum class Mode { Confine2D = 0, Confine3D = 1 };
  /// Corrections of one update stop after this many passes (a shape smaller than the view).
  static constexpr int kMaxPasses = 12;

  Mode m_ConfineMode = Mode::Confine2D;
  engine::Ref<engine::Collider2D> m_BoundingShape2D;
  bool m_ConfineScreenEdges = true;
  engine::Ref<CameraSmoothZoom> zoom;
  std::vector<std::vector<engine::Vector2>> m_pathCache;

  template <class V>
  void Fields(V& v) {
    v("m_ConfineMode", m_ConfineMode);
    v("m_BoundingShape2D", m_BoundingShape2D);
    v("m_ConfineScreenEdges", m_ConfineScreenEdges);
    v("m_Damping", m_Damping);
    v("zoom", zoom);
  }

  struct State {
    engine::Vector2 m_previousDisplacement;
    float confinerDisplacement = 0.0f;
  };

  float damping() const { return m_Damping < 0.0f ? 0.0f : m_Damping; }
  void setDamping(float d) { m_Damping = d < 0.0f ? 0.0f : d; }
  /// There is a shape to confine to (this game has no 3D volumes, so only the 2D mode is).
  bool IsValid() const;
  bool CameraWasDisplaced(const engine::VirtualCamera& camera);
  void InvalidatePathCache() {
    m_pathCache.clear();
    sides_.clear();
  }

  /// The move that brings a point inside the shape (zero when it is inside).
  engine::Vector2 ConfinePoint(engine::Vector2 p);
  /// The move that brings the whole view (half-extents along the camera's axes) inside the shape.
  engine::Vector2 ConfineScreenEdges(engine::Vector2 p, engine::Vector2 halfUp, engine::Vector2 halfRight);
  /// Passes the last screen-edge correction took.
  int lastPasses = 0;

  void PostPipelineStageCallback(engine::VirtualCamera& camera, engine::CameraStage stage, engine::CameraState& state,
                                 float deltaTime) override;
  unsigned StagesRun() const override { return StageBit(engine::CameraStage::Body); }

 private:
  bool BuildCache();
  float m_Damping = 0.0f;
  /// Each cached path's corners with the differences the inside test and the nearest point take of
  /// them, made once with the path (the same floats as made from its points at every ask).
  struct Side {
    engine::Vector2 a;       // this corner
    engine::Vector2 toNext;  // the next corner less this one, and its squared length
    float toNextSqr;
    float prevY;  // the corner before: its y, and it less this one
    engine::Vector2 toPrev;
  };
  std::vector<std::vector<Side>> sides_;
};

}  // namespace Brawler::Matches

#include "platform/render/VirtualCamera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/CameraExtension.h"
#include "platform/render/TargetGroup.h"

namespace engine {

void VirtualCamera::OnEnable() {
  previousValid_ = false;
  activation_ = Time::frameCount() * 4096 + (GetInstanceID() & 4095);
}

void VirtualCamera::OnDisable() { live_ = false; }

void VirtualCamera::RunExtensions(CameraStage stage, CameraState& state, float deltaTime) {
  const unsigned bit = CameraExtension::StageBit(stage);
  for (const KeptExtension& kept : extensions_) {
    if (!(kept.stages & bit)) continue;
    CameraExtension* e = kept.extension.get();
    if (!e || !e->enabled()) continue;
    Engine::Get().SafeCall(e, "PostPipelineStageCallback",
                           [&] { e->PostPipelineStageCallback(*this, stage, state, deltaTime); });
  }
}

namespace {

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector2 a, Vector2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

}  // namespace

void VirtualCamera::RefreshExtensions() {
  // The extensions are kept between frames and looked up again, before the four stages, when one
  // came, went or was switched anywhere (an extension added during a stage joins from the next
  // frame; one destroyed or switched off is passed over at once).
  if (const unsigned long version = Engine::Get().searchVersionOf<CameraExtension>();
      !extensionsKnown_ || version != extensionsVersion_) {
    extensions_.clear();
    for (CameraExtension* e : GetComponents<CameraExtension>()) extensions_.push_back({e, e->StagesRun()});
    extensionsVersion_ = version;
    extensionsKnown_ = true;
  }
}

bool VirtualCamera::AtRest(float aspect) const {
  if (!previousValid_ || follow_.get() || !extensions_.empty()) return false;
  const Transform* self = transform();
  if (self->parent()) return false;  // its position is set through the parent's inverse
  // The update would look where the transform stands, damped from the last state's place by
  // nothing (a zero moves nothing, but turns a negative zero positive), with the lens's own size.
  const Vector2 at = self->localPosition();
  const float size = std::max(0.01f, lens_.orthographicSize);
  return std::isfinite(at.x) && std::isfinite(at.y) && SameBits(at, state_.rawPosition) &&
         SameBits(at + Vector2{}, at) && SameBits(state_.positionCorrection, Vector2{}) &&
         SameBits(state_.rotation, self->localRotation()) && SameBits(state_.aspect, aspect > 0 ? aspect : 1.0f) &&
         SameBits(state_.lens.orthographicSize, size) && SameBits(bodySize_, size);
}

void VirtualCamera::UpdateCameraState(float deltaTime, float aspect, CameraBrain* brain) {
  RefreshExtensions();
  // A camera that follows nothing and has no extensions, standing where its last state put it
  // (the spawn view waiting under the match camera), would make that state again and set its
  // transform where it is: it is left as it is.
  if (AtRest(aspect)) return;
  brain_ = brain;
  if (!previousValid_) deltaTime = -1.0f;
  CameraState s;
  s.aspect = aspect > 0 ? aspect : 1.0f;
  s.lens = lens_;
  s.rotation = transform()->rotation();

  // Body: where to look and, for a group, how much to show.
  Vector2 desired = transform()->position();
  float desiredSize = std::max(0.01f, lens_.orthographicSize);
  Transform* target = follow_.get();
  TargetGroup* group = target ? group_.Get(target->gameObject()) : nullptr;
  const bool framesGroup = group && !group->IsEmpty();  // asked once: nothing below changes the group
  if (framesGroup) {
    Rect box = group->BoundingBox();
    desired = box.center() + framing_.offset;
    float fill = std::clamp(framing_.groupFramingSize, 0.01f, 1.0f);
    float byHeight = box.height / 2.0f, byWidth = box.width / 2.0f / s.aspect;
    float half = framing_.framingMode == FramingMode::Horizontal ? byWidth
                 : framing_.framingMode == FramingMode::Vertical ? byHeight
                                                                 : std::max(byHeight, byWidth);
    float lo = std::max(0.01f, framing_.minimumOrthoSize);
    float hi = std::max(lo, framing_.maximumOrthoSize);
    desiredSize = std::clamp(half / fill, lo, hi);
  } else if (target) {
    desired = target->position() + framing_.offset;
  }
  if (deltaTime >= 0.0f) {
    s.rawPosition = state_.rawPosition + Damper::Damp(desired - state_.rawPosition, framing_.damping, deltaTime);
    if (framesGroup) {
      bodySize_ += Damper::Damp(desiredSize - bodySize_, framing_.sizeDamping, deltaTime);
    } else {
      bodySize_ = desiredSize;
    }
  } else {
    s.rawPosition = desired;
    bodySize_ = desiredSize;
  }
  s.lens.orthographicSize = bodySize_;

  RunExtensions(CameraStage::Body, s, deltaTime);
  RunExtensions(CameraStage::Aim, s, deltaTime);
  RunExtensions(CameraStage::Noise, s, deltaTime);
  RunExtensions(CameraStage::Finalize, s, deltaTime);

  state_ = s;
  previousValid_ = true;
  transform()->setPosition(s.rawPosition);
  brain_ = nullptr;
}

}  // namespace engine

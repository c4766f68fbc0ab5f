/*
 * Fills ComponentRegistry with the drawing components, pairing each C++ class with the string that
 * stands for it in data. It holds no state of its own, so the registry is the sole thing a call
 * changes, and data that names one of these components has to be read after the call.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/CameraConfiner.h"
#include "platform/render/CharacterAnimationHandler.h"
#include "platform/render/EffectLayer.h"
#include "platform/render/EffectVolume.h"
#include "platform/render/ImpulseListener.h"
#include "platform/render/ImpulseSource.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpringBone.h"
#include "platform/render/SpriteAnimation.h"
#include "platform/render/SpriteCycle.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShapeController.h"
#include "platform/render/SpriteShapeTest.h"
#include "platform/render/StarsMaterialAnimator.h"
#include "platform/render/TargetGroup.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/VirtualCamera.h"

namespace engine {

void RegisterRenderComponents() {
  // The string is a literal, not derived from the class. Renaming the class leaves the entry as it
  // is, while editing the string means that data written with the old one no longer matches it.
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<Animator>("Animator");
  ComponentRegistry::Register<CameraBrain>("CameraBrain");
  ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
  ComponentRegistry::Register<TargetGroup>("TargetGroup");
  ComponentRegistry::Register<CameraConfiner>("CameraConfiner");
  ComponentRegistry::Register<ImpulseSource>("ImpulseSource");
  ComponentRegistry::Register<ImpulseListener>("ImpulseListener");
  ComponentRegistry::Register<EffectLayer>("EffectLayer");
  ComponentRegistry::Register<EffectVolume>("EffectVolume");
  ComponentRegistry::Register<SpringBone>("SpringBone");
  ComponentRegistry::Register<SpriteAnimation>("SpriteAnimation");
  // No header included here is named after LifeTime; its declaration arrives through one of the
  // others. The same holds for LightsRotation, SpriteCycleParallax and AnimatorJump, so check
  // these four before dropping an include that looks unused.
  ComponentRegistry::Register<LifeTime>("LifeTime");
  ComponentRegistry::Register<StarsMaterialAnimator>("StarsMaterialAnimator");
  ComponentRegistry::Register<LightsRotation>("LightsRotation");
  ComponentRegistry::Register<SpriteCycle>("SpriteCycle");
  ComponentRegistry::Register<SpriteCycleParallax>("SpriteCycleParallax");
  ComponentRegistry::Register<CharacterAnimationHandler>("CharacterAnimationHandler");
  ComponentRegistry::Register<AnimatorJump>("AnimatorJump");
  ComponentRegistry::Register<SpriteShapeController>("SpriteShapeController");
  ComponentRegistry::Register<SpriteShapeTest>("SpriteShapeTest");
}

}  // namespace engine

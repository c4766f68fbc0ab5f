/*
 * Carries particles from birth to drawing. Update picks a clock and calls Step, which scales the
 * time, uses up the start delay, walks the emission cycles, moves the particles and ends the
 * system once emission is off and none are left. Three flags hold the state: playing_ lasts until
 * that end, emitting_ until emission is over, and paused_ holds Step back entirely. Random numbers
 * come from one generator, so adding or reordering draws changes what a given seed produces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderModule.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;
// Bounds both the emission cycles walked in one Step and the repeats of one burst.
constexpr int kMaxCyclesPerStep = 1000;
constexpr int kParticleCap = 100000;  // whatever the data says

float Uniform(std::mt19937& rng, float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
}  // namespace

void ParticleSystem::Awake() {
  rng_.reset();
  // A seed of 0 takes the instance ID into account, so that copies of one system draw differently.
  awakeSeed_ = seed_ != 0 ? seed_ : 0x9E3779B9u ^ static_cast<unsigned>(GetInstanceID());
}

// The generator is made at the first draw, from the seed Awake gave (none: the default seed), rather
// than with the system or at Awake: most pooled copies are woken and switched off without drawing,
// and filling a generator was 3% of a level's pool start.
std::mt19937& ParticleSystem::Rng() {
  if (!rng_) {
    if (awakeSeed_)
      rng_.emplace(*awakeSeed_);
    else
      rng_.emplace();
    awakeSeed_.reset();
  }
  return *rng_;
}

void ParticleSystem::OnEnable() {
  if (main_.playOnAwake) Restart();
}

// Ends the system without FinishStop, so neither onStopped nor the stop action runs when the
// object is switched off.
void ParticleSystem::OnDisable() {
  particles_.clear();
  playing_ = emitting_ = paused_ = false;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  std::vector<ParticleSystem*> all{this};
  if (!withChildren) return all;
  for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) {
    if (p != this) all.push_back(p);
  }
  return all;
}

// Begins a new cycle but leaves living particles alone, so those of an earlier run fade out beside
// the new ones.
void ParticleSystem::Restart() {
  playing_ = true;
  emitting_ = true;
  paused_ = false;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  // A fixed delay draws nothing (Pick), so it needs no generator.
  const FloatRange& delay = main_.startDelay;
  delay_ = std::max(0.0f, delay.min == delay.max ? delay.min : delay.Pick(Rng()));
}

// A paused system resumes where it was, one that is stopped or only waiting for its last particles
// starts over, and one still emitting is left as it is.
void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    if (p->paused_)
      p->paused_ = false;
    else if (!p->playing_ || !p->emitting_)
      p->Restart();
  }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  for (ParticleSystem* p : Family(withChildren)) {
    p->emitting_ = false;
    p->delay_ = 0.0f;
    p->paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) p->particles_.clear();
    // With particles left, Step finishes the stop once they are gone. The playing_ test keeps a
    // second Stop from announcing the end again.
    if (p->playing_ && p->particles_.empty()) p->FinishStop();
  }
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) {
    if (p->playing_) p->paused_ = true;
  }
}

void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

// Bypasses the emission settings, the delay and the flags; only the particle limit in Spawn holds
// it back.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Update() {
  float dt = main_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Step(dt);
}

void ParticleSystem::Step(float seconds) {
  if (paused_) return;
  float dt = std::max(0.0f, seconds) * std::max(0.0f, main_.simulationSpeed);
  if (playing_ && emitting_) {
    float left = dt;
    if (delay_ > 0.0f) {
      float used = std::min(delay_, left);
      delay_ -= used;
      left -= used;
    }
    // The floor gives every cycle some length, so each pass of the loop can use up time.
    float duration = std::max(main_.duration, 0.05f);
    for (int cycle = 0; left > 0.0f && emitting_ && cycle < kMaxCyclesPerStep; ++cycle) {
      // A step may cross the end of a cycle: with a duration of 1, time_ at 0.75 and 0.5 left, a
      // looping system emits over 0.75 to 1 and then over 0 to 0.25.
      float until = std::min(time_ + left, duration);
      EmitBetween(time_, until);
      // Short of the cycle's end the whole step is used: subtracting the rounded span instead can
      // leave a remainder too small to move time on, and the loop would spin to its cap.
      left = until < duration ? 0.0f : left - (until - time_);
      time_ = until;
      if (time_ >= duration) {
        if (main_.looping)
          time_ = 0.0f;
        else
          emitting_ = false;
      }
    }
  }
  // Runs even when nothing is playing, so particles made by Emit still move and age.
  Simulate(dt);
  if (playing_ && !emitting_ && particles_.empty()) FinishStop();
}

void ParticleSystem::EmitBetween(float from, float to) {
  if (!emission_.enabled) return;
  const double cap = std::clamp(main_.maxParticles, 0, kParticleCap);
  // Fractions of a particle wait for later steps: a rate of 10 over 0.25 seconds adds 2.5, of
  // which 2 are made and 0.5 is carried.
  rateCarry_ += std::max(0.0f, emission_.rateOverTime) * (to - from);
  // The carry is never below 0: under 1 it makes no particle (and no floor is asked for).
  double count = rateCarry_ < 1.0f ? 0.0 : std::floor(std::min<double>(rateCarry_, cap + 1.0));
  // The upper limit drops the backlog of a rate beyond the cap, which would otherwise pour out in
  // later steps.
  rateCarry_ = std::clamp(rateCarry_ - static_cast<float>(count), 0.0f, 1.0f);
  for (const ParticleBurst& b : emission_.bursts) {
    int cycles = std::clamp(b.cycles, 1, kMaxCyclesPerStep);
    for (int k = 0; k < cycles; ++k) {
      float at = b.time + static_cast<float>(k) * std::max(b.interval, 0.0f);
      // The start is included and the end is not, so a burst on the border of two steps fires
      // once. A burst at time 0 fires as each cycle begins.
      if (from <= at && at < to) count += std::max(0, b.count);
    }
  }
  int n = static_cast<int>(std::min(count, cap));
  for (int i = 0; i < n; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // A full system skips the new particle rather than replacing an old one; a limit of 0 or less
  // admits none.
  if (static_cast<int>(particles_.size()) >= std::min(main_.maxParticles, kParticleCap)) return;
  Vector2 position{}, direction{0.0f, 1.0f};
  if (shape_.enabled) {
    float radius = std::max(0.0f, shape_.radius);
    switch (shape_.shapeType) {
      case ParticleShapeType::Circle: {
        float a = Uniform(Rng(), 0.0f, std::clamp(shape_.arc, 0.0f, 360.0f) * Mathf::Deg2Rad);
        direction = {std::cos(a), std::sin(a)};
        float inner = 1.0f - Mathf::Clamp01(shape_.radiusThickness);
        // A thickness of 0.5 gives an inner share of 0.5, so the draw runs from 0.25 to 1 and its
        // root from 0.5 to 1.
        float r = radius * std::sqrt(Uniform(Rng(), inner * inner, 1.0f));  // even over the ring's area
        position = direction * r;
        break;
      }
      case ParticleShapeType::Cone: {
        float half = std::clamp(shape_.angle, 0.0f, 90.0f);
        // Angles are centred on straight up: a half angle of 25 gives 65 to 115 degrees.
        float a = (90.0f + Uniform(Rng(), -half, half)) * Mathf::Deg2Rad;
        direction = {std::cos(a), std::sin(a)};
        position = {Uniform(Rng(), -1.0f, 1.0f) * radius, 0.0f};
        break;
      }
      case ParticleShapeType::Edge:
        position = {Uniform(Rng(), -1.0f, 1.0f) * radius, 0.0f};
        break;
    }
  }
  Particle p;
  p.velocity = direction * main_.startSpeed.Pick(Rng());
  // World particles are placed once, here, and no longer follow the object. Local ones keep local
  // values, and Draw applies the object's matrix.
  if (main_.simulationSpace == ParticleSimulationSpace::World) {
    position = transform()->TransformPoint(position);
    p.velocity = transform()->TransformDirection(p.velocity);
  }
  p.position = position;
  // The minimum keeps the division of age by lifetime in Draw defined.
  p.lifetime = std::max(0.001f, main_.startLifetime.Pick(Rng()));
  p.startSize = std::max(0.0f, main_.startSize.Pick(Rng()));
  p.rotation = main_.startRotation.Pick(Rng());
  p.angularVelocity = lifetime_.rotationOverLifetime.Pick(Rng());
  p.startColor = main_.startColor;
  if (!main_.startColorRandom.colorKeys().empty() || !main_.startColorRandom.alphaKeys().empty()) {
    p.startColor = p.startColor * main_.startColorRandom.Evaluate(Uniform(Rng(), 0.0f, 1.0f));
  }
  p.frame = look_.frame.Pick(Rng());
  particles_.push_back(p);
}

namespace {
// One step of the particles that meet nothing: the living move, the dead are dropped, the others keep
// their order. Made once for each pull and drag, so that the loop asks neither per particle.
template <bool Falls, bool Drags>
size_t AdvanceFree(std::vector<Particle>& particles, float dt, Vector2 pull, float keep) {
  // Survivors slide down over the dead: if the second of three dies, the third moves into its slot
  // and 2 is returned. The caller must then cut the list to that size.
  size_t kept = 0;
  for (size_t i = 0, n = particles.size(); i < n; ++i) {
    Particle& p = particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    if constexpr (Falls) p.velocity += pull;
    if constexpr (Drags) p.velocity *= keep;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    if (kept != i) particles[kept] = p;
    ++kept;
  }
  return kept;
}
}  // namespace

void ParticleSystem::Simulate(float dt) {
  if (particles_.empty() || dt <= 0.0f) return;
  bool local = main_.simulationSpace == ParticleSimulationSpace::Local;
  // Most systems fall with no gravity: then there is no pull to turn into the system's space (a sine
  // and a cosine per system and frame) nor to add.
  const bool falls = main_.gravityModifier != 0.0f;
  Vector2 gravity = Vector2(0.0f, -kGravity * main_.gravityModifier);
  if (local && falls) gravity = transform()->InverseTransformDirection(gravity);
  const Vector2 pull = gravity * dt;
  const bool drags = lifetime_.drag > 0.0f;
  // A drag of 2 over 0.1 seconds keeps 0.8 of the velocity. The floor makes a strong drag stop a
  // particle instead of reversing it.
  float keep = std::max(0.0f, 1.0f - lifetime_.drag * dt);
  if (!(collision_.enabled && collisionQuery_)) {
    size_t kept = 0;
    if (falls)
      kept = drags ? AdvanceFree<true, true>(particles_, dt, pull, keep)
                   : AdvanceFree<true, false>(particles_, dt, pull, keep);
    else
      kept = drags ? AdvanceFree<false, true>(particles_, dt, pull, keep)
                   : AdvanceFree<false, false>(particles_, dt, pull, keep);
    particles_.resize(kept);
    return;
  }
  Matrix2D toWorld, toLocal;
  if (local) {
    toWorld = transform()->localToWorldMatrix();
    toLocal = toWorld.Inverse();
  }
  // Hits are reported after the loop, because a handler may call Emit or Clear and change the list
  // being walked.
  std::vector<ParticleCollisionHit> hits;
  for (Particle& p : particles_) {
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    if (falls) p.velocity += pull;
    if (drags) p.velocity *= keep;
    Vector2 from = p.position;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    Vector2 a = local ? toWorld.MultiplyPoint(from) : from;
    Vector2 b = local ? toWorld.MultiplyPoint(p.position) : p.position;
    ParticleCollisionHit hit;
    if (!collisionQuery_(a, b, hit)) continue;
    Vector2 normal = hit.normal.normalized();
    // Lifts the particle slightly off the surface, so that its next path does not begin on it.
    Vector2 at = hit.point + normal * 0.001f;
    Vector2 worldVelocity = local ? toWorld.MultiplyVector(p.velocity) : p.velocity;
    worldVelocity = Vector2::Reflect(worldVelocity, normal) * Mathf::Clamp01(collision_.bounce);
    p.position = local ? toLocal.MultiplyPoint(at) : at;
    p.velocity = local ? toLocal.MultiplyVector(worldVelocity) : worldVelocity;
    // A loss of 0.25 turns a lifetime of 4 into 3. A full loss leaves 0, and the particle is
    // erased below.
    p.lifetime -= p.lifetime * Mathf::Clamp01(collision_.lifetimeLoss);
    hits.push_back(hit);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  for (const ParticleCollisionHit& hit : hits) {
    if (onParticleCollision) onParticleCollision(hit);
    gameObject()->SendMessage("OnParticleCollision");
  }
}

// The flags are cleared before anyone is told, so a handler sees a stopped system and can call
// Play; the stop action still follows.
void ParticleSystem::FinishStop() {
  playing_ = false;
  emitting_ = false;
  paused_ = false;
  if (onStopped) Engine::Get().SafeCall(this, "onStopped", [&] { onStopped(); });
  switch (main_.stopAction) {
    case ParticleStopAction::Callback:
      gameObject()->SendMessage("OnParticleSystemStopped");
      break;
    case ParticleStopAction::Disable:
      gameObject()->SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      Object::Destroy(gameObject());
      break;
    case ParticleStopAction::None:
      break;
  }
}

void ParticleSystem::Draw(Renderer& r) {
  if (particles_.empty()) return;
  if (look_.look == ParticleLook::Image && look_.sprite != spriteLoaded_) {
    // The path is remembered before loading, so an image that gives nothing is not asked for again
    // in each frame.
    spriteLoaded_ = look_.sprite;
    RenderModule* module = RenderModule::Current();
    sprite_ = module && !look_.sprite.empty() ? module->LoadSprite(look_.sprite) : nullptr;
  }
  Matrix2D world = r.space();
  bool yUp = r.spaceYUp();
  if (main_.simulationSpace == ParticleSimulationSpace::Local)
    r.SetSpace(world * transform()->localToWorldMatrix(), yUp);
  Color tint = materialColor();
  bool sized = !lifetime_.sizeOverLifetime.empty();
  int tilesX = std::clamp(look_.tilesX, 1, 256), tilesY = std::clamp(look_.tilesY, 1, 256);
  int frames = tilesX * tilesY;
  for (const Particle& p : particles_) {
    float t = p.age / p.lifetime;
    float size = p.startSize * (sized ? lifetime_.sizeOverLifetime.Evaluate(t) : 1.0f);
    Color c = p.startColor * lifetime_.colorOverLifetime.Evaluate(t) * tint;
    if (size <= 0.0f || c.a <= 0.0f) continue;
    float h = size / 2;
    if (look_.look == ParticleLook::Circle) {
      r.FillCircle(p.position, h, c);
      continue;
    }
    Vector2 ax = Rotate({h, 0}, p.rotation * Mathf::Rad2Deg), ay = Rotate({0, h}, p.rotation * Mathf::Rad2Deg);
    Vector2 q[4] = {p.position - ax + ay, p.position + ax + ay, p.position + ax - ay, p.position - ax - ay};
    // An image look without a loaded sprite is drawn as plain squares.
    if (look_.look == ParticleLook::Square || !sprite_) {
      r.FillPolygon(q, c);
      continue;
    }
    // Frame i of n covers the values (i / n, (i + 1) / n]: (i + 1) / n shows frame i.
    int index = std::clamp(static_cast<int>(std::ceil(p.frame * frames - 1e-3f)) - 1, 0, frames - 1);
    UvRect whole = sprite_->uv();
    float du = (whole.u1 - whole.u0) / tilesX, dv = (whole.v1 - whole.v0) / tilesY;
    int col = index % tilesX, row = index / tilesX;
    UvRect uv{whole.u0 + du * col, whole.v0 + dv * row, whole.u0 + du * (col + 1), whole.v0 + dv * (row + 1)};
    r.DrawImageQuad(sprite_->image(), q, uv, c);
  }
  r.SetSpace(world, yUp);
}

}  // namespace engine

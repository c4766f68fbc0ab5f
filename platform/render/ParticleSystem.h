#pragma once
// A particle system: particles are emitted at a rate and in bursts from a shape, live for their
// lifetime, fall with gravity, and change size and colour over their life. It plays, stops
// (emitting, or emitting and clearing), pauses and clears, with or without its child systems.
//
// When it has stopped (nothing emitting and the last particle gone) it calls `onStopped` and,
// with the Callback stop action, sends "OnParticleSystemStopped" to its object; the Disable and
// Destroy actions switch off or destroy the object instead. Particle collisions need a query
// (the physics layer can plug in a ray cast): each hit bounces the particle, calls
// `onParticleCollision` and sends "OnParticleCollision".
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/render/AnimationCurve.h"
#include "platform/render/Drawable.h"
#include "platform/render/FloatRange.h"
#include "platform/render/Gradient.h"
#include "platform/render/Sprite.h"

namespace engine {

class GameObject;

enum class ParticleSimulationSpace { Local = 0, World = 1 };
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleStopBehavior { StopEmitting = 0, StopEmittingAndClear = 1 };
enum class ParticleShapeType { Circle = 0, Cone = 1, Edge = 2 };
enum class ParticleLook { Circle = 0, Square = 1, Image = 2 };

struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("count", count);
    v("cycles", cycles);
    v("interval", interval);
  }
};

struct ParticleMainModule {
  float duration = 5.0f;
  bool looping = true;
  FloatRange startDelay{0.0f};
  FloatRange startLifetime{5.0f};
  FloatRange startSpeed{5.0f};
  FloatRange startSize{1.0f};
  FloatRange startRotation{0.0f};  // radians, counter-clockwise
  Color startColor = Color::white();
  Gradient startColorRandom;  // with keys: each particle picks a colour of it at random
  float gravityModifier = 0.0f;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;
  bool playOnAwake = true;
  int maxParticles = 1000;
  ParticleStopAction stopAction = ParticleStopAction::None;
  template <class V>
  void Fields(V& v) {
    v("duration", duration);
    v("looping", looping);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startRotation", startRotation);
    v("startColor", startColor);
    v("startColorRandom", startColorRandom);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("simulationSpeed", simulationSpeed);
    v("useUnscaledTime", useUnscaledTime);
    v("playOnAwake", playOnAwake);
    v("maxParticles", maxParticles);
    v("stopAction", stopAction);
  }
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
  }
};

struct ParticleShapeModule {
  bool enabled = true;
  ParticleShapeType shapeType = ParticleShapeType::Circle;
  float radius = 1.0f;
  float radiusThickness = 1.0f;  // 1: anywhere in the disc, 0: on its edge
  float arc = 360.0f;            // degrees of the circle used, from the local x axis
  float angle = 25.0f;           // cone: spread in degrees around the local y axis
  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("shapeType", shapeType);
    v("radius", radius);
    v("radiusThickness", radiusThickness);
    v("arc", arc);
    v("angle", angle);
  }
};

struct ParticleLifetimeModule {
  AnimationCurve sizeOverLifetime;     // multiplier over 0..1 of the life (no keys: 1)
  Gradient colorOverLifetime;          // multiplier (no keys: white)
  FloatRange rotationOverLifetime{0};  // radians per second
  float drag = 0.0f;                   // fraction of the speed lost per second
  template <class V>
  void Fields(V& v) {
    v("sizeOverLifetime", sizeOverLifetime);
    v("colorOverLifetime", colorOverLifetime);
    v("rotationOverLifetime", rotationOverLifetime);
    v("drag", drag);
  }
};

struct ParticleLookModule {
  ParticleLook look = ParticleLook::Circle;
  std::string sprite;  // asset path of the image look
  int tilesX = 1;      // a texture sheet of tilesX x tilesY frames, read row by row
  int tilesY = 1;
  FloatRange frame{0.0f};  // the frame as a fraction 0..1 of the sheet, constant over the life
  template <class V>
  void Fields(V& v) {
    v("look", look);
    v("sprite", sprite);
    v("tilesX", tilesX);
    v("tilesY", tilesY);
    v("frame", frame);
  }
};

struct ParticleCollisionModule {
  bool enabled = false;
  float bounce = 0.5f;
  float lifetimeLoss = 0.0f;  // fraction of the lifetime lost per hit
  template <class V>
  void Fields(V& v) {
    v("enabled", enabled);
    v("bounce", bounce);
    v("lifetimeLoss", lifetimeLoss);
  }
};

struct ParticleCollisionHit {
  Vector2 point;
  Vector2 normal;
  GameObject* other = nullptr;
};

struct Particle {
  Vector2 position;  // local or world, by the simulation space
  Vector2 velocity;
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  float rotation = 0.0f;  // radians
  float angularVelocity = 0.0f;
  Color startColor = Color::white();
  float frame = 0.0f;
};

class ParticleSystem : public Drawable {
 public:
  using CollisionQuery = std::function<bool(Vector2 from, Vector2 to, ParticleCollisionHit& hit)>;

  ParticleMainModule& main() { return main_; }
  ParticleEmissionModule& emission() { return emission_; }
  ParticleShapeModule& shape() { return shape_; }
  ParticleLifetimeModule& lifetime() { return lifetime_; }
  ParticleLookModule& look() { return look_; }
  ParticleCollisionModule& collision() { return collision_; }

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  /// Emits particles at once, playing or not.
  void Emit(int count);

  /// Playing and not paused (still true while the last particles die after Stop).
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && emitting_ && !paused_; }
  bool isStopped() const { return !playing_; }
  bool isPaused() const { return paused_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle of the duration.
  float time() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  /// Called once each time the system has stopped.
  std::function<void()> onStopped;
  std::function<void(const ParticleCollisionHit&)> onParticleCollision;
  void SetCollisionQuery(CollisionQuery query) { collisionQuery_ = std::move(query); }
  /// Seeds the random draws (the same seed gives the same particles).
  void SetRandomSeed(unsigned seed) {
    awakeSeed_.reset();
    rng_.emplace(seed);
  }

  /// Advances the simulation by `seconds` (Update does this each frame).
  void Step(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Draw(Renderer& r) override;

  template <class V>
  void Fields(V& v) {
    Drawable::Fields(v);
    v("main", main_);
    v("emission", emission_);
    v("shape", shape_);
    v("lifetime", lifetime_);
    v("look", look_);
    v("collision", collision_);
    v("seed", seed_);
  }

 private:
  void Restart();
  void EmitBetween(float from, float to);
  void Spawn();
  void Simulate(float dt);
  void FinishStop();
  std::vector<ParticleSystem*> Family(bool withChildren);

  ParticleMainModule main_;
  ParticleEmissionModule emission_;
  ParticleShapeModule shape_;
  ParticleLifetimeModule lifetime_;
  ParticleLookModule look_;
  ParticleCollisionModule collision_;
  unsigned seed_ = 0;

  std::vector<Particle> particles_;
  /// The draws, from their seed on (a default-seeded generator if one is drawn from before any seed).
  std::optional<std::mt19937> rng_;
  /// The seed Awake gave, for the generator made at the first draw: a pooled copy that never emits
  /// never fills one (the same draws as a generator seeded at Awake).
  std::optional<unsigned> awakeSeed_;
  std::mt19937& Rng();
  CollisionQuery collisionQuery_;
  std::shared_ptr<Sprite> sprite_;
  std::string spriteLoaded_;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
  float delay_ = 0.0f;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;
};

}  // namespace engine

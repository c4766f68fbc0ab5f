#pragma once
// A copy of a physics world's bodies, shapes and joints as they stand, stepped on its own: the same
// collision rules (the layer matrix, ignored pairs, layers a body lets through) and nothing else, no
// game code before or after the step and no contact callbacks. Benchmarks step one beside a match to
// tell what the physics alone costs. Joint motors and limits keep the values they had when copied.
#include <cstddef>
#include <memory>

namespace engine {

class PhysicsWorld;

class WorldReplica {
 public:
  explicit WorldReplica(PhysicsWorld& world);
  ~WorldReplica();
  WorldReplica(const WorldReplica&) = delete;
  WorldReplica& operator=(const WorldReplica&) = delete;

  /// One step of `dt` seconds with the copied world's iterations.
  void Step(float dt);
  size_t bodyCount() const;
  size_t jointCount() const;
  /// Joints of a kind the copy does not know, left out.
  size_t jointsLeftOut() const { return jointsLeftOut_; }

 private:
  struct Native;
  std::unique_ptr<Native> native_;
  size_t jointsLeftOut_ = 0;
};

}  // namespace engine

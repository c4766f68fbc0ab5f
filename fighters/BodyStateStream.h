#pragma once
// The streamed state of one body of a networked fighter: its position, rotation, velocity and spin.
// The owner's device writes it; on the other device the body follows what arrives: it turns
// kinematic and takes each received state, moving on with the received speed until the next one.
// The joints on its object rest meanwhile (joints between bodies that are all moved by hand have
// nothing to do, and the physics engine does not solve them). While it follows, its touches with
// the fighters' bodies here are reported (a punch between them lands) but push nothing: each device
// moves only its own fighter, and a copy that arrives late, snapped into the fighter standing here,
// must not shove it away, which its owner's device never did. Switched off (offline, or once the
// fighter is dead) the body and its joints are its own again, and solid.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/net/NetworkStream.h"
#include "platform/physics/Joint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

class BodyStateStream : public engine::Component {
 public:
  /// The values of one state, in order: position, rotation, velocity, angular velocity.
  static constexpr std::size_t kValueCount = 4;
  /// The largest coordinate, speed and spin taken from the network.
  static constexpr float kMaxCoordinate = 10000.0f;
  static constexpr float kMaxSpeed = 1000.0f;
  static constexpr float kMaxSpin = 100000.0f;

  void Awake() override;
  void OnDisable() override;

  void Write(engine::NetworkStream& stream) const;
  /// Whether the values from `offset` on are a state that may be applied.
  static bool Fits(const engine::NetValues& values, std::size_t offset);
  /// Takes the next state of a stream whose values have been checked with Fits.
  void Read(engine::NetworkStream& stream);
  /// The body follows the received states.
  bool following() const { return following_; }
  /// Holds the body where it is, kinematic and with its joints at rest, to follow the states to come.
  void Follow();

 private:
  engine::Ref<engine::Rigidbody2D> body_;
  std::vector<engine::Ref<engine::Joint2D>> restingJoints_;
  bool following_ = false;
  engine::RigidbodyType2D typeBefore_ = engine::RigidbodyType2D::Dynamic;
  int passThroughBefore_ = 0;
};

}  // namespace Brawler

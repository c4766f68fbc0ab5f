/*
 * Sends a body's motion as four values and applies received ones to the matching body. Write and
 * Read must keep the same order, and Fits has to pass before Read takes the values. The first
 * state read while enabled starts the following, which saves the body's type and pass-through
 * layers and switches its joints off. OnDisable puts these back, and following_ tells it whether
 * there is anything to restore.
 */
#include "fighters/BodyStateStream.h"

#include <variant>

#include "fighters/FoundationServices.h"
#include "fighters/NetworkAuthority.h"
#include "platform/core/GameObject.h"

namespace Brawler {

namespace {

// A value of another type gives a null pointer here and is refused rather than throwing.
bool FloatFits(const engine::NetValue& value, float limit) {
  const auto* f = std::get_if<float>(&value);
  return f && NetworkAuthority::Fits(*f, limit);
}

bool VectorFits(const engine::NetValue& value, float limit) {
  const auto* v = std::get_if<engine::NetVector2>(&value);
  return v && NetworkAuthority::Fits(engine::Vector2{v->x, v->y}, limit);
}

}  // namespace

void BodyStateStream::Awake() { body_ = GetComponent<engine::Rigidbody2D>(); }

// Read calls this only while following_ is false: a second run would find the joints already off
// and save Kinematic as the type to return to.
void BodyStateStream::Follow() {
  following_ = true;
  restingJoints_.clear();
  for (engine::Joint2D* joint : gameObject()->GetComponents<engine::Joint2D>()) {
    // A joint that was already off is not recorded, so OnDisable will not switch it on.
    if (!joint->enabled()) continue;
    joint->setEnabled(false);
    restingJoints_.emplace_back(joint);
  }
  if (engine::Rigidbody2D* body = body_.get()) {
    typeBefore_ = body->bodyType();
    passThroughBefore_ = body->passThroughLayers();
    body->setBodyType(engine::RigidbodyType2D::Kinematic);
    body->setPassThroughLayers(static_cast<int>(FoundationServices::Settings().layerMask.bodyLayerMask));
  }
}

void BodyStateStream::OnDisable() {
  if (!following_) return;
  following_ = false;
  if (engine::Rigidbody2D* body = body_.get()) {
    // Keep the last received speed: the body carries on by itself from there.
    const engine::Vector2 velocity = body->velocity();
    const float spin = body->angularVelocity();
    body->setBodyType(typeBefore_);
    body->setPassThroughLayers(passThroughBefore_);
    body->setVelocity(velocity);
    body->setAngularVelocity(spin);
  }
  for (const auto& joint : restingJoints_)
    if (joint) joint->setEnabled(true);
  restingJoints_.clear();
}

void BodyStateStream::Write(engine::NetworkStream& stream) const {
  // Without a body zeros are sent, so a state still fills four values and whatever follows it in
  // the stream keeps its place.
  const engine::Rigidbody2D* body = body_.get();
  stream.SendNext(body ? body->position() : engine::Vector2{});
  stream.SendNext(body ? body->rotation() : 0.0f);
  stream.SendNext(body ? body->velocity() : engine::Vector2{});
  stream.SendNext(body ? body->angularVelocity() : 0.0f);
}

bool BodyStateStream::Fits(const engine::NetValues& values, std::size_t offset) {
  // With offset 3, at least 7 values are needed, since indices 3 to 6 are read below.
  if (values.size() < offset + kValueCount) return false;
  return VectorFits(values[offset], kMaxCoordinate) && FloatFits(values[offset + 1], kMaxCoordinate * 100) &&
         VectorFits(values[offset + 2], kMaxSpeed) && FloatFits(values[offset + 3], kMaxSpin);
}

void BodyStateStream::Read(engine::NetworkStream& stream) {
  // All four values are taken before the early return, so a disabled component still leaves the
  // stream at the next reader's value.
  const auto position = stream.ReceiveNext<engine::Vector2>();
  const auto rotation = stream.ReceiveNext<float>();
  const auto velocity = stream.ReceiveNext<engine::Vector2>();
  const auto spin = stream.ReceiveNext<float>();
  engine::Rigidbody2D* body = body_.get();
  if (!body || !enabled()) return;
  if (!following_) Follow();
  body->setPosition(position);
  body->setRotation(rotation);
  body->setVelocity(velocity);
  body->setAngularVelocity(spin);
}

}  // namespace Brawler

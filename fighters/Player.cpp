/*
 * Runs a ragdoll fighter: input, facing, balance, jumps, damage, death and its state over the
 * network. On the device that decides for it, FixedUpdate turns input into facing, leg motion and
 * forces on the chest; elsewhere the bodies follow the states read in OnSerializeNetworkView.
 * Ground and contact checks feed shared flags such as isGroundHit, touchSide and jumping, which
 * later calls read, so the order of calls matters. Awake gathers the streams before Start uses
 * them, and Death ends streaming, input and balance before Dissect loosens the joints.
 */
#include "fighters/Player.h"

#include <cmath>
#include <limits>

#include "fighters/BodyStateStream.h"
#include "fighters/ChildCollision.h"
#include "fighters/Dismemberment.h"
#include "fighters/FoundationServices.h"
#include "fighters/GunPosition.h"
#include "fighters/IResultsHandler.h"
#include "fighters/InputManager.h"
#include "fighters/MeleeCon.h"
#include "fighters/NetworkAuthority.h"
#include "foundation/RemoteCalls.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace Brawler::Person {

namespace {

// jumpTimer goes back to exactly 0 after a jump, so this tells whether JumpTimer is at rest.
bool NearlyZero(float value) { return std::abs(value) <= std::numeric_limits<float>::epsilon(); }

std::vector<engine::HingeJoint2D*> Raw(const std::vector<engine::Ref<engine::HingeJoint2D>>& refs) {
  std::vector<engine::HingeJoint2D*> out;
  for (const auto& r : refs)
    if (r) out.push_back(r.get());
  return out;
}

}  // namespace

// --- Lifecycle -------------------------------------------------------------------------------------

void Player::OnValidate() { Health::OnValidate(); }

void Player::SetBodyLayer(int layer) {
  for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true)) t->gameObject()->setLayer(layer);
}

void Player::Awake() {
  if (bodyLayer >= 0) SetBodyLayer(bodyLayer);
  Health::Awake();
  bodyStreams.clear();
  // The order found here is the layout of the streamed state: writer and reader walk this list in
  // turn, so both devices need the same parts in the same order.
  for (BodyStateStream* stream : GetComponentsInChildren<BodyStateStream>(true)) bodyStreams.emplace_back(stream);
  engine::NetworkView* view = networkView.get();
  // The view id must be set by now. A fighter taken for a local one has its streams switched off
  // here, and Start only lets enabled streams follow.
  if (NetworkAuthority::IsNetworked(view)) {
    view->SetObserved({this});
    if (view->IsMine()) LocalPlayerInstance = gameObject();
  } else {
    for (const auto& stream : bodyStreams) stream->setEnabled(false);
  }
  if (isLocalPlayer) LocalPlayerInstance = gameObject();
  if (!inputManager) inputManager = GetComponent<Managers::InputManager>();
  if (!gunPos) gunPos = GetComponent<GunPosition>();
  if (!iBalance.chestRb) iBalance.chestRb = GetComponent<engine::Rigidbody2D>();
}

void Player::Start() {
  pl = this;
  bodyRB.clear();
  for (engine::Rigidbody2D* rb : GetComponentsInChildren<engine::Rigidbody2D>(true)) bodyRB.emplace_back(rb);
  startScale = transform()->lossyScale();
  startHealth = health;
  legs.InitializeLegs();
  InitializeAnimation();
  chestT = iBalance.chestRb ? iBalance.chestRb->transform() : transform();
  childCol = GetComponentsInChildren<ChildCollision>(true);
  joints = GetComponentsInChildren<engine::HingeJoint2D>(true);
  if (engine::NetworkView* view = networkView.get(); NetworkAuthority::IsNetworked(view)) {
    // The room's first player fights on the body layer, the other on the enemy's.
    const auto& layers = FoundationServices::Settings().layerMask;
    SetBodyLayer(view->OwnerActorNumber() == 1 ? layers.bodyLayer : layers.enemyBodyLayer);
    // Another device's fighter moves only by its streamed states: until the first one comes it is
    // held where it was made, not left limp to fall onto whoever stands beside it.
    if (!view->IsMine())
      for (const auto& stream : bodyStreams)
        if (stream && stream->enabled() && !stream->following()) stream->Follow();
  }
  gravityHash.clear();
  // DjetPackEnd looks the scales up by object name, so the parts need distinct names that do not
  // change after Start.
  for (engine::Rigidbody2D* rb : Bodies()) gravityHash[rb->gameObject()->name()] = rb->gravityScale();
}

void Player::OnDestroy() {
  // Another fighter may have taken the slot since; that one is left in place.
  if (LocalPlayerInstance == gameObject()) LocalPlayerInstance = nullptr;
}

std::vector<engine::Rigidbody2D*> Player::Bodies() const { return BodyRB(); }

void Player::Update() {
  if (!alive && transform()->position().y < kFallOutHeight) gameObject()->SetActive(false);
  // Staying upright follows maintainHeight, so a fighter that MidAirRotationControl gives up on is
  // no longer held from the next frame. During a djet boost the last value stays.
  if (!isDjetBoost) iBalance.keepUpRight = iBalance.maintainHeight;
  // A fighter attached to a parent keeps the scale it gets there; once it is free again, the size
  // from Start is restored.
  if (!transform()->parent()) {
    const engine::Vector2 scale = transform()->lossyScale();
    if (scale.x != startScale.x || scale.y != startScale.y) transform()->setLocalScale(startScale);
  }
  MidAirBalance();
  MidAirRotationControl();
}

// Input comes first because later calls read its flags. GetHeight renews isGroundHit before
// CharacterStop uses it, while the walk still sees the last step's value. Jump uses the last
// step's touchSide, and CheckForPlatform runs after it, so that a jump just started is not ended
// by the ground it leaves. Before the game starts the fighter balances but takes no input.
void Player::FixedUpdate() {
  // On the other player's device the bodies follow the streamed states only.
  if (!IsOurs()) return;
  if (IsGameStart) InputHandler();
  if (IsGameStart) WalkAnimationHandler();
  GetHeight();
  KeepUpRight();
  CharacterStopTimer();
  CharacterStop();
  if (IsGameStart) SideMovement();
  CharacterGetUp();
  if (IsGameStart) {
    Jump(iMove.directionNull);
    SideCheck();
  }
  CheckForPlatform();
  if (alive) ClampVelocity();
}

// --- Online ----------------------------------------------------------------------------------------

bool Player::IsOurs() const { return NetworkAuthority::IsOurs(networkView.get()); }

void Player::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  Health::RegisterRpcs(rpcs);
  rpcs.Add(RemoteCalls::MoveToTheLeft, [this](const engine::RpcInfo& info) {
    if (NetworkAuthority::FromController(networkView.get(), info, RemoteCalls::MoveToTheLeft.name)) MoveToTheLeft();
  });
  rpcs.Add(RemoteCalls::MoveToTheRight, [this](const engine::RpcInfo& info) {
    if (NetworkAuthority::FromController(networkView.get(), info, RemoteCalls::MoveToTheRight.name)) MoveToTheRight();
  });
  rpcs.Add(RemoteCalls::UseLimits, [this](bool b, const engine::RpcInfo& info) {
    if (NetworkAuthority::FromController(networkView.get(), info, RemoteCalls::UseLimits.name)) UseLimits(b);
  });
}

bool Player::StateFits(const engine::NetValues& values) const {
  // Each part takes kValueCount values and the aim one more, so 10 parts need 10 * kValueCount +
  // 1.
  if (values.size() != bodyStreams.size() * BodyStateStream::kValueCount + 1) return false;
  for (size_t i = 0; i < bodyStreams.size(); ++i) {
    const std::size_t at = i * BodyStateStream::kValueCount;
    if (!BodyStateStream::Fits(values, at)) return false;
    const auto& position = std::get<engine::NetVector2>(values[at]);
    if (streamBounds_ && !streamBounds_->Contains(engine::Vector2{position.x, position.y})) return false;
  }
  const auto* aim = std::get_if<engine::NetVector2>(&values.back());
  return aim && NetworkAuthority::Fits(engine::Vector2{aim->x, aim->y}, 2.0f);
}

void Player::OnSerializeNetworkView(engine::NetworkStream& stream, const engine::RpcInfo& info) {
  if (!streamState) return;
  if (stream.IsWriting()) {
    // Checked for all parts before the first write, so that a state goes out whole or not at all.
    for (const auto& body : bodyStreams)
      if (!body) return;  // a part is gone: no state is whole any more
    for (const auto& body : bodyStreams) body->Write(stream);
    stream.SendNext(gunPos ? gunPos->joystick : engine::Vector2{});
    return;
  }
  // The whole state is checked before any part reads from it, so a misfit does not leave the body
  // half updated.
  if (!StateFits(stream.Values())) {
    // A peer of another build, or a forged state: dropped, with a line now and then.
    if (droppedStates_++ % 500 == 0)
      NetworkAuthority::Refuse(info, "the fighter's state", "it does not fit this fighter");
    return;
  }
  for (const auto& body : bodyStreams) {
    if (body) {
      body->Read(stream);
    } else {
      for (size_t i = 0; i < BodyStateStream::kValueCount; ++i) stream.ReceiveNext<float>();
    }
  }
  const engine::Vector2 aim = stream.ReceiveNext<engine::Vector2>();
  if (GunPosition* holder = gunPos.get()) holder->ReadAim(aim);
}

// From here on OnSerializeNetworkView neither writes nor reads, so after a death the body is no
// longer matched between devices.
void Player::StopStreaming() {
  streamState = false;
  for (const auto& body : bodyStreams)
    if (body) body->setEnabled(false);
}

// --- Damage ----------------------------------------------------------------------------------------

void Player::TakeDamage(float damageTaken, const engine::Collision2D* col, float deathForce) {
  TakeDamageBase(damageTaken);
  if (!FoundationServices::IsThornsPlaying()) FoundationServices::Play(FighterSound::damageAudio);
  if (health > 0) return;
  engine::Vector2 point, normal;
  if (col && col->contactCount() > 0) {
    point = col->contacts[0].point;
    normal = col->contacts[0].normal;
  }
  Death(point, normal, deathForce);
}

void Player::TakeDamageNetwork(float damageTaken, engine::Vector2 hitPoint, engine::Vector2 normal, float deathForce,
                               int /*bodyRBid*/) {
  TakeDamageBase(damageTaken);
  if (!FoundationServices::IsThornsPlaying()) FoundationServices::Play(FighterSound::damageAudio);
  if (health <= 0) Death(hitPoint, normal, deathForce);
}

void Player::Death(engine::Vector2 point, engine::Vector2 normal, float deathForce) {
  // Further hits can arrive with health already at 0 or below; only the first one runs the death.
  if (!alive) return;
  StopStreaming();
  DisableShields();
  if (deathEffect) {
    if (auto* particles = deathEffect->GetComponent<engine::ParticleSystem>()) particles->Play();
  }
  iBalance.checkGround = false;
  iBalance.maintainHeight = false;
  iBalance.keepUpRight = false;
  if (inputManager) inputManager->setEnabled(false);
  FoundationServices::Play(FighterSound::deathAudio);
  if (GunPosition* gun = gunPos.get()) {
    gun->DropGun();
    gun->setEnabled(false);
  }
  alive = false;
  if (engine::Rigidbody2D* chest = ChestRB()) {
    // A zero point or normal means no known contact. With one, the push goes against the normal:
    // normal (-1, 0) and force 50 give (50, 0). Without one the chest is pushed the way it already
    // moves, and at rest not at all.
    const bool fromContact = (point.x != 0 || point.y != 0) && (normal.x != 0 || normal.y != 0);
    if (fromContact) {
      chest->AddForceAtPosition(normal * -deathForce, point, engine::ForceMode2D::Impulse);
    } else {
      const engine::Vector2 v = chest->velocity();
      if (v.sqrMagnitude() > 0) chest->AddForce(v.normalized() * deathForce, engine::ForceMode2D::Impulse);
    }
  }
  HealthSystem::IHealthDamageManager* ledger = GetHDM();
  // The tenth of a second lets the death impulse act on a body still in one piece. A missing
  // ledger counts as no tutorial, so the fighter comes apart then as well.
  if (!ledger || !ledger->IsTutorial()) Invoke("Dissect", 0.1f, [this] { Dissect(); });
}

void Player::Dissect() {
  // Shuffling and then taking the first entries breaks a random set without picking a joint twice.
  // The count must not exceed joints.size(), since it bounds the indexing below.
  HealthSystem::Dismemberment::Shuffle(joints, Random());
  const int count = HealthSystem::Dismemberment::JointsToBreak(lastDamage, static_cast<int>(joints.size()));
  for (int i = 0; i < count; ++i)
    if (joints[static_cast<size_t>(i)]) joints[static_cast<size_t>(i)]->setEnabled(false);
  for (const auto& spring : iMove.legsSJ)
    if (spring) spring->setEnabled(false);
  if (!FoundationServices::IsDeathmatchSession()) return;
  const auto* results = engine::FindObjectOfType<HealthSystem::IResultsHandler>();
  if (results && results->GameOver()) return;
  if (auto* fists = GetComponent<MeleeCon>()) fists->DisableHandsCols();
  std::vector<engine::Collider2D*> colliders;
  for (engine::Rigidbody2D* rb : BodyRB()) {
    rb->GetAttachedColliders(colliders);
    for (engine::Collider2D* c : colliders) c->setEnabled(false);
  }
}

// --- Facing ----------------------------------------------------------------------------------------

void Player::InitializeAnimation() {
  const bool hasGun = gunPos && gunPos->hasGun;
  if (!hasGun) ChangeJointLimit(Raw(iAnimation.elbowJoints), iAnimation.elbowNormalMin, iAnimation.elbownNormalMax);
  if (flip)
    ChangeJointLimit(Raw(iAnimation.kneeJoints), iAnimation.kneeFlipMin, iAnimation.kneeFlipMax);
  else
    ChangeJointLimit(Raw(iAnimation.kneeJoints), iAnimation.kneeNormalMin, iAnimation.kneeNormalMax);
  for (const auto& sprite : iAnimation.spritesToFlip)
    if (sprite) sprite->setFlipX(flip);
  // FlipTransforms negates the springs' stiffness, so a fighter that starts facing right must not
  // go through it.
  if (flip) FlipTransforms();
  legs.flip = flip;
}

void Player::MoveToTheLeft() {
  flip = true;
  ApplyFacing();
}

void Player::MoveToTheRight() {
  flip = false;
  ApplyFacing();
}

// Meant for a real change of side: FlipTransforms negates stiffness on each pass, so a repeat for
// the same side can turn the springs round. InputHandler calls Turn only when the facing differs
// from the pressed direction. With a gun in hand the elbow limits are left as they are.
void Player::ApplyFacing() {
  const bool hasGun = gunPos && gunPos->hasGun;
  if (!hasGun) {
    if (flip)
      ChangeJointLimit(Raw(iAnimation.elbowJoints), iAnimation.elbowFlipMin, iAnimation.elbowFlipMax);
    else
      ChangeJointLimit(Raw(iAnimation.elbowJoints), iAnimation.elbowNormalMin, iAnimation.elbownNormalMax);
  }
  if (flip)
    ChangeJointLimit(Raw(iAnimation.kneeJoints), iAnimation.kneeFlipMin, iAnimation.kneeFlipMax);
  else
    ChangeJointLimit(Raw(iAnimation.kneeJoints), iAnimation.kneeNormalMin, iAnimation.kneeNormalMax);
  for (const auto& sprite : iAnimation.spritesToFlip)
    if (sprite) sprite->setFlipX(flip);
  FlipTransforms();
  legs.flip = flip;
}

void Player::FlipTransforms() {
  for (const auto& t : iAnimation.transformToFlip) {
    if (!t) continue;
    const engine::Vector2 s = t->localScale();
    // The sign is written, not multiplied, and the width becomes exactly 1: (1, 0.8) turns into
    // (-1, 0.8). A transform listed here therefore needs a width of 1 to begin with.
    t->setLocalScale({flip ? -1.0f : 1.0f, s.y});
    // Once per mirrored transform: with an even count the hanging parts keep their side.
    for (const auto& chain : iAnimation.springManager)
      if (chain) chain->setStiffnessForce(-chain->stiffnessForce());
  }
}

void Player::ChangeJointLimit(const std::vector<engine::HingeJoint2D*>& array, float min, float max) {
  for (engine::HingeJoint2D* joint : array) {
    if (!joint) continue;
    joint->setLimits({min, max});
    if (!joint->useLimits()) joint->setUseLimits(true);
  }
}

// The first elbow stands for all of them. A two-handed gun takes the limits off and empty hands
// put them on; a one-handed gun keeps whatever is set. Nothing is sent when the state already
// fits.
void Player::LimitsSwitcher() {
  if (!alive || iAnimation.elbowJoints.empty() || !iAnimation.elbowJoints.front()) return;
  const bool limitsOn = iAnimation.elbowJoints.front()->useLimits();
  const bool hasGun = gunPos && gunPos->hasGun;
  if (hasGun && limitsOn && gunPos->twoHands)
    SendUseLimits(false);
  else if (!hasGun && !limitsOn)
    SendUseLimits(true);
}

void Player::SendUseLimits(bool b) {
  if (NetworkAuthority::IsNetworked(networkView.get()))
    networkView->Send(RemoteCalls::UseLimits, b);
  else
    UseLimits(b);
}

// In a room nothing turns here: flip changes when the call reaches the handler in RegisterRpcs, so
// the devices that receive it go through the same method.
void Player::Turn(bool left) {
  if (NetworkAuthority::IsNetworked(networkView.get()))
    networkView->Send(left ? RemoteCalls::MoveToTheLeft : RemoteCalls::MoveToTheRight);
  else if (left)
    MoveToTheLeft();
  else
    MoveToTheRight();
}

void Player::UseLimits(bool b) {
  for (const auto& joint : iAnimation.elbowJoints)
    if (joint && joint->useLimits() != b) joint->setUseLimits(b);
}

void Player::MoveLegs() { legs.MoveLegs(engine::Time::fixedDeltaTime()); }

void Player::FlipLegs() { legs.flip = flip; }

// --- Input and walking -----------------------------------------------------------------------------

void Player::InputHandler() {
  if (Managers::InputManager* input = inputManager.get(); input && input->isActiveAndEnabled()) {
    stepInput = input->TakeStep();
    leftPressed = stepInput.left;
    rightPressed = stepInput.right;
    if (stepInput.jump) jumpPressed = true;
  } else {
    stepInput = {};
    leftPressed = rightPressed = false;
  }
  if (!alive) {
    leftPressed = rightPressed = jumpPressed = false;
    return;
  }
  const bool facingLeft = !iAnimation.spritesToFlip.empty() && iAnimation.spritesToFlip.front()
                              ? iAnimation.spritesToFlip.front()->flipX()
                              : flip;
  if (leftPressed && !facingLeft)
    Turn(true);
  else if (rightPressed && facingLeft)
    Turn(false);
  LimitsSwitcher();
}

void Player::WalkAnimationHandler() {
  if ((leftPressed || rightPressed) && iBalance.isGroundHit) MoveLegs();
}

void Player::SideMovement() {
  if (!alive) return;
  engine::Rigidbody2D* chest = ChestRB();
  Managers::InputManager* input = inputManager.get();
  if (!chest || !input) return;
  // A boost lets the stick push on both axes, and in a djet boost letting go stops the chest at
  // once. Otherwise only the horizontal part counts.
  if (isDjetBoost || isGravityBoost) {
    const engine::Vector2 stick = stepInput.move;
    chest->AddForce(stick * iMove.horSpeed);
    if (isDjetBoost && stick.x == 0 && stick.y == 0) chest->setVelocity({});
  } else if (leftPressed || rightPressed) {
    chest->AddForce({stepInput.move.x * iMove.horSpeed, 0});
  }
}

// --- Balance ---------------------------------------------------------------------------------------

void Player::GetHeight() {
  // While jumping the ray is skipped, so the height spring does not work against the jump.
  if (!iBalance.checkGround || jumping) {
    iBalance.isGroundHit = false;
    return;
  }
  if (!alive) return;
  const engine::Vector2 origin = transform()->position();
  const auto walkable = static_cast<int>(FoundationServices::Settings().layerMask.walkableLayer);
  groundHit = engine::Physics2D::Raycast(origin, {0, -1}, iBalance.desiredHeight, walkable);
  iBalance.isGroundHit = static_cast<bool>(groundHit);
  engine::Rigidbody2D* chest = ChestRB();
  if (!iBalance.maintainHeight || !groundHit || !chest) return;
  groundHeight = groundHit.point.y;
  // A spring with look-ahead: the error is taken from where the chest will be after leadTime,
  // which damps the rise. With ground at 0, desiredHeight 1, leadTime 0.1 and the root at 0.85,
  // rest gives 0.15 and half the force up; rising at 2 gives -0.05 and a sixth of the force down.
  diff = groundHeight + iBalance.desiredHeight - (origin.y + chest->velocity().y * iBalance.leadTime);
  dist = std::abs(diff);
  pullM = std::clamp(dist / 0.3f, 0.0f, 1.0f);
  const float sign = diff >= 0 ? 1.0f : -1.0f;
  chest->AddForce({0, sign * iBalance.pullUpForce * pullM * engine::Time::fixedDeltaTime()},
                  engine::ForceMode2D::Impulse);
}

// Two opposite vertical forces, at points either side of the centre on the body's own up axis,
// turn it upright: they do not twist at 0 degrees and twist hardest at 90. What remains of their
// sum is additionalUpwardForce, which lifts.
void Player::KeepUpRight() {
  if (!alive) return;
  engine::Rigidbody2D* chest = ChestRB();
  if (!chest) return;
  if (iBalance.keepUpRight) {
    const engine::Vector2 centre = chest->position();
    const float angle = chest->rotation();
    const engine::Vector2 up = engine::Rotate({0, iBalance.uprightOffset}, angle);
    chest->AddForceAtPosition({0, iBalance.uprightForce + iBalance.additionalUpwardForce}, centre + up);
    chest->AddForceAtPosition({0, -iBalance.uprightForce}, centre - up);
  }
  if (iBalance.dampenAngularForce > 0)
    chest->setAngularVelocity(chest->angularVelocity() *
                              (1.0f - engine::Time::fixedDeltaTime() * iBalance.dampenAngularForce));
}

void Player::SetSpringFrequency(float frequency) {
  for (const auto& spring : iMove.legsSJ)
    if (spring && spring->frequency() != frequency) spring->setFrequency(frequency);
}

void Player::MidAirBalance() {
  if (!alive) return;
  engine::Rigidbody2D* chest = ChestRB();
  if (!chest) return;
  if (chest->velocity().y <= 0 || iBalance.isGroundHit) {
    iBalance.uprightForce = iBalance.downUpRightForce;
    SetSpringFrequency(iBalance.downSpringFreq);
  } else {
    iBalance.uprightForce = iBalance.midAirUpRightForce;
    SetSpringFrequency(iBalance.midAirSpringFreq);
  }
  if (iBalance.isGroundHit) iBalance.uprightForce = iBalance.standUpRightForce;
}

void Player::MidAirRotationControl() {
  if (!alive || !iBalance.maintainHeight || !jumping) return;
  const engine::Rigidbody2D* chest = ChestRB();
  if (!chest) return;
  // The z part of the rotation's quaternion: beyond +-0.5 the chest leans more than 60 degrees.
  const float z = std::sin(chest->rotation() * engine::Mathf::Deg2Rad * 0.5f);
  // At 61 degrees z is about 0.508 and the fighter gives up standing. It stays down until
  // CharacterGetUp sees left or right pressed together with ground contact.
  if (z < -0.5f || z > 0.5f) iBalance.maintainHeight = false;
}

void Player::CharacterGetUp() {
  if (alive && (leftPressed || rightPressed) && !iBalance.maintainHeight && touchGround) iBalance.maintainHeight = true;
}

// AfterPunch turns braking off and zeroes the timer; this turns it back on once charStopTimer
// seconds have passed.
void Player::CharacterStopTimer() {
  if (enableStop) return;
  stopTimer += engine::Time::fixedDeltaTime();
  if (stopTimer > FoundationServices::Settings().charStopTimer) {
    enableStop = true;
    stopTimer = 0;
  }
}

void Player::CharacterStop() {
  engine::Rigidbody2D* chest = ChestRB();
  if (!alive || !enableStop || !iBalance.isGroundHit || leftPressed || rightPressed || !chest) return;
  engine::Vector2 v = chest->velocity();
  if (v.x == 0) return;
  if (v.x > 0) {
    // Braking stops at zero instead of crossing it: with stopVel 0.5 a speed of 1.2 goes to 0.7,
    // 0.2 and 0. That last step clears the vertical speed as well.
    if (v.x - iMove.stopVel < 0)
      v = {};
    else
      v.x -= iMove.stopVel;
  } else {
    if (v.x + iMove.stopVel > 0)
      v = {};
    else
      v.x += iMove.stopVel;
  }
  chest->setVelocity(v);
}

// A soft limit: excess speed loses stopVel per step, so with maxVelX 5 and stopVel 0.5 a speed of
// 6 takes two steps to get back to 5. Falling speed is not limited.
void Player::ClampVelocity() {
  engine::Rigidbody2D* chest = ChestRB();
  if (!chest) return;
  engine::Vector2 v = chest->velocity();
  const engine::Vector2 before = v;
  if (v.x < -iMove.maxVelX)
    v.x += iMove.stopVel;
  else if (v.x > iMove.maxVelX)
    v.x -= iMove.stopVel;
  if (v.y > kMaxRiseSpeed) v.y -= iMove.stopVel / 1.5f;
  if (v.x != before.x || v.y != before.y) chest->setVelocity(v);
}

void Player::AfterPunch() {
  stopTimer = 0;
  enableStop = false;
}

// --- Jumps -----------------------------------------------------------------------------------------

bool Player::CanJump() const { return (touchSide && NearlyZero(jumpTimer)) || !jumping; }

// Needs the timer at rest or past kDoubleJumpAfter, so a press right after take-off cannot use up
// the second jump. Beside a wall, CanJump decides instead.
bool Player::CanDoubleJump() const {
  if (touchSide || doubleJumping) return false;
  return NearlyZero(jumpTimer) || jumpTimer > kDoubleJumpAfter;
}

void Player::Jump(engine::Vector2 direction) {
  if (!jumpPressed || !alive) {
    jumpPressed = false;
    return;
  }
  const bool canJump = CanJump();
  const bool canDouble = CanDoubleJump();
  if (canJump || canDouble) {
    FoundationServices::Play(FighterSound::jumpAudio);
    // The rise is set, not added, so a double jump in mid-fall climbs like one from the ground.
    // Beside a wall the sideways speed is dropped.
    if (engine::Rigidbody2D* chest = ChestRB())
      chest->setVelocity({touchSide ? 0.0f : chest->velocity().x, iMove.jumpForce});
    if (!canJump && canDouble) doubleJumping = true;
    jumping = true;
    if (jumpCo.IsRunning()) StopCoroutine(jumpCo);
    jumpCo = StartCoroutine(JumpTimer(direction));
  }
  // A press that could not be used is dropped, not saved for the landing.
  jumpPressed = false;
}

// While this runs CheckForPlatform leaves jumping set, so ground still touched at take-off does
// not end the jump. The reset to 0 at the end is what allows a wall jump again.
engine::Routine Player::JumpTimer(engine::Vector2 /*direction*/) {
  jumpTimer = 0;
  while (jumpTimer < kJumpTimerLength) {
    jumping = true;
    jumpTimer += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  jumpTimer = 0;
  jumpCo = {};
}

// --- Contacts --------------------------------------------------------------------------------------

void Player::SideCheck() {
  touchSide = false;
  for (const ChildCollision* sensor : childCol)
    if (sensor && sensor->touchSide) touchSide = true;
}

// Counts a contact only if the other collider's lowest point lies below the part. For a part at y
// 2, a floor from -1 to 1.5 counts and a ceiling from 2.3 to 3 does not.
bool Player::Footing(const ChildCollision& sensor) {
  const float partY = sensor.transform()->position().y;
  return sensor.AnyWalkable(
      [partY](const engine::Collider2D* other) { return other && other->bounds().min().y < partY; });
}

void Player::CheckForPlatform() {
  bool onGround = false, footing = false;
  for (const ChildCollision* sensor : childCol) {
    if (!sensor || !sensor->touchWalkable) continue;
    onGround = true;
    if (!footing && Footing(*sensor)) footing = true;
  }
  if (!childCol.empty()) touchGround = onGround;
  if (footing && !jumpCo.IsRunning()) {
    jumping = false;
    doubleJumping = false;
  }
}

// --- Trampolines, portals, boosts -------------------------------------------------------------------

void Player::SetTrampoline() {
  // Marked as jumping, the fighter is released by GetHeight, so the spring does not hold back the
  // bounce. jumpCo is not started, so the next footing can end it.
  jumping = true;
  StartCoroutine(TrampolineTimer());
}

engine::Routine Player::TrampolineTimer() {
  canTramp = false;
  float t = 0;
  const float cooldown = FoundationServices::Settings().trampolineCooldown;
  while (t < cooldown) {
    t += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  canTramp = true;
}

// Works in stages across physics steps: the bodies go kinematic while the chest glides to the
// portal, then sleep while the root is moved, and wake a step later to take the exit push. Only
// the x of destinationPoint is used; the height stays the chest's.
engine::Routine Player::DoodleJump(engine::BoxCollider2D* teleportCollider, engine::Vector2 destinationPoint,
                                   float forceAmount, engine::Vector2 vectorDirection, int suckSteps) {
  if (!alive) co_return;
  engine::Ref<engine::BoxCollider2D> portal = teleportCollider;
  isTeleporting = true;
  const std::vector<engine::Rigidbody2D*> bodies = Bodies();
  for (engine::Rigidbody2D* rb : bodies) rb->setIsKinematic(true);
  engine::Rigidbody2D* chest = ChestRB();
  engine::Rigidbody2D* portalBody = portal ? portal->attachedRigidbody() : nullptr;
  const float portalX = portalBody ? portalBody->position().x : (portal ? portal->transform()->position().x : 0.0f);
  if (chest && suckSteps > 0) {
    const float distance = vectorDirection.x > 0 ? portalX - chest->position().x : chest->position().x - portalX;
    // Moving right, a portal at 10, the chest at 8 and 4 steps give 0.5 per step. A chest already
    // past the portal has a negative distance and skips the glide.
    const float step = distance / static_cast<float>(suckSteps);
    const float sign = vectorDirection.x > 0 ? 1.0f : -1.0f;
    float moved = 0;
    while (distance > 0 && moved < distance) {
      chest->MovePosition({chest->position().x + sign * step, chest->position().y});
      moved += step;
      co_await engine::NextFixedStep();
    }
  }
  for (engine::Rigidbody2D* rb : bodies) rb->setIsKinematic(false);
  co_await engine::NextFixedStep();
  for (engine::Rigidbody2D* rb : bodies) rb->Sleep();
  transform()->setPosition({destinationPoint.x, chest ? chest->position().y : transform()->position().y});
  co_await engine::NextFixedStep();
  for (engine::Rigidbody2D* rb : bodies) rb->WakeUp();
  if (chest) chest->AddForce(vectorDirection * forceAmount);
  co_await engine::Seconds(0.15f);
  isTeleporting = false;
}

void Player::GravityPack() {
  iBalance.checkGround = false;
  isGravityBoost = true;
}

void Player::GravityPackEnd() {
  isGravityBoost = false;
  iBalance.checkGround = true;
}

void Player::DjetPack() {
  iBalance.checkGround = false;
  isDjetBoost = true;
  // With both flags set there is no double jump until a footing clears them; DjetPackEnd sets them
  // again for the fall.
  jumping = doubleJumping = true;
  iBalance.dampenAngularForce = 250;
  for (engine::Rigidbody2D* rb : Bodies()) rb->setGravityScale(0);
}

void Player::DjetPackEnd() {
  jumping = doubleJumping = true;
  isDjetBoost = false;
  iBalance.checkGround = true;
  iBalance.dampenAngularForce = 0;
  // Inside an anti-gravity field the fighter floats on; the field gives the gravity back.
  if (isGravityBoost) return;
  for (engine::Rigidbody2D* rb : Bodies()) {
    auto it = gravityHash.find(rb->gameObject()->name());
    rb->setGravityScale(it == gravityHash.end() ? 0.0f : it->second);
  }
}

float Player::TiltFromUpright() const {
  const engine::Rigidbody2D* chest = ChestRB();
  const float angle = chest ? chest->rotation() : transform()->rotation();
  // Folded to 0..180, so a chest at 350 or -10 degrees tilts by 10 and full turns do not count.
  return std::abs(engine::Mathf::DeltaAngle(0.0f, angle));
}

}  // namespace Brawler::Person

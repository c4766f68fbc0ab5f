/*
 * WaypointPath runs the whole journey and leaves to its two subclasses how a platform is read,
 * stepped, placed and hidden. Start() settles the route, and then each FixedUpdate() reads the
 * plates and, unless pausing or blocked, lets Movement() take one step. On arrival the index
 * advances, the pause begins, Reached() reports it and EndOfPath() brings an index beyond either
 * end back into the list or stops the mover. The receiving side does not step; it takes position
 * and index from the stream through PlaceAt().
 */
#include "hazards/WaypointMover.h"

#include <algorithm>
#include <random>
#include <string>

#include "fighters/Health.h"
#include "foundation/RandomSeed.h"
#include "hazards/HazardReport.h"
#include "hazards/HazardRules.h"
#include "hazards/OnOffButton.h"
#include "match/GameplayBools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/NetworkClient.h"
#include "platform/net/NetworkStream.h"

namespace Brawler::Level {

// --- The shared path ---

void WaypointPath::Start() {
  networkView = GetComponent<engine::NetworkView>();
  _moveTime = 0;
  // Without plates the mover is under way from the start; with plates it waits for CheckButtons().
  _moving = buttons.empty();
  std::minstd_rand draw(RandomSeed());
  const bool other = NetworkAuthority::IsOnline() && !NetworkAuthority::IsMasterClient();
  // The index is drawn from the list as configured, before SetThereAndBack() lengthens it, so the
  // return leg is not among the choices.
  if (startAtRandomWP && !myWaypoints.empty()) {
    const int a = std::uniform_int_distribution<int>(0, static_cast<int>(myWaypoints.size()) - 1)(draw);
    if (other)
      SetRandomWP(a);
    else
      Hazards::Decide(
          networkView.get(), RemoteCalls::SetRandomWP, [this](int i) { SetRandomWP(i); }, a);
  }
  // A random direction takes precedence: when it is asked for, the fixed `reverse` setting is not
  // looked at.
  if (randomReverse) {
    const int a = std::uniform_int_distribution<int>(0, 1)(draw);
    if (other)
      SetRandomReverse(a);
    else
      Hazards::Decide(
          networkView.get(), RemoteCalls::SetRandomReverse, [this](int i) { SetRandomReverse(i); }, a);
  } else if (reverse) {
    std::reverse(myWaypoints.begin(), myWaypoints.end());
  }
  // Has to follow the reversal: once A B C has become A B C B A it reads the same both ways, and
  // reversing it would change nothing.
  SetThereAndBack();
  Hazards::HazardReport::Of(*this, Kind()).waypoint = _myWaypointIndex;
}

bool WaypointPath::Started() const { return !gpBools || gpBools->startSpawn; }

void WaypointPath::SetRandomWP(int i) {
  // Also rules out an empty list, so the index set below always names an entry.
  if (i < 0 || i >= static_cast<int>(myWaypoints.size())) return;
  if (PlacesAtRandomWP() && HasPlatform() && myWaypoints[static_cast<size_t>(i)])
    PlaceAt(myWaypoints[static_cast<size_t>(i)]->position());
  _myWaypointIndex = i;
}

void WaypointPath::SetRandomReverse(int i) {
  if (i == 1) std::reverse(myWaypoints.begin(), myWaypoints.end());
}

void WaypointPath::SetThereAndBack() {
  if (mode != MoveMode::thereAndBack || myWaypoints.size() < 2) return;
  // The test lowers i before the body runs, so copying starts at the last but one entry: A B C (i
  // = 1, then 0) becomes A B C B A. The start value is taken once, so the entries added do not
  // lengthen the loop.
  for (size_t i = myWaypoints.size() - 1; i-- > 0;) myWaypoints.push_back(myWaypoints[i]);
}

void WaypointPath::FixedUpdate() {
  if (!Started() || !HasPlatform() || !Hazards::Decides()) return;
  // Read before the pause and block tests, so a plate pressed while the platform waits still
  // counts.
  CheckButtons();
  if (engine::Time::time() >= _moveTime && !Blocked()) Movement();
}

// With moveWhilePressed the platform follows the plates. Otherwise a press only ever starts it,
// and stopping is left to EndOfPath(); a mover that stopped there sets off again at the next
// press, or at once if a plate is still held.
void WaypointPath::CheckButtons() {
  if (buttons.empty()) return;
  const bool pressed = std::any_of(buttons.begin(), buttons.end(), [](const auto& b) { return b && b->isOn; });
  if (moveWhilePressed)
    _moving = pressed;
  else if (pressed)
    _moving = true;
}

void WaypointPath::Movement() {
  const int count = static_cast<int>(myWaypoints.size());
  if (count == 0 || !_moving || _myWaypointIndex < 0 || _myWaypointIndex >= count) return;
  const engine::Transform* target = myWaypoints[static_cast<size_t>(_myWaypointIndex)].get();
  if (!target) return;
  StepTowards(target->position());
  // For a body moved by MovePosition the step is only queued, so the position read here is the one
  // before it and arrival shows in a later physics step.
  if (engine::Vector2::Distance(target->position(), PlatformPosition()) > kArrival) return;
  // Only ping-pong ever counts down; the other modes run forward and rely on EndOfPath() at the
  // end of the list.
  _myWaypointIndex += mode == MoveMode::pingPong && movingBack ? -1 : 1;
  _moveTime = engine::Time::time() + waitAtWaypointTime;
  // Runs before EndOfPath(), so the report gets the index as advanced: after the last of three way
  // points it reads 3.
  Reached();
  EndOfPath();
}

void WaypointPath::Reached() {
  ++reached;
  Hazards::HazardReport::Entry& entry = Hazards::HazardReport::Of(*this, Kind());
  entry.reached += 1;
  entry.waypoint = _myWaypointIndex;
}

void WaypointPath::EndOfPath() {
  const int count = static_cast<int>(myWaypoints.size());
  if (mode == MoveMode::pingPong) {
    // A path of one way point has nowhere to turn to: it stays on it.
    if (_myWaypointIndex >= count) {
      // With three way points the index goes 0, 1, 2, 3 and is turned to 1, then 0, -1 and is
      // turned to 1 again, so an end point is not visited twice in a row. With a single one,
      // max(-1, 0) keeps it at 0.
      _myWaypointIndex = std::max(count - 2, 0);
      movingBack = count > 1;
    } else if (_myWaypointIndex < 0) {
      _myWaypointIndex = std::min(1, count - 1);
      movingBack = false;
    }
    return;
  }
  // The remaining modes only count up, so passing the last entry is the one case left to handle.
  if (_myWaypointIndex < count) return;
  switch (mode) {
    case MoveMode::loop:
      _myWaypointIndex = 0;
      break;
    case MoveMode::thereAndTeleport:
      _myWaypointIndex = 0;
      // Ends the trip. A mover that does not jump home keeps index 0 as its target and travels
      // there once it is started again.
      _moving = false;
      if (TeleportsHome() && myWaypoints[0]) PlaceAt(myWaypoints[0]->position());
      break;
    case MoveMode::thereAndDisable:
      _moving = false;
      // Pulls the index back onto the last way point, so it stays within the list after the end.
      _myWaypointIndex = count - 1;
      // On the network the master destroys the object for both devices, while another device does
      // nothing here. Offline the platform is hidden and this component disabled, which ends its
      // FixedUpdate().
      if (NetworkAuthority::IsNetworked(networkView.get())) {
        if (engine::NetworkClient* room = NetworkAuthority::Room(); room && NetworkAuthority::IsMasterClient())
          room->Destroy(networkView->ViewId());
      } else {
        DisablePlatform();
        setEnabled(false);
      }
      break;
    default:  // thereAndBack
      // The mirrored list ends where it began, so the platform already stands on way point 0. The
      // next start therefore arrives there at once and spends one pause before heading for way
      // point 1.
      _myWaypointIndex = 0;
      _moving = false;
      break;
  }
}

void WaypointPath::OnSerializeNetworkView(engine::NetworkStream& stream, const engine::RpcInfo& info) {
  if (stream.IsWriting()) {
    if (!HasPlatform()) return;
    stream.SendNext(PlatformPosition());
    stream.SendNext(static_cast<std::int32_t>(_myWaypointIndex));
    return;
  }
  const engine::NetValues& values = stream.Values();
  if (values.empty()) return;  // the master had no platform to tell of
  // Count and types are checked before anything is read, since the ReceiveNext calls below rely on
  // exactly this layout.
  if (values.size() != 2 || !std::holds_alternative<engine::NetVector2>(values[0]) ||
      !std::holds_alternative<std::int32_t>(values[1])) {
    if (droppedStates_++ % 500 == 0) NetworkAuthority::Refuse(info, "a mover's state", "it does not fit a mover");
    return;
  }
  const engine::Vector2 at = stream.ReceiveNext<engine::Vector2>();
  const int index = stream.ReceiveNext<std::int32_t>();
  if (!NetworkAuthority::FromMaster(info, "a mover's state") ||
      !NetworkAuthority::Fits(at, HealthSystem::Health::kMaxNetworkCoordinate))
    return;
  if (HasPlatform()) PlaceAt(at);
  // An index outside this device's list is ignored although the position was taken, and the report
  // is touched only when the index changes.
  if (index >= 0 && index < static_cast<int>(myWaypoints.size()) && index != _myWaypointIndex) {
    _myWaypointIndex = index;
    Hazards::HazardReport::Of(*this, Kind()).waypoint = index;
  }
}

void WaypointPath::RegisterRpcs(engine::NetworkRpcs& rpcs) {
  rpcs.Add(RemoteCalls::SetRandomWP, [this](int i, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::SetRandomWP.name)) return;
    // SetRandomWP() would drop a bad index silently; testing it here as well lets the refusal be
    // reported.
    if (i < 0 || i >= static_cast<int>(myWaypoints.size()))
      return NetworkAuthority::Refuse(info, RemoteCalls::SetRandomWP.name, "no such way point");
    SetRandomWP(i);
  });
  rpcs.Add(RemoteCalls::SetRandomReverse, [this](int i, const engine::RpcInfo& info) {
    if (!NetworkAuthority::FromMaster(info, RemoteCalls::SetRandomReverse.name)) return;
    if (i != 0 && i != 1) return NetworkAuthority::Refuse(info, RemoteCalls::SetRandomReverse.name, "not 0 or 1");
    SetRandomReverse(i);
  });
}

// --- The object mover ---

void WaypointMover::Start() {
  rb = platform ? platform->GetComponent<engine::Rigidbody2D>() : nullptr;
  hasRb = static_cast<bool>(rb);
  _transform = platform ? platform->transform() : nullptr;
  // Comes last because the base start may already place the platform at a random way point, which
  // needs _transform and the body.
  WaypointPath::Start();
}

engine::Vector2 WaypointMover::PlatformPosition() const { return _transform->position(); }

void WaypointMover::StepTowards(engine::Vector2 target) {
  const float step = moveSpeed * engine::Time::fixedDeltaTime();
  if (hasRb && rb) {
    // The body takes a full-length step along the direction: moveSpeed 5 in a physics step of 0.02
    // s is 0.1 units, and kArrival decides when it is there. The transform branch below stops
    // exactly on the target.
    rb->MovePosition(rb->position() + (target - _transform->position()).normalized() * step);
  } else {
    _transform->setPosition(engine::Vector2::MoveTowards(_transform->position(), target, step));
  }
}

void WaypointMover::PlaceAt(engine::Vector2 at) {
  if (hasRb && rb) {
    rb->setPosition(at);
    rb->MovePosition(at);  // in place of a step queued this physics step
  }
  // The transform is set along with the body because PlatformPosition() reads the transform, and
  // it should give the new point at once.
  _transform->setPosition(at);
}

void WaypointMover::DisablePlatform() {
  if (platform) platform->SetActive(false);
}

// --- The body mover ---

void WayPointPhysicsMover::StepTowards(engine::Vector2 target) {
  // Uses the body without a test, so callers must have checked HasPlatform(), as FixedUpdate()
  // does.
  platform->MovePosition(
      engine::Vector2::MoveTowards(platform->position(), target, moveSpeed * engine::Time::fixedDeltaTime()));
}

void WayPointPhysicsMover::PlaceAt(engine::Vector2 at) {
  platform->setPosition(at);
  platform->MovePosition(at);  // in place of a step queued this physics step
}

void WayPointPhysicsMover::DisablePlatform() {
  if (platform) platform->gameObject()->SetActive(false);
}

}  // namespace Brawler::Level

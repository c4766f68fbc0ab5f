/*
 * Runs one device of an online fight as a headless engine with its own network client, arena and
 * touch controls. The constructor leaves the scene loaded; the caller then connects, spawns a
 * fighter, plays a touch script and calls Frame again and again. Besides stepping the game, Frame
 * attaches a health listener to each fighter it has not seen before, and the tables that listener
 * fills are what Hits, DecidedHealth and Report read. A health change before a fighter's first
 * Frame is therefore not counted.
 */
#include "tests/fighters/online/OnlineDevice.h"

#include <algorithm>
#include <sstream>
#include <thread>

#include "fighters/FightersRegistration.h"
#include "fighters/TouchControls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/RegisterPhysicsComponents.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiModule.h"

namespace Brawler::Testing {

namespace {

void BuildArena(engine::Scene&) {
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->setLayer(kGround);
  // The box is 1 high and centred at -0.5, so its top, where fighters stand, is at y = 0.
  ground->transform()->setPosition({0, -0.5f});
  ground->AddComponent<engine::BoxCollider2D>()->setSize({40, 1});
  engine::GameObject* ledger = engine::GameObject::Create("Ledger");
  // The id is a constant and not handed out at spawn, so the ledgers of all devices that build
  // this arena share it.
  ledger->AddComponent<engine::NetworkView>()->viewId = OnlineLedger::kViewId;
  ledger->AddComponent<OnlineLedger>();
  engine::Prefabs::Instantiate(TouchControls::kTemplateName);
}

}  // namespace

OnlineDevice::OnlineDevice() {
  engine.setHeadless(true);
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  engine::RegisterUiComponents();
  input = engine.AddModule<engine::InputModule>();
  engine.AddModule<engine::UiModule>();
  engine.AddModule<engine::PhysicsWorld>(FighterPhysics());
  net = engine.AddModule<engine::NetworkModule>();
  RegisterFighters();
  // The builder has to be known before LoadScene asks for it by name, and it instantiates the
  // touch controls, so the fighters are registered earlier still.
  engine::SceneLibrary::RegisterBuilder(kScene, BuildArena);
  engine::SceneManager::LoadScene(kScene);
  engine.Frame(0.0f);
}

OnlineDevice::~OnlineDevice() { engine::SceneLibrary::UnregisterBuilder(kScene); }

void OnlineDevice::Frame() {
  using Clock = std::chrono::steady_clock;
  // Each frame is due kFrame / kPace real seconds after the last. A late device catches up by
  // running frames without sleeping, but at most 250 ms of delay is kept: after a stall of 2 s it
  // makes up a quarter second, not all of it.
  paceAt_ = std::max(paceAt_, Clock::now() - std::chrono::milliseconds(250)) +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame / kPace));
  std::this_thread::sleep_until(paceAt_);
  engine.Frame(kFrame);
  for (Person::Player* fighter : engine::FindObjectsOfType<Person::Player>(true)) {
    const int id = fighter->networkView ? fighter->networkView->ViewId() : 0;
    // A fighter without a view id is tried again next frame. An entry in hits_, even at zero,
    // marks one that already has its listener, so no change is counted twice.
    if (id == 0 || hits_.count(id)) continue;
    hits_[id] = 0;
    fighter->onHealthChanged.Add([this, id, fighter] {
      ++hits_[id];
      // The killing hit is raised before the fighter is marked dead.
      if (fighter->alive) livingHealth_[id] = fighter->health;
    });
  }
}

bool OnlineDevice::Connect(std::uint16_t port) {
  // The highest rates: frames come at least a millisecond apart, so a device sends and streams at
  // each frame (the game's own rates, at real time, send every frame or two and stream every third).
  Client().SetSendRate(1000);
  Client().SetSerializationRate(1000);
  return Client().Connect("127.0.0.1", port, "1.0");
}

int OnlineDevice::SpawnFighter(engine::Vector2 at) { return Client().Instantiate("Fighter", {at.x, at.y}, 0.0f); }

Person::Player* OnlineDevice::Fighter(int viewId) {
  engine::NetworkView* view = net->FindView(viewId);
  // The fighter is looked up afresh by id on each call, and null means this device has no such
  // view or no fighter on it.
  return view ? view->GetComponent<Person::Player>() : nullptr;
}

void OnlineDevice::StartRound() {
  for (Person::Player* fighter : engine::FindObjectsOfType<Person::Player>(true)) fighter->OnStartGame();
}

bool OnlineDevice::Play(const std::string& script, std::string* error) {
  auto parsed = engine::InputScript::Parse(script, error);
  // A script that does not parse leaves the input as it was.
  if (!parsed) return false;
  input->PlayScript(*parsed);
  return true;
}

OnlineLedger* OnlineDevice::Ledger() { return engine::FindObjectOfType<OnlineLedger>(); }

int OnlineDevice::Hits(int viewId) const {
  const auto found = hits_.find(viewId);
  return found == hits_.end() ? 0 : found->second;
}

float OnlineDevice::DecidedHealth(int viewId) {
  Person::Player* fighter = Fighter(viewId);
  if (!fighter) return 0;
  const auto found = livingHealth_.find(viewId);
  // A living fighter's health is read directly. For a dead one the answer is the last value raised
  // while it was still marked alive, so changes after the killing hit do not alter it.
  return fighter->alive || found == livingHealth_.end() ? fighter->health : found->second;
}

std::string OnlineDevice::Report(int viewId) {
  std::ostringstream out;
  out << "report " << viewId;
  Person::Player* fighter = Fighter(viewId);
  if (!fighter) {
    out << " missing=1";
    return out.str();
  }
  int bookings = 0;
  if (OnlineLedger* ledger = Ledger())
    for (const auto& b : ledger->bookings) bookings += b.takerView == viewId;
  // Without a chest body the position falls back to the fighter's transform, and following reads
  // 0.
  const engine::Rigidbody2D* chest = fighter->ChestRB();
  const engine::Vector2 at = chest ? chest->position() : fighter->transform()->position();
  out << " health=" << fighter->health << " decided=" << DecidedHealth(viewId) << " hits=" << Hits(viewId)
      << " bookings=" << bookings << " x=" << at.x << " y=" << at.y << " flip=" << fighter->flip
      << " mine=" << fighter->networkView->IsMine()
      << " local=" << (Person::Player::LocalPlayerInstance == fighter->gameObject())
      << " following=" << (chest && chest->isKinematic()) << " alive=" << fighter->alive
      << " time=" << engine::Time::time();
  return out.str();
}

}  // namespace Brawler::Testing

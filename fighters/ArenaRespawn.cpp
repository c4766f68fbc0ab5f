/*
 * Each frame, checks the known fighters for falls and times how long the dummy has been dead.
 * Start records every fighter's position under its object name, and both BringBack and the
 * replacement look the spawn point up by that name. A replacement passes through pendingMark, so
 * that its health mark comes in a later Update, and joins the fighters list to be watched like the
 * others.
 */
#include "fighters/ArenaRespawn.h"

#include "fighters/FoundationServices.h"
#include "fighters/HealthMark.h"
#include "fighters/MidpointCamera.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brawler {

void ArenaRespawn::Start() {
  camera = engine::FindObjectOfType<MidpointCamera>();
  for (Person::Player* fighter : engine::FindObjectsOfType<Person::Player>()) {
    fighters.emplace_back(fighter);
    spawns[fighter->gameObject()->name()] = fighter->transform()->position();
    GiveHealthMark(*fighter);
  }
}

void ArenaRespawn::GiveHealthMark(Person::Player& fighter) {
  engine::GameObject* made =
      FoundationServices::SpawnPooled(FoundationServices::Settings().healthUI, fighter.transform()->position(), 0.0f);
  if (!made) return;
  auto* mark = made->GetComponent<HealthMark>();
  if (mark)
    mark->Enable(fighter.GetComponent<Targets::Target>());
  else
    made->SetActive(true);
}

void ArenaRespawn::BringBack(Person::Player& fighter) {
  const auto spawn = spawns.find(fighter.gameObject()->name());
  engine::Rigidbody2D* chest = fighter.ChestRB();
  if (spawn == spawns.end() || !chest) return;
  // The same offset moves every body, which keeps the pose. With the chest at (3, -7) and the
  // spawn at (1, 2) it is (-2, 9), so the chest lands on the spawn and a foot one unit below it
  // stays one unit below.
  const engine::Vector2 offset = spawn->second - chest->position();
  for (engine::Rigidbody2D* body : fighter.BodyRB()) {
    body->setPosition(body->position() + offset);
    // Without this the speed gained in the fall would carry on from the spawn point.
    body->setVelocity({});
    body->setAngularVelocity(0);
    body->WakeUp();
  }
  fighter.iBalance.maintainHeight = true;
  ++broughtBack;
  if (MidpointCamera* view = camera.get()) view->Snap();
}

void ArenaRespawn::Update() {
  // A new dummy gets its mark once it has started (its health is set by then).
  if (Person::Player* fresh = pendingMark.get()) {
    GiveHealthMark(*fresh);
    pendingMark = nullptr;
  }
  Person::Player* dummy = nullptr;
  for (const engine::Ref<Person::Player>& kept : fighters) {
    Person::Player* fighter = kept.get();
    if (!fighter || !fighter->gameObject()->activeInHierarchy()) continue;
    if (fighter->gameObject()->name() == dummyName) dummy = fighter;
    engine::Rigidbody2D* chest = fighter->ChestRB();
    if (fighter->alive && chest && chest->position().y < fallHeight) BringBack(*fighter);
  }
  // A missing or inactive dummy also resets the timer, so only an unbroken run of frames with a
  // dead, active dummy adds up to dummyDelay.
  if (!dummy || dummy->alive) {
    deadFor = 0;
    return;
  }
  deadFor += engine::Time::deltaTime();
  if (deadFor < dummyDelay) return;
  // Reset before the lookup: if no spawn point is known, the dead dummy stays and the next attempt
  // comes a full delay later.
  deadFor = 0;
  const auto spawn = spawns.find(dummyName);
  if (spawn == spawns.end()) return;
  engine::Object::Destroy(dummy->gameObject());
  engine::GameObject* made = engine::Prefabs::Instantiate(dummyTemplate, spawn->second);
  if (!made) {
    engine::Log::Error("ArenaRespawn: no template '" + dummyTemplate + "' for a new dummy");
    return;
  }
  // The next death is noticed by this name, and the spawn point is stored under it.
  made->setName(dummyName);
  ++dummiesMade;
  if (auto* fresh = made->GetComponent<Person::Player>()) {
    pendingMark = fresh;
    // Drops references whose fighter is gone, so the list does not grow with every replacement.
    std::erase_if(fighters, [](const engine::Ref<Person::Player>& f) { return !f; });
    fighters.emplace_back(fresh);
    if (MidpointCamera* view = camera.get()) view->Follow(fresh);
  }
}

}  // namespace Brawler

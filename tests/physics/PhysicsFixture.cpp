/*
 * Builds the scenes for the physics tests and records the contact events they cause. The fixture
 * adds a PhysicsWorld to its engine, and its helpers create objects for the tests to step. A
 * recorder stores events in order of arrival, and tests then read them back as a sequence, a count
 * or the first of a kind.
 */
#include "PhysicsFixture.h"

namespace physics_test {

void ContactRecorder::Add(const char* kind, const Collision2D& c) {
  events.push_back({kind, c.gameObject ? c.gameObject->name() : std::string("?"), c, Time::frameCount()});
  // Called after storing, so a callback that queries the recorder already finds this event.
  if (onEvent) onEvent(events.back());
}

void ContactRecorder::AddTrigger(const char* kind, Collider2D* other) {
  Collision2D none;
  events.push_back({kind, other ? other->gameObject()->name() : std::string("?"), none, Time::frameCount()});
  if (onEvent) onEvent(events.back());
}

// Keeps events with the given object whose kind starts with prefix, and folds a run of Stay events
// into one: Enter, Stay, Stay, Exit gives "CollisionEnter CollisionStay* CollisionExit". Events of
// other objects in between do not split a run.
std::string ContactRecorder::Sequence(const std::string& other, const std::string& prefix) const {
  std::string out;
  std::string last;
  for (const Event& e : events) {
    if (e.other != other || e.kind.rfind(prefix, 0) != 0) continue;
    bool stay = e.kind.find("Stay") != std::string::npos;
    if (stay && last == e.kind) continue;
    if (!out.empty()) out += " ";
    out += stay ? e.kind + "*" : e.kind;
    last = e.kind;
  }
  return out;
}

// An empty other counts the kind for all objects.
int ContactRecorder::Count(const std::string& kind, const std::string& other) const {
  int n = 0;
  for (const Event& e : events)
    if (e.kind == kind && (other.empty() || e.other == other)) ++n;
  return n;
}

// Returns a pointer into the stored events, or null if there is none of this kind.
const ContactRecorder::Event* ContactRecorder::First(const std::string& kind) const {
  for (const Event& e : events)
    if (e.kind == kind) return &e;
  return nullptr;
}

PhysicsFixture::PhysicsFixture() { world = engine.AddModule<PhysicsWorld>(); }

// Gets a collider but no Rigidbody2D, so it stays where it is put.
GameObject* PhysicsFixture::MakeGround(Vector2 center, Vector2 size, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->setPosition(center);
  go->AddComponent<BoxCollider2D>()->setSize(size);
  return go;
}

Rigidbody2D* PhysicsFixture::MakeBox(Vector2 position, Vector2 size, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->setPosition(position);
  auto* rb = go->AddComponent<Rigidbody2D>();
  go->AddComponent<BoxCollider2D>()->setSize(size);
  return rb;
}

Rigidbody2D* PhysicsFixture::MakeBall(Vector2 position, float radius, const std::string& name) {
  GameObject* go = GameObject::Create(name);
  go->transform()->setPosition(position);
  auto* rb = go->AddComponent<Rigidbody2D>();
  go->AddComponent<CircleCollider2D>()->setRadius(radius);
  return rb;
}

// Checks before each step and once more after the last, so it takes no step if done already holds
// and at most limit steps otherwise.
bool PhysicsFixture::StepUntil(const std::function<bool()>& done, int limit) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

}  // namespace physics_test

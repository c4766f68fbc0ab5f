#pragma once
// A headless engine with a physics world, helpers that build small scenes, and a component that
// records the contact callbacks its object receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace physics_test {

using namespace engine;

/// Records every contact callback of its object, by kind and by the other object's name.
class ContactRecorder : public Component {
 public:
  struct Event {
    std::string kind;  // "CollisionEnter", "CollisionStay", "CollisionExit", "TriggerEnter", ...
    std::string other;
    Collision2D collision;
    long frame = 0;
  };
  std::vector<Event> events;
  /// Runs after each recorded event (tests use it to change the world from a callback).
  std::function<void(const Event&)> onEvent;

  void OnCollisionEnter2D(const Collision2D& c) override { Add("CollisionEnter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Add("CollisionStay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Add("CollisionExit", c); }
  void OnTriggerEnter2D(Collider2D* other) override { AddTrigger("TriggerEnter", other); }
  void OnTriggerStay2D(Collider2D* other) override { AddTrigger("TriggerStay", other); }
  void OnTriggerExit2D(Collider2D* other) override { AddTrigger("TriggerExit", other); }

  /// The kinds of the events with `other` (those starting with `prefix`), with runs of "...Stay"
  /// folded into one "...Stay*".
  std::string Sequence(const std::string& other, const std::string& prefix = "") const;
  int Count(const std::string& kind, const std::string& other = "") const;
  const Event* First(const std::string& kind) const;

 private:
  void Add(const char* kind, const Collision2D& c);
  void AddTrigger(const char* kind, Collider2D* other);
};

class PhysicsFixture : public ::testing::Test {
 public:
  PhysicsFixture();

  /// A static box (no Rigidbody2D).
  GameObject* MakeGround(Vector2 center = {0.0f, -0.5f}, Vector2 size = {20.0f, 1.0f},
                         const std::string& name = "Ground");
  /// A dynamic body with a box collider.
  Rigidbody2D* MakeBox(Vector2 position, Vector2 size = {1.0f, 1.0f}, const std::string& name = "Box");
  /// A dynamic body with a circle collider.
  Rigidbody2D* MakeBall(Vector2 position, float radius = 0.5f, const std::string& name = "Ball");
  ContactRecorder* Record(GameObject* go) { return go->AddComponent<ContactRecorder>(); }
  void Step(int frames = 1) { engine.RunFrames(frames, 0.02f); }
  /// Runs frames until `done` holds (at most `limit`); returns whether it did.
  bool StepUntil(const std::function<bool()>& done, int limit = 500);

  Engine engine;
  PhysicsWorld* world = nullptr;
};

}  // namespace physics_test

#include "platform/core/Object.h"

#include "platform/core/Engine.h"

namespace engine {
namespace {
int lastInstanceId = 0;
int NextInstanceId() { return ++lastInstanceId; }
}  // namespace

void Object::RestartInstanceIds() { lastInstanceId = 0; }

Object::Object() : handle_(std::make_shared<ObjectHandle>()), instanceId_(NextInstanceId()) { handle_->object = this; }

Object::~Object() { handle_->object = nullptr; }

void Object::Destroy(Object* object, float delay) {
  if (object && Engine::Current()) Engine::Current()->Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
  if (object && Engine::Current()) Engine::Current()->DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object || !Engine::Current()) return;
  if (auto* go = dynamic_cast<GameObject*>(object))
    Engine::Current()->DontDestroyOnLoad(go);
  else if (auto* c = dynamic_cast<Component*>(object))
    Engine::Current()->DontDestroyOnLoad(c->gameObject());
}

}  // namespace engine

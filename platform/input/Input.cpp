/*
 * Forwards each static query to the InputModule of the current engine, which is looked up afresh
 * on every call. The accessors hold no input state of their own, so what they return changes when
 * the module processes a new frame.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"
#include "platform/input/InputModule.h"

namespace engine {

namespace {

const InputModule* Module() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<InputModule>() : nullptr;
}

// Gives touches() something with static lifetime to refer to when there is no module.
const std::vector<Touch>& NoTouches() {
  static const std::vector<Touch> none;
  return none;
}

const std::vector<PointerSample>& NoSamples() {
  static const std::vector<PointerSample> none;
  return none;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& all = touches();
  // With two touches, 0 and 1 are valid, while -1 and 2 give a default Touch.
  if (index < 0 || index >= static_cast<int>(all.size())) return Touch{};
  return all[static_cast<size_t>(index)];
}

// The reference is to the module's live list, which is rewritten at the next frame start; copy it
// to keep it.
const std::vector<Touch>& Input::touches() {
  const InputModule* m = Module();
  return m ? m->touches() : NoTouches();
}

const std::vector<PointerSample>& Input::pointerEvents() {
  const InputModule* m = Module();
  return m ? m->pointerEvents() : NoSamples();
}

bool Input::multiTouchEnabled() {
  const InputModule* m = Module();
  // Matches the module's own default.
  return m ? m->multiTouchEnabled() : true;
}

void Input::SetMultiTouchEnabled(bool enabled) {
  Engine* engine = Engine::Current();
  // Without a module the setting is dropped, not remembered for a module added later.
  if (InputModule* m = engine ? engine->GetModule<InputModule>() : nullptr) m->SetMultiTouchEnabled(enabled);
}

bool Input::GetKey(KeyCode key) {
  const InputModule* m = Module();
  return m && m->GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
  const InputModule* m = Module();
  return m && m->GetKeyDown(key);
}

bool Input::GetKeyUp(KeyCode key) {
  const InputModule* m = Module();
  return m && m->GetKeyUp(key);
}

bool Input::GetMouseButton(int button) {
  const InputModule* m = Module();
  return m && m->GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
  const InputModule* m = Module();
  return m && m->GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
  const InputModule* m = Module();
  return m && m->GetMouseButtonUp(button);
}

Vector2 Input::mousePosition() {
  const InputModule* m = Module();
  return m ? m->mousePosition() : Vector2::zero();
}

}  // namespace engine

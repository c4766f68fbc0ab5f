/*
 * Closing the gate remembers and disables the current event system, so that reopening enables that
 * same one.
 */
#include "foundation/InputFilter.h"

#include "platform/input/Input.h"

namespace Brawler {

void InputFilter::EnableInput(bool b) {
  blocked = !b;
  if (b) {
    // Null when nothing was blocked before; then only the flag changes.
    if (engine::EventSystem* system = _system.get()) system->setEnabled(true);
    return;
  }
  _system = engine::EventSystem::current();
  if (engine::EventSystem* system = _system.get()) system->setEnabled(false);
}

bool InputFilter::IsEscPressed() { return !blocked && engine::Input::GetBackKeyDown(); }

}  // namespace Brawler

#pragma once
// The process-wide gate of the interface's input: closed while an advertisement shows, and the one
// place every screen asks whether the back key was pressed.
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"

namespace Brawler {

class InputFilter {
 public:
  static inline bool blocked = false;
  /// The event system switched off when input was blocked.
  static inline engine::Ref<engine::EventSystem> _system;

  /// Opens (true) or closes (false) the gate.
  static void EnableInput(bool b);
  /// False while blocked; otherwise whether the back key went down this frame.
  static bool IsEscPressed();
};

}  // namespace Brawler

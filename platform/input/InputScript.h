#pragma once
// A recorded list of timed input events that the input module replays, so that tests and
// demonstrations drive the game as a player would. The file is a JSON array:
//
//   [ {"t": 0.0, "type": "down", "finger": 1, "x": 100, "y": 200},
//     {"t": 0.1, "type": "move", "finger": 1, "x": 140, "y": 200},
//     {"t": 0.2, "type": "up",   "finger": 1, "x": 140, "y": 200},
//     {"t": 0.5, "type": "back"},
//     {"t": 1.0, "type": "focus", "value": false} ]
//
// "t" is seconds of the engine's unscaled time since the script was started, never decreasing from
// one event to the next. "finger" is a whole number from 0 to InputScript::kMaxFinger (0 also
// drives mouse button 0, as the mouse does); "x" and "y" are screen pixels, origin bottom-left,
// y up. "back" presses the back key (Escape) for one frame. "focus" gains or loses application
// focus; losing it cancels the fingers that are down. A finger must be down before it moves or goes
// up, and up (or cancelled by a focus loss) before it comes down again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class InputScript {
 public:
  static constexpr int kMaxFinger = 1000;
  static constexpr size_t kMaxEvents = 100000;
  static constexpr size_t kMaxFileBytes = 8u << 20;

  enum class Type { Down, Move, Up, Back, Focus };
  struct Event {
    double t = 0.0;
    Type type = Type::Down;
    int finger = 0;      // Down, Move, Up
    Vector2 position;    // Down, Move, Up
    bool value = false;  // Focus
  };

  /// Reads a script from JSON text; on a fault returns nothing and says what and where in `error`.
  static std::optional<InputScript> Parse(std::string_view text, std::string* error);
  /// Reads a script file; errors name the file.
  static std::optional<InputScript> Load(const std::string& path, std::string* error);

  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace engine

#pragma once
// Starts a session from the command line (--session TYPE) the way the menu's mode buttons will: once
// the start scene has loaded the saved state, the scene choice of the start scene is dropped and the
// session starts.
#include <optional>
#include <string>

#include "foundation/GameSessionType.h"
#include "platform/core/Component.h"

namespace Brawler {

class CommandLineSession : public engine::Component {
 public:
  GameSessionType type = GameSessionType::None;

  /// The session type named on the command line, or nothing (with the reason).
  static std::optional<GameSessionType> Parse(const std::string& name, std::string* error);
  /// Makes the starter, which lives across scenes until it has started the session.
  static void Arrange(GameSessionType type);

  void Update() override;

 private:
  bool done_ = false;
};

}  // namespace Brawler

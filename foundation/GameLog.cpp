/*
 * Gives the log entry points their bodies, each of which drops its arguments and hands ShowDebug
 * to Check. The one lasting effect is that isOn is refreshed from the stored preference.
 */
#include "foundation/GameLog.h"

#include "platform/os/PlayerPrefs.h"

namespace Brawler {

// The preference is read anew on each call, so a changed setting shows at the next check. Any
// value other than 0 counts as on: 2 and -1 both give true.
bool GameLog::IsGameLogOn() {
  isOn = engine::PlayerPrefs::GetInt("isOn", 0) != 0;
  return isOn;
}

// The parameters are unnamed because they are not read, yet the caller still evaluates them, so
// building a long message costs the same as if it were written.
void GameLog::Log(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::Log(const std::string&, int, bool, bool, bool ShowDebug) { Check(ShowDebug); }
void GameLog::Log(const std::string&, int, const engine::Color&, bool, bool, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogGreen(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogBlue(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogCyan(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogGray(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogGrey(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogWhite(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogRed(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogMagenta(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogYellow(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogColor(const std::string&, const engine::Color&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogError(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogWarning(const std::string&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::LogAssertion(const std::string&, bool ShowDebug) { Check(ShowDebug); }
// The exception is neither reported nor thrown again; control returns to the caller.
void GameLog::LogException(const std::exception&, bool ShowDebug) { Check(ShowDebug); }
// The condition is ignored, so a false one neither stops the program nor leaves a trace.
void GameLog::Assert(bool, bool ShowDebug) { Check(ShowDebug); }
void GameLog::DrawLine(engine::Vector2, engine::Vector2, bool ShowDebug) { Check(ShowDebug); }
void GameLog::DrawLine(engine::Vector2, engine::Vector2, const engine::Color&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::DrawLine(engine::Vector2, engine::Vector2, const engine::Color&, float, bool ShowDebug) {
  Check(ShowDebug);
}
// Here the last of the two flags is ShowDebug; the unnamed one before it is depthTest.
void GameLog::DrawLine(engine::Vector2, engine::Vector2, const engine::Color&, float, bool, bool ShowDebug) {
  Check(ShowDebug);
}
void GameLog::DrawRay(engine::Vector2, engine::Vector2, bool ShowDebug) { Check(ShowDebug); }
void GameLog::DrawRay(engine::Vector2, engine::Vector2, const engine::Color&, bool ShowDebug) { Check(ShowDebug); }
void GameLog::DrawRay(engine::Vector2, engine::Vector2, const engine::Color&, float, bool ShowDebug) {
  Check(ShowDebug);
}
void GameLog::DrawRay(engine::Vector2, engine::Vector2, const engine::Color&, float, bool, bool ShowDebug) {
  Check(ShowDebug);
}

}  // namespace Brawler

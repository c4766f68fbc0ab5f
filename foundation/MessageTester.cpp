/*
 * Passes one shared empty string through a run of GameLog calls, with true as the last argument
 * throughout; the component's DebugMessageColor colours three of them, and the repeated overloads
 * differ in their number and flags.
 */
#include "foundation/MessageTester.h"

#include "foundation/GameLog.h"

namespace Brawler {

void MessageTester::Start() {
  const std::string empty;
  GameLog::LogGreen(empty, true);
  GameLog::LogBlue(empty, true);
  GameLog::LogCyan(empty, true);
  GameLog::LogGray(empty, true);
  GameLog::LogGrey(empty, true);
  GameLog::LogWhite(empty, true);
  GameLog::LogRed(empty, true);
  GameLog::LogMagenta(empty, true);
  GameLog::LogYellow(empty, true);
  GameLog::LogColor(empty, DebugMessageColor, true);
  GameLog::Log(empty, true);
  GameLog::Log(empty, 12, false, false, true);
  GameLog::Log(empty, 12, DebugMessageColor, false, false, true);
  GameLog::Log(empty, 14, true, false, true);
  GameLog::Log(empty, 14, DebugMessageColor, false, true, true);
}

}  // namespace Brawler

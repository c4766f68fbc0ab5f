/*
 * Declares a static logging interface whose calls all end in the private Check, which may refresh
 * isOn and does nothing else. No object is needed, and the shared state is the single flag isOn.
 * The overloads differ mainly in where ShowDebug stands, which decides how a call's trailing
 * values are read.
 */
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace Brawler {

/// The debug log front end. Every entry point only checks the stored preference "isOn" (when its last
/// argument ShowDebug is true) and writes nothing: the game's debug lines go nowhere.
class GameLog {
 public:
  // True only until the first check, which replaces it with the stored preference. The entry
  // points do not consult it.
  static inline bool isOn = true;

  static void Log(const std::string& message, bool ShowDebug = true);
  // The size needs both style flags with it: Log("x", 12) picks the overload above and takes 12 as
  // ShowDebug, true.
  static void Log(const std::string& message, int size, bool italic, bool bold, bool ShowDebug = true);
  static void Log(const std::string& message, int size, const engine::Color& colour, bool italic, bool bold,
                  bool ShowDebug = true);
  static void LogGreen(const std::string& message, bool ShowDebug = true);
  static void LogBlue(const std::string& message, bool ShowDebug = true);
  static void LogCyan(const std::string& message, bool ShowDebug = true);
  static void LogGray(const std::string& message, bool ShowDebug = true);
  static void LogGrey(const std::string& message, bool ShowDebug = true);
  static void LogWhite(const std::string& message, bool ShowDebug = true);
  static void LogRed(const std::string& message, bool ShowDebug = true);
  static void LogMagenta(const std::string& message, bool ShowDebug = true);
  static void LogYellow(const std::string& message, bool ShowDebug = true);
  static void LogColor(const std::string& message, const engine::Color& colour, bool ShowDebug = true);
  // ShowDebug comes before the argument pack and has no default, so the first value after the
  // format is taken as the flag: LogFormat("n", 0, 7) passes false and checks nothing.
  template <class... Args>
  static void LogFormat(const std::string& /*format*/, bool ShowDebug, const Args&... /*args*/) {
    Check(ShowDebug);
  }
  template <class... Args>
  static void LogErrorFormat(const std::string& /*format*/, bool ShowDebug, const Args&... /*args*/) {
    Check(ShowDebug);
  }
  template <class... Args>
  static void LogWarningFormat(const std::string& /*format*/, bool ShowDebug, const Args&... /*args*/) {
    Check(ShowDebug);
  }
  template <class... Args>
  static void LogAssertionFormat(const std::string& /*format*/, bool ShowDebug, const Args&... /*args*/) {
    Check(ShowDebug);
  }
  static void LogError(const std::string& message, bool ShowDebug = true);
  static void LogWarning(const std::string& message, bool ShowDebug = true);
  static void LogAssertion(const std::string& message, bool ShowDebug = true);
  static void LogException(const std::exception& error, bool ShowDebug = true);
  static void Assert(bool condition, bool ShowDebug = true);
  template <class... Args>
  static void AssertFormat(bool /*condition*/, const std::string& /*format*/, bool ShowDebug, const Args&... /*args*/) {
    Check(ShowDebug);
  }
  static void DrawLine(engine::Vector2 start, engine::Vector2 end, bool ShowDebug = true);
  static void DrawLine(engine::Vector2 start, engine::Vector2 end, const engine::Color& colour, bool ShowDebug = true);
  // The duration has to be a float, as in 1.0f. An int or a double converts equally well to the
  // bool of the overload above, which makes a four-argument call ambiguous.
  static void DrawLine(engine::Vector2 start, engine::Vector2 end, const engine::Color& colour, float duration,
                       bool ShowDebug = true);
  // ShowDebug has no default here, because with one a five-argument call would fit this overload
  // and the one above alike. As it stands, a fifth argument means ShowDebug, and depthTest can be
  // given only together with it.
  static void DrawLine(engine::Vector2 start, engine::Vector2 end, const engine::Color& colour, float duration,
                       bool depthTest, bool ShowDebug);
  static void DrawRay(engine::Vector2 start, engine::Vector2 direction, bool ShowDebug = true);
  static void DrawRay(engine::Vector2 start, engine::Vector2 direction, const engine::Color& colour,
                      bool ShowDebug = true);
  static void DrawRay(engine::Vector2 start, engine::Vector2 direction, const engine::Color& colour, float duration,
                      bool ShowDebug = true);
  // Both flags are required for the same reason as in the longest DrawLine.
  static void DrawRay(engine::Vector2 start, engine::Vector2 direction, const engine::Color& colour, float duration,
                      bool depthTest, bool ShowDebug);

  /// Reads the preference "isOn" (missing counts as 0) into isOn and returns it.
  static bool IsGameLogOn();
  static bool isEditor() { return false; }

 private:
  // With ShowDebug false the preference is not read and isOn keeps its last value.
  static void Check(bool ShowDebug) {
    if (ShowDebug) IsGameLogOn();
  }
};

}  // namespace Brawler

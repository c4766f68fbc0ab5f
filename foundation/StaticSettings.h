/*
 * Plain shared values that outlive scene loads: each stays until some code assigns it again.
 */
#pragma once

namespace Brawler {

/// Process-wide match flags.
struct StaticSettings {
  static inline bool IsThisGameThisBot = false;
  static inline bool IsGameStarted = false;
  static inline bool UseCheatForTest = false;
  static inline int botCount = 0;
};

}  // namespace Brawler

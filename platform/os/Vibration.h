#pragma once

#include <vector>

namespace engine {

// Device vibration. A desktop has no vibrator, so a request is only recorded.
class Vibration {
 public:
  static void Vibrate(long milliseconds);
  // Alternating pause and vibration lengths in milliseconds, starting with a pause;
  // repeat is the index to loop back to, or -1 for no repeat.
  static void Vibrate(const std::vector<long>& pattern, int repeat);

  // Requests so far.
  static int Count();
  // Length of the last request: its duration, or the summed vibration lengths of its pattern.
  static long LastDuration();
  // The pattern of the last request (one entry, the duration, for a plain request).
  static const std::vector<long>& LastPattern();
  static void Reset();
};

}  // namespace engine

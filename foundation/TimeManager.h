#pragma once

#include <functional>

#include "platform/core/DateTime.h"

namespace Brawler {

/// The clock of the energy timer, the premium grant and the pack offers: the device's local time.
/// It asks no network.
class TimeManager {
 public:
  engine::DateTime NtpTime() const { return engine::DateTime::Now(); }
};

}  // namespace Brawler

namespace Server::Time {

/// The time source of the daily timers: the device clock's UTC time, handed over at once.
class TimeManager {
 public:
  /// Calls `callback` before returning, with the current UTC date-time; a null callback is ignored.
  void ServerTime(const std::function<void(engine::DateTime)>& callback) const {
    if (callback) callback(engine::DateTime::UtcNow());
  }
  /// Whether the internet is reachable, as start-up last heard (GlobalController.hasInet).
  bool IsLoginIn() const;
  /// Filled in by start-up: where IsLoginIn reads the internet flag.
  static inline std::function<bool()> hasInet;
};

}  // namespace Server::Time

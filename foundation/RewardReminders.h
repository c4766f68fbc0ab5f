#pragma once
// The reminders the timed gifts schedule (the free spin ready, the daily chest ready), as the gifts
// see them. The notifications component implements it; a scene without one schedules nothing.
namespace Brawler {

class IRewardReminders {
 public:
  virtual ~IRewardReminders() = default;
  /// The free spin will be ready in `minutes`.
  virtual void RouletteReady(int minutes) = 0;
  /// The daily gift will be ready in `minutes`.
  virtual void ChestNotification(int minutes) = 0;
};

}  // namespace Brawler

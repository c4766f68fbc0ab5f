#pragma once
// Keeps the machine's scheduled reminders in step with the three ready times of the profile: none
// while the game has focus, and those still ahead once it loses focus (the daily gift, the next
// daily quests, the free spin). It lives on the global controller's object.
#include "foundation/LevelSettings.h"
#include "platform/core/Component.h"
#include "platform/core/DateTime.h"

namespace Brawler {

class NotificationWrapper : public engine::Component {
 public:
  int questID = 1;
  int chestID = 2;
  int rouletteID = 3;
  /// The moment of the last pass to the background.
  engine::DateTime nowTime;

  static constexpr const char* ChannelId = "channel_id";
  static constexpr const char* Title = "Brawler Devur";

  /// Registers the channel and sends the reminder of `type` for `time` with its own id; another
  /// type value does nothing.
  void AddNotification(NotificationType type, engine::DateTime time);
  /// Cancels every reminder of the game.
  void CancelAll();

  void Awake() override;
  void OnApplicationFocus(bool focus) override;

  template <class V>
  void Fields(V& v) {
    v("questID", questID);
    v("chestID", chestID);
    v("rouletteID", rouletteID);
  }
};

}  // namespace Brawler

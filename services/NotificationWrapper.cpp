/*
 * Schedules local reminders from the profile's ready times through the platform's notification
 * service, and sends nothing when the services module is absent. Awake and both kinds of focus
 * change start by cancelling what is scheduled. On a loss of focus the reminders are then built
 * again from the profile, so repeated passes to the background leave no doubles or outdated times.
 */
#include "services/NotificationWrapper.h"

#include "foundation/PlayerGlobalSettings.h"
#include "platform/services/ServicesModule.h"

namespace Brawler {

namespace {
engine::LocalNotifications* Service() {
  engine::ServicesModule* services = engine::ServicesModule::Find();
  return services ? &services->notifications() : nullptr;
}
}  // namespace

void NotificationWrapper::Awake() { CancelAll(); }

void NotificationWrapper::CancelAll() {
  if (engine::LocalNotifications* service = Service()) service->CancelAll();
}

// Without level settings the texts come from a default Notifications value, and the reminder is
// still sent. The channel is registered before the type is looked at, because Android drops a
// notification whose channel does not exist.
void NotificationWrapper::AddNotification(NotificationType type, engine::DateTime time) {
  engine::LocalNotifications* service = Service();
  const LevelSettings* settings = LevelSettings::Active();
  if (!service) return;
  service->RegisterChannel({ChannelId, "Brawler Devur", "Notifications", 4});
  engine::LocalNotification n;
  const Notifications texts = settings ? settings->notifications : Notifications{};
  switch (type) {
    case NotificationType::chest:
      n.id = chestID;
      n.text = texts.chestReady;
      break;
    case NotificationType::quest:
      n.id = questID;
      n.text = texts.dailyQuestReady;
      break;
    case NotificationType::roulette:
      n.id = rouletteID;
      n.text = texts.rouletteReady;
      break;
    default:
      return;
  }
  n.channel = ChannelId;
  n.title = Title;
  n.smallIcon = "small";
  n.largeIcon = "large";
  n.fireTime = time;
  service->Send(n);
}

void NotificationWrapper::OnApplicationFocus(bool focus) {
  CancelAll();
  if (focus) return;
  engine::LocalNotifications* service = Service();
  nowTime = service ? service->Now() : engine::DateTime::Now();
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  // A time equal to now still gets a reminder and a past one gets none: at 12:00 a chest time of
  // 11:59 is skipped, while a quest time of 12:00 is sent.
  if (profile->chestTime >= nowTime) AddNotification(NotificationType::chest, profile->chestTime);
  if (profile->questTime >= nowTime) AddNotification(NotificationType::quest, profile->questTime);
  if (profile->rouletteTime >= nowTime) AddNotification(NotificationType::roulette, profile->rouletteTime);
}

}  // namespace Brawler

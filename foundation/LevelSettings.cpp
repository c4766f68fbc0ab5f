/*
 * Tuning is read from JSON over the built-in defaults, and the running game reaches it through the
 * active source. The round time depends on the session type in the save. The three reminders share
 * one path that differs only in the profile field and the type: store the ready time, save the
 * profile, then call the notification hook. Share texts join a random line to the link text of the
 * active tuning.
 */
#include "foundation/LevelSettings.h"

#include <random>

#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "foundation/UpgradeSettings.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler {

float LevelSettings::GetRoundTime() const {
  const SaveFile* save = SaveFile::Find();
  // Without a save the session counts as an ordinary round.
  const bool deathmatch = save && save->sessionSettings.sessionType == GameSessionType::PVEDeathmatch;
  return deathmatch ? deathMatchTime : roundTime;
}

std::shared_ptr<LevelSettings> LevelSettings::LoadAsset(const std::string& relativePath) {
  auto settings = std::make_shared<LevelSettings>();
  const auto text = engine::Assets::ReadText(relativePath);
  if (text) {
    // Parsing with exceptions off gives a discarded value on bad syntax; `error` then stays empty,
    // which selects the "not valid JSON" wording below.
    const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
    std::string error;
    if (json.is_discarded() || !engine::TryPopulateFromJson(*settings, json, &error))
      engine::Log::Error("The tuning asset " + relativePath + " could not be read" +
                         (error.empty() ? std::string(": it is not valid JSON") : ": " + error) +
                         "; defaults are used");
  }
  // The upgrade tables are an asset of their own unless the tuning asset holds them.
  if (!settings->upgradeSettings) settings->upgradeSettings = Upgrades::UpgradeSettings::LoadAsset();
  return settings;
}

}  // namespace Brawler

namespace Brawler {

namespace {

// Stores the ready time in the profile and sends the never-firing placeholder of the reminder.
void StartReminderTimer(engine::DateTime PlayerGlobalSettingsData::*field, NotificationType type, int delayMinutes) {
  PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  if (!profile) return;
  // Counted from the local call, so a delay of 90 at 10:00 stores 11:30.
  profile->*field = engine::DateTime::Now().AddMinutes(delayMinutes);
  profile->SaveToDefaultPath();
  // The ready time is already saved here, so it holds even when no hook is set.
  if (Notifications::addNotification) Notifications::addNotification(type, engine::DateTime::MaxValue);
}

std::string ShareText(const std::vector<std::string>& texts) {
  // Seeded once and kept between calls, so the picks continue one random sequence.
  static std::mt19937 random{std::random_device{}()};
  std::string text;
  // Both bounds are inclusive: three texts give indices 0 to 2. An empty list is skipped because
  // its size minus one would wrap round to a huge index.
  if (!texts.empty()) text = texts[std::uniform_int_distribution<size_t>(0, texts.size() - 1)(random)];
  const LevelSettings* settings = LevelSettings::Active();
  return text + "\n\n" + (settings ? settings->facebookLinkText : std::string());
}

}  // namespace

void Notifications::ChestNotification(int delayMinutes) const {
  StartReminderTimer(&PlayerGlobalSettingsData::chestTime, NotificationType::chest, delayMinutes);
}

void Notifications::QuestNotification(int delayMinutes) const {
  StartReminderTimer(&PlayerGlobalSettingsData::questTime, NotificationType::quest, delayMinutes);
}

void Notifications::RouletteReady(int delayMinutes) const {
  StartReminderTimer(&PlayerGlobalSettingsData::rouletteTime, NotificationType::roulette, delayMinutes);
}

std::string Notifications::GetShareWinText() const { return ShareText(shareWinText); }
std::string Notifications::GetShareLoseText() const { return ShareText(shareLoseText); }

}  // namespace Brawler

/*
 * Builds the outside services from their settings, connects them through one shared event queue
 * and drives them once per frame. The constructor loads the scripted settings and gives the
 * services that keep files their paths in the services folder; a settings file that can't be read
 * costs a warning, not the start-up. In a frame the services advance first and the queue drains
 * last, so a result posted by a timer is delivered in that same frame.
 */
#include "platform/services/ServicesModule.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/services/ServicesFolder.h"

namespace engine {

std::string CrossPromotionSettings::Password() const {
  if (const char* env = std::getenv("BRAWLER_PROMOTION_PASSWORD"); env && *env) return env;
  const std::string folder = ServicesFolder::Path();
  // A name with a slash is refused, so the file has to lie directly in the services folder.
  if (passwordFile.empty() || folder.empty() || passwordFile.find('/') != std::string::npos) return {};
  std::ifstream in(folder + "/" + passwordFile, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The limit counts the raw bytes, before the trailing line ends and spaces are trimmed. A file
  // that can't be opened reads as empty text and so gives an empty password.
  if (text.size() > 256) return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

ServicesModule::ServicesModule(ServicesSettings settings)
    : settings_(std::move(settings)),
      adNetwork_(events_),
      store_(events_),
      mediation_(adNetwork_),
      placementAds_(adNetwork_),
      remoteConfig_(events_) {
  remoteConfig_.SetSettings(settings_.remoteConfig);
  if (!settings_.adNetwork.empty()) {
    std::string path = settings_.adNetwork;
    if (std::filesystem::path(path).is_relative()) path = Assets::Path(path);
    std::string error;
    if (!adNetwork_.LoadSettingsFile(path, &error))
      Log::Warning("ad network: " + error + "; every ad fills and completes");
  }
  if (!settings_.store.empty()) {
    std::string path = settings_.store;
    if (std::filesystem::path(path).is_relative()) path = Assets::Path(path);
    std::string error;
    if (!store_.LoadSettingsFile(path, &error)) Log::Warning("store: " + error + "; nothing is on sale");
  }
  // The files and their folder are made with the first event.
  const std::string folder = ServicesFolder::Path();
  if (!settings_.storeLedger.empty() && !folder.empty()) store_.SetLedger(folder + "/" + settings_.storeLedger);
  if (!settings_.analyticsFile.empty() && !folder.empty()) {
    analytics_.SetSink(std::make_shared<JsonLinesAnalyticsSink>(folder + "/" + settings_.analyticsFile));
  } else {
    if (!settings_.analyticsFile.empty()) Log::Warning("analytics: no services folder; events are kept in memory");
    analytics_.SetSink(std::make_shared<MemoryAnalyticsSink>());
  }
  FileTransferLimits limits;
  limits.timeoutSeconds = settings_.crossPromotion.timeoutSeconds;
  limits.stallSeconds = settings_.crossPromotion.stallSeconds;
  // Widened before the multiplication so that a large setting can't overflow an int: 4096 KB gives
  // 4194304 bytes, and zero or less counts as 1 KB.
  limits.maxBytes = static_cast<long long>(std::max(1, settings_.crossPromotion.maxPictureKB)) * 1024;
  transfers_.SetLimits(limits);
  // Made even when there is no path, since OnFrameStart and notifications() dereference the
  // pointer unchecked.
  notifications_ = std::make_unique<LocalNotifications>(settings_.notificationsFile.empty() || folder.empty()
                                                            ? std::string()
                                                            : folder + "/" + settings_.notificationsFile);
}

// This body runs before the members are destroyed, so pending events are dropped while the
// services they refer to still exist.
ServicesModule::~ServicesModule() { events_.Clear(); }

ServicesModule* ServicesModule::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetModule<ServicesModule>() : nullptr;
}

void ServicesModule::OnFrameStart() {
  adNetwork_.Tick(Time::unscaledDeltaTime());
  store_.Tick(Time::unscaledDeltaTime());
  remoteConfig_.Poll();
  notifications_->Tick();
  transfers_.Poll();
  events_.Drain();
}

}  // namespace engine

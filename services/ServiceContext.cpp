/*
 * Answers the services' questions by asking the start-up hooks, the profile, the save or the
 * platform module at the moment of the call, and keeps no copy. Where the source is absent the
 * answer is a neutral one: null, false, 0 or the None session type. Services can therefore ask
 * before start-up has filled in the hooks.
 */
#include "services/ServiceContext.h"

#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/ServicesModule.h"
#include "services/AnalyticsModuleManager.h"
#include "services/InetChecker.h"

namespace Brawler {

engine::Component* ServiceContext::RoutineHost() { return routineHost ? routineHost() : nullptr; }

bool ServiceContext::HasInet() { return hasInet && hasInet(); }

// Stores nothing itself: the value goes to the checker's statusChanged callback, and HasInet()
// changes only if the hook behind it reflects that.
void ServiceContext::SetHasInet(bool value) {
  if (InetChecker::statusChanged) InetChecker::statusChanged(value);
}

void ServiceContext::CheckConnection() {
  // An unset hook and a hook that returns null both lead to the platform's reachability, which is
  // then reported through SetHasInet().
  if (InetChecker* checker = inetChecker ? inetChecker() : nullptr) {
    checker->CheckConnection();
    return;
  }
  SetHasInet(InetChecker::Reachable());
}

void ServiceContext::ResetAdTimer() {
  if (resetAdTimer) resetAdTimer();
}

bool ServiceContext::NoAds() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile && profile->noAds;
}

int ServiceContext::WinCountForAds() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile ? profile->winCountForAds : 0;
}

// Without a profile consent counts as not given, whereas NoAds() then leaves ads switched on.
bool ServiceContext::ConsentGiven() {
  const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance();
  return profile && profile->gdpr;
}

GameSessionType ServiceContext::SessionType() {
  const SaveFile* save = SaveFile::Find();
  return save ? save->sessionSettings.sessionType : GameSessionType::None;
}

engine::ServicesModule* ServiceContext::Module() { return engine::ServicesModule::Find(); }

engine::AnalyticsService* ServiceContext::AnalyticsService() {
  engine::ServicesModule* module = Module();
  return module ? &module->analytics() : nullptr;
}

AnalyticsController* ServiceContext::Analytics() { return AnalyticsModuleManager::Analytics(); }

}  // namespace Brawler

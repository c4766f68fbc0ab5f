#include "app/CommandLineSession.h"

#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "match/SessionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "progression/AchievementStatsStore.h"
#include "startup/GlobalController.h"
#include "startup/SceneSelector.h"

namespace Brawler {

std::optional<GameSessionType> CommandLineSession::Parse(const std::string& name, std::string* error) {
  for (GameSessionType type : {GameSessionType::PVPOneVSOne, GameSessionType::PVEOneVSOne,
                               GameSessionType::PVEDeathmatch, GameSessionType::StoryMode1})
    if (name == EnumName(type)) return type;
  if (error) *error = "--session needs PVPOneVSOne, PVEOneVSOne, PVEDeathmatch or StoryMode1, not '" + name + "'";
  return std::nullopt;
}

void CommandLineSession::Arrange(GameSessionType type) {
  engine::GameObject* go = engine::GameObject::Create("CommandLineSession");
  engine::Object::DontDestroyOnLoad(go);
  go->AddComponent<CommandLineSession>()->type = type;
}

void CommandLineSession::Update() {
  if (done_) return;
  // The saved state is loaded once the global controller has made the profile.
  if (!GlobalController::instance || !PlayerGlobalSettings::Instance()) return;
  // The start scene's choice comes first (a new player gets new saves then); its scene load is dropped.
  SceneSelector* selector = engine::FindObjectOfType<SceneSelector>();
  if (selector && selector->nextScene().empty()) return;
  done_ = true;
  if (selector) engine::Object::Destroy(selector->gameObject());
  // The menu reads the saved achievements when it opens; a session started at once never passes
  // it, so it reads them here, before the match counts on top of them and books them at its end.
  if (auto* store = dynamic_cast<AchievementStatsStore*>(AchievementStats::instance)) {
    std::vector<AchievementStatus> statuses;
    store->LoadSaved(statuses);
    engine::Log::Info("CommandLineSession: " + std::to_string(store->AchievementCount()) + " achievements read");
  }
  Matches::SessionManager sessions;
  sessions.LoadSession(type);
  engine::Log::Info(std::string("CommandLineSession: ") + EnumName(type) +
                    (sessions.started ? " started" : " did not start"));
  engine::Object::Destroy(gameObject());
}

}  // namespace Brawler

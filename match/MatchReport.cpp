/*
 * Keeps a running record of one match and turns it into a JSON section when the run report asks
 * for it. SessionStarted empties the record, the round and match calls fill it and log their
 * progress, and Section joins it with live state from the profile, the ledger and the save. Every
 * call works on the same static record, so the order of calls decides which round or session a
 * fact belongs to.
 */
#include "match/MatchReport.h"

#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/EnumNames.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/SaveFile.h"
#include "match/HealthDamageManager.h"
#include "match/MatchSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RunReport.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace Brawler::Matches {

namespace {
// The defaults mean that nothing was told yet: points is -1 and result is a JSON null, which
// Decided tests for.
struct Record {
  std::string session;
  int round = 0;
  int countdownShown = 0;
  bool suddenDeath = false;
  std::string status;
  int points = -1;
  nlohmann::ordered_json rounds = nlohmann::ordered_json::array();
  nlohmann::ordered_json result;
  nlohmann::ordered_json lobby = nlohmann::ordered_json::array();
  // The ledger as it stood when the last round ended, kept for reports written once the scene's
  // ledger is gone.
  nlohmann::ordered_json lastLedger = nlohmann::ordered_json::array();
  float roundStartedAt = 0;
};

Record& Current() {
  static Record record;
  return record;
}

std::string ArenaName() {
  // A report can be asked for with no engine running, so the engine is checked before the scene
  // manager is used.
  const engine::Scene* scene = engine::Engine::Current() ? engine::SceneManager::GetActiveScene() : nullptr;
  return scene ? scene->name() : std::string();
}
}  // namespace

void MatchReport::Register() {
  engine::RunReport::AddSection("match", [] { return Section(); });
}

void MatchReport::SessionStarted(const std::string& sessionType) {
  // Drops everything from before, lobby events included, so events that belong to this session
  // must be noted after this call.
  Current() = Record{};
  Current().session = sessionType;
}

void MatchReport::Countdown(int shown) { Current().countdownShown = shown; }

void MatchReport::RoundStarted() {
  Record& r = Current();
  // The count starts at 0, so the first round of a session is round 1.
  r.round += 1;
  // Sudden death belongs to a single round and must not carry over into the next one's entry.
  r.suddenDeath = false;
  r.roundStartedAt = engine::Time::time();
  engine::Log::Info("Match: round " + std::to_string(r.round) + " started in " + ArenaName());
}

void MatchReport::SuddenDeath() {
  Current().suddenDeath = true;
  engine::Log::Info("Match: sudden death");
}

void MatchReport::RoundEnded(bool won, bool left, const Managers::HealthDamageManager* ledger) {
  Record& r = Current();
  nlohmann::ordered_json round;
  round["round"] = r.round;
  round["arena"] = ArenaName();
  round["result"] = won ? "won" : "lost";
  round["playerLeft"] = left;
  round["suddenDeath"] = r.suddenDeath;
  // Engine time since RoundStarted: a round begun at 12.5 and ended at 72.5 gives 60.
  round["seconds"] = engine::Time::time() - r.roundStartedAt;
  round["ledger"] = Ledger(ledger);
  if (const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    // JSON object keys are text, so the side number is converted: side 1 with 2 wins becomes "1":
    // 2.
    for (const auto& [side, wins] : profile->matchData) data[std::to_string(side)] = wins;
    round["matchData"] = data;
  }
  // Has to be copied before the round is moved into the list below.
  r.lastLedger = round["ledger"];
  engine::Log::Info("Match: round " + std::to_string(r.round) + (won ? " won" : " lost") +
                    (left ? " (player left)" : ""));
  r.rounds.push_back(std::move(round));
}

void MatchReport::MatchEnded(bool won, bool otherLeft) {
  Record& r = Current();
  // The first result stands, unless the other player left: a match recorded as lost becomes won on
  // a later call with won and otherLeft both true.
  if (!r.result.is_null() && !otherLeft) return;
  // The rounds value counts ended rounds, so RoundEnded must come first for the last round to be
  // included.
  r.result =
      nlohmann::ordered_json{{"result", won ? "won" : "lost"}, {"otherLeft", otherLeft}, {"rounds", r.rounds.size()}};
  engine::Log::Info(std::string("Match: the match is ") + (won ? "won" : "lost"));
}

bool MatchReport::Decided() { return !Current().result.is_null(); }

void MatchReport::Status(const std::string& text) { Current().status = text; }
void MatchReport::Points(int points) { Current().points = points; }
void MatchReport::Lobby(const std::string& event) {
  Current().lobby.push_back(event);
  engine::Log::Info("Lobby: " + event);
}

nlohmann::ordered_json MatchReport::Ledger(const Managers::HealthDamageManager* ledger) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  // Without a ledger the result is an empty array, not null, so readers of the report can always
  // loop over it.
  if (!ledger) return list;
  for (const auto& entry : ledger->entries) {
    nlohmann::ordered_json e;
    // A fighter may be destroyed before the report is written. Its entry is kept with the name
    // "(gone)" and zero health, and its damage and points survive because they are stored in the
    // entry.
    const Targets::Target* target = entry.target.get();
    e["fighter"] = target ? target->gameObject()->name() : "(gone)";
    e["type"] = target ? (target->type == Targets::TargetType::Bot ? "Bot" : "Player") : "";
    e["hero"] = target ? EnumName(target->heroType) : "";
    e["local"] = target && Person::Player::LocalPlayerInstance == target->gameObject();
    e["damageDealt"] = entry.damage.damageDealt;
    e["kdPoints"] = entry.damage.kdPoints;
    e["health"] = target ? target->TargetHealth() : 0.0f;
    list.push_back(std::move(e));
  }
  return list;
}

nlohmann::ordered_json MatchReport::Section() {
  const Record& r = Current();
  nlohmann::ordered_json s;
  // Before any session has started, the type comes from the current match settings instead.
  s["sessionType"] = r.session.empty() ? EnumName(MatchSettings::SessionType()) : r.session;
  s["arena"] = ArenaName();
  s["round"] = r.round;
  s["lobby"] = r.lobby;
  if (const PlayerGlobalSettings* profile = PlayerGlobalSettings::Instance()) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [side, wins] : profile->matchData) data[std::to_string(side)] = wins;
    s["matchData"] = data;
    s["matchPoints"] = profile->matchPoints;
    s["coins"] = profile->points;
    s["energy"] = profile->energy;
  }
  // Looks for the ledger in the scene so that a report made during a round shows current health
  // and damage; with none there, the copy from the last ended round is used.
  const auto* ledger =
      engine::Engine::Current() ? engine::FindObjectOfType<Managers::HealthDamageManager>(true) : nullptr;
  s["ledger"] = ledger ? Ledger(ledger) : r.lastLedger;
  s["rounds"] = r.rounds;
  // Stays null in the report until MatchEnded has run.
  s["result"] = r.result;
  s["status"] = r.status;
  s["points"] = r.points;
  if (const SaveFile* save = SaveFile::Find()) {
    const StorySave& story = save->storySaveSettings;
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const auto& level : story.lastPlayedStory)
      levels.push_back({{"levelName", level.levelName}, {"won", level.playedAndWin}});
    s["story"] = {{"lastPlayedStory", levels},
                  {"pointOfNoReturn", story.pointOfNoReturn},
                  {"ShowBanner", story.ShowBanner},
                  {"ShowAnimationUp", story.ShowAnimationUp},
                  {"ShowAnimationDown", story.ShowAnimationDown},
                  {"charTransferShown", story.charTransferShown}};
  }
  // Runs last, so the hook sees the finished section and can add to it.
  if (addMore) addMore(s);
  return s;
}

}  // namespace Brawler::Matches

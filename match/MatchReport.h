#pragma once
// What a run reports of its matches (the "match" section of --report): the session, the arena, the
// round, matchData and matchPoints, the ledger of the current level, every finished round and the
// match's result, and the coins and energy in the profile. Rounds reload the level, so the record
// lives for the whole run and starts over with each session.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Brawler::Managers {
class HealthDamageManager;
}

namespace Brawler::Matches {

class MatchReport {
 public:
  /// Adds the section to the run's report (once).
  static void Register();
  /// A new session: the rounds and results start over.
  static void SessionStarted(const std::string& sessionType);
  static void Countdown(int shown);
  static void RoundStarted();
  static void SuddenDeath();
  /// A round was decided on this device (`left`: a player left the room).
  static void RoundEnded(bool won, bool left, const Managers::HealthDamageManager* ledger);
  static void MatchEnded(bool won, bool otherLeft);
  /// Whether the session's match has its result (cheap: no section is built).
  static bool Decided();
  static void Status(const std::string& text);
  static void Points(int points);
  static void Lobby(const std::string& event);
  /// The section as it stands.
  static nlohmann::ordered_json Section();
  /// The ledger of a level as the report shows it.
  static nlohmann::ordered_json Ledger(const Managers::HealthDamageManager* ledger);
  /// Adds what the folders above the matches count (the guns' shots and hits) to the section.
  static inline std::function<void(nlohmann::ordered_json&)> addMore;
};

}  // namespace Brawler::Matches

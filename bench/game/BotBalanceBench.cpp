// Bot balance: one-against-one bot matches (the bots' normal settings, as after a new player's first
// twenty bot matches) played headless in-process against scripted players, each a simple repeated
// input or a chasing puncher, with a table of wins, rounds and round lengths per player.
//
//   bench_bot_balance [MATCHES [PLAYER [FIRST]]]   (default 20 matches for each player; PLAYER: idle,
//                                                   waggle, walkpunch, jumppunch, chaser; FIRST: the
//                                                   number of the first match, 1 unless given)
//
// Each match is a game of its own (a child process), in a fresh data folder whose profile says which
// arena of the bot levels comes next (each in turn), and each scripted player's timing is drawn anew
// for each match; the game's draws are seeded by the match's number, so that every run plays the same
// matches.
//
// With BOT_BALANCE_TRACE set, every half second of play prints both fighters' positions and health and
// what the bot does (following a path, its aim, standing or down), for tuning.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bots/Bot.h"
#include "bots/BotAssetManager.h"
#include "fighters/GunPosition.h"
#include "fighters/InputManager.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "foundation/DataObject.h"
#include "foundation/PlayerGlobalSettings.h"
#include "foundation/RandomSeed.h"
#include "foundation/SaveManager.h"
#include "match/MatchReport.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/fighters/TestTuning.h"  // ScopedDataFolder: a fresh data folder for one match

namespace {

class ProfileFile : public Brawler::SavedFields<Brawler::PlayerGlobalSettingsData> {};

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMaxMatchSeconds = 600.0;

struct Seen {
  engine::Vector2 player, bot;
  engine::Vector2 botSeen;  // where the bot was a reaction time ago
  bool botFound = false;
  const Brawler::ArtificialIntelligence::Bot* botBody = nullptr;
};

/// One match's scripted player: the same simple input every match, with its timing drawn anew for
/// each match (a person never repeats it to the frame), so that the matches of a row differ.
struct Style {
  double period = 0.5;  // waggle: one left-right swing; jumppunch: from one jump to the next
  double phase = 0;     // the pattern's start, seconds
  float reach = 2.5f;   // chaser: how near the bot it starts punching
  float keep = 0.9f;    // chaser: how near it walks
  double lag = 0.1;     // chaser: seconds it takes to see where the bot went
};

Style DrawStyle(std::mt19937& rng) {
  auto in = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  Style s;
  s.period = in(0.4, 0.6);
  s.phase = in(0.0, 1.0);
  s.reach = static_cast<float>(in(2.0, 3.0));
  s.keep = static_cast<float>(in(0.7, 1.1));
  s.lag = in(0.05, 0.25);
  return s;
}

using Policy = Brawler::Managers::FighterInput (*)(const Seen&, double t, const Style&);

Brawler::Managers::FighterInput Idle(const Seen&, double, const Style&) { return {}; }

Brawler::Managers::FighterInput Waggle(const Seen&, double t, const Style& s) {
  Brawler::Managers::FighterInput in;
  in.aim = {std::fmod(t + s.phase, s.period) < s.period / 2 ? -1.0f : 1.0f, 0.0f};
  in.aimHeld = true;
  return in;
}

Brawler::Managers::FighterInput WalkPunch(const Seen&, double t, const Style& s) {
  Brawler::Managers::FighterInput in;
  if (t < s.phase) return in;
  in.move = {1, 0};
  in.right = true;
  in.aim = {1, 0};
  in.aimHeld = true;
  return in;
}

Brawler::Managers::FighterInput JumpPunch(const Seen&, double t, const Style& s) {
  Brawler::Managers::FighterInput in;
  in.jump = std::fmod(t + s.phase, s.period * 1.6) < kFrame;
  in.aim = {1, 0};
  in.aimHeld = true;
  return in;
}

// Walks up to the bot and punches toward it, seeing the bot where it was a moment ago.
Brawler::Managers::FighterInput Chaser(const Seen& s, double, const Style& style) {
  Brawler::Managers::FighterInput in;
  if (!s.botFound) return in;
  const engine::Vector2 d = s.botSeen - s.player;
  if (std::abs(d.x) > style.keep) {
    const float dir = d.x > 0 ? 1.0f : -1.0f;
    in.move = {dir, 0};
    in.right = dir > 0;
    in.left = dir < 0;
  }
  if (d.magnitude() < style.reach) {
    in.aim = d.normalized();
    in.aimHeld = true;
  }
  return in;
}

struct Row {
  const char* name;
  Policy policy;
};

struct Result {
  std::string arena, botHero;
  bool ended = false, won = false;
  int roundsWon = 0, roundsLost = 0;
  std::vector<double> roundSeconds;
};

bool IsMenuScene(const std::string& name) {
  return name == "Start" || name == "Load" || name == "Menu" || name == "MultiReset";
}

Seen Look() {
  Seen s;
  for (Brawler::Targets::Target* t : engine::FindObjectsOfType<Brawler::Targets::Target>()) {
    if (!t->gameObject()->activeInHierarchy()) continue;
    if (t->type == Brawler::Targets::TargetType::Bot) {
      s.bot = t->transform()->position();
      s.botFound = true;
      s.botBody = t->gameObject()->GetComponent<Brawler::ArtificialIntelligence::Bot>();
    }
  }
  if (engine::GameObject* local = Brawler::Person::Player::LocalPlayerInstance)
    s.player = local->transform()->position();
  return s;
}

void Trace(const Seen& s, double t) {
  const Brawler::Person::Player* local =
      Brawler::Person::Player::LocalPlayerInstance
          ? Brawler::Person::Player::LocalPlayerInstance->GetComponent<Brawler::Person::Player>()
          : nullptr;
  std::printf("t %6.1f player (%5.1f %5.1f) hp %5.1f%s", t, s.player.x, s.player.y,
              local ? local->HealthAmount() : 0.0f, local && !local->iBalance.maintainHeight ? " down" : "");
  if (const auto* bot = s.botBody) {
    const engine::Vector2 aim = bot->gunPos ? bot->gunPos->joystick : engine::Vector2{};
    std::printf(" | bot (%5.1f %5.1f) hp %5.1f%s%s aim (%4.1f %4.1f)", s.bot.x, s.bot.y, bot->HealthAmount(),
                bot->IsPathFollow() ? " path" : "", bot->iBalance.maintainHeight ? "" : " down", aim.x, aim.y);
  }
  std::printf("\n");
}

/// The arenas of bot matches, one per match in turn: the profile says the others are played.
void ChooseArena(int match) {
  std::ifstream file(engine::Assets::Path("Settings/LevelSettings.json"));
  const auto levels = nlohmann::json::parse(file, nullptr, false);
  if (levels.is_discarded() || !levels.contains("botLevels")) return;
  ProfileFile profile;
  auto others = [match](const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (size_t i = 0; i < names.size(); ++i)
      if (i != static_cast<size_t>(match) % names.size()) out.push_back(names[i]);
    return out;
  };
  nlohmann::ordered_json fields = {{"tutorialsFinished", 2}, {"customMenu", 5}, {"gdpr", true}};
  fields["levelsPlays"] = others(levels["botLevels"].value("levelNames", std::vector<std::string>{}));
  fields["easyLevelsPlays"] = others(levels["botLevels"].value("easeLevelNames", std::vector<std::string>{}));
  std::string error;
  if (profile.PopulateFromSaveJson(fields, &error))
    Brawler::SaveManager(Brawler::PlayerGlobalSettings::FileName).Save(profile);
}

Result PlayMatch(Policy policy, int match) {
  const bool trace = std::getenv("BOT_BALANCE_TRACE") != nullptr;
  Brawler::Testing::ScopedDataFolder data;
  {
    // The normal settings, as after a new player's first twenty bot matches.
    Brawler::ArtificialIntelligence::Data::BotAssetManager difficulty;
    difficulty.InitializeAsset();
    difficulty.asset.gameWithBotPlayed = Brawler::ArtificialIntelligence::Data::AIEasy::kNormalFromGames;
    difficulty.SetNormalSettings();
  }
  ChooseArena(match);
  // The game's own draws (the bot's hero, sudden death, the dice of fists and guns) are seeded by the
  // match's number too, so that a row plays alike at every run and two builds meet the same matches.
  Brawler::SetRandomSeed(static_cast<std::uint32_t>(match) * 104729u + 3u);
  std::mt19937 rng(static_cast<unsigned>(match) * 7919u + 17u);
  const Style style = DrawStyle(rng);
  std::deque<engine::Vector2> botTrail;
  engine::Engine engine;
  Brawler::StartHeadlessSession(engine, "PVEOneVSOne");
  Result r;
  double t = 0;
  const long maxFrames = static_cast<long>(kMaxMatchSeconds / kFrame);
  for (long frame = 0; frame < maxFrames; ++frame) {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene && !IsMenuScene(scene->name())) {
      if (engine::GameObject* local = Brawler::Person::Player::LocalPlayerInstance) {
        Seen seen = Look();
        botTrail.push_back(seen.bot);
        while (botTrail.size() > static_cast<size_t>(style.lag / kFrame) + 1) botTrail.pop_front();
        seen.botSeen = botTrail.front();
        if (auto* input = local->GetComponent<Brawler::Managers::InputManager>()) input->Fill(policy(seen, t, style));
        if (trace && frame % 30 == 0) Trace(seen, t);
      }
    }
    engine.Frame(kFrame);
    t += kFrame;
    if (frame % 30 == 0) {
      const auto section = Brawler::Matches::MatchReport::Section();
      if (!section["result"].is_null()) {
        r.ended = true;
        r.won = section["result"]["result"] == "won";
        for (const auto& round : section["rounds"]) {
          if (r.arena.empty()) r.arena = round.value("arena", "");
          for (const auto& fighter : round["ledger"])
            if (fighter.value("type", "") == "Bot") r.botHero = fighter.value("hero", "");
          (round["result"] == "won" ? r.roundsWon : r.roundsLost)++;
          r.roundSeconds.push_back(round["seconds"].get<double>());
        }
        break;
      }
    }
  }
  return r;
}

/// Plays one match in a child process: a game started afresh, as a player's next launch is, with
/// nothing kept in the process from the match before (the game's singletons and random draws).
Result PlayMatchApart(Policy policy, int match) {
  std::fflush(stdout);
  std::fflush(stderr);
  int fds[2];
  if (pipe(fds) != 0) return PlayMatch(policy, match);
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return PlayMatch(policy, match);
  }
  if (child == 0) {
    close(fds[0]);
    const Result r = PlayMatch(policy, match);
    nlohmann::json out = {
        {"ended", r.ended}, {"won", r.won},         {"roundsWon", r.roundsWon},      {"roundsLost", r.roundsLost},
        {"arena", r.arena}, {"botHero", r.botHero}, {"roundSeconds", r.roundSeconds}};
    const std::string text = out.dump();
    size_t sent = 0;
    while (sent < text.size()) {
      const ssize_t n = write(fds[1], text.data() + sent, text.size() - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(fds[1]);
    std::fflush(stdout);
    _exit(0);
  }
  close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Result r;
  const auto in = nlohmann::json::parse(text, nullptr, false);
  if (in.is_discarded() || !in.is_object()) return r;
  r.ended = in.value("ended", false);
  r.won = in.value("won", false);
  r.roundsWon = in.value("roundsWon", 0);
  r.roundsLost = in.value("roundsLost", 0);
  r.arena = in.value("arena", "");
  r.botHero = in.value("botHero", "");
  r.roundSeconds = in.value("roundSeconds", std::vector<double>{});
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::string only = argc > 2 ? argv[2] : "";
  const int first = argc > 3 ? std::max(1, std::atoi(argv[3])) - 1 : 0;
  const Row rows[] = {
      {"idle", Idle}, {"waggle", Waggle}, {"walkpunch", WalkPunch}, {"jumppunch", JumpPunch}, {"chaser", Chaser}};
  std::printf(
      "| player | matches won | rounds won | rounds lost | round length s (min / median / max) "
      "|\n|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    if (!only.empty() && only != row.name) continue;
    int won = 0, played = 0, rw = 0, rl = 0;
    std::vector<double> lengths;
    for (int i = first; i < first + matches; ++i) {
      const Result r = PlayMatchApart(row.policy, i);
      std::fprintf(stderr, "match %s %d: %s, %s against %s, rounds %d-%d\n", row.name, i + 1,
                   !r.ended ? "unfinished"
                   : r.won  ? "won"
                            : "lost",
                   r.arena.c_str(), r.botHero.c_str(), r.roundsWon, r.roundsLost);
      if (!r.ended) continue;
      ++played;
      won += r.won;
      rw += r.roundsWon;
      rl += r.roundsLost;
      lengths.insert(lengths.end(), r.roundSeconds.begin(), r.roundSeconds.end());
    }
    std::sort(lengths.begin(), lengths.end());
    const size_t n = lengths.size();
    const double median = n == 0 ? 0.0 : n % 2 ? lengths[n / 2] : (lengths[n / 2 - 1] + lengths[n / 2]) / 2;
    std::printf("| %s | %d of %d | %d | %d | %.1f / %.1f / %.1f |\n", row.name, won, played, rw, rl,
                n ? lengths.front() : 0.0, median, n ? lengths.back() : 0.0);
    std::fflush(stdout);
  }
  return 0;
}

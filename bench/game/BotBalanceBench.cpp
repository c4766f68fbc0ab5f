// Bot balance: one-against-one bot matches (the bots' normal settings, as after a new player's first
// twenty bot matches) played headless in-process against scripted players, each a simple repeated
// input or a chasing puncher, with a table of wins, rounds and round lengths per player.
//
//   bench_bot_balance [MATCHES [PLAYER]]   (default 20 matches for each player; PLAYER: idle, waggle,
//                                           walkpunch, jumppunch, chaser)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bots/BotAssetManager.h"
#include "fighters/InputManager.h"
#include "fighters/Player.h"
#include "fighters/Target.h"
#include "match/MatchReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/fighters/TestTuning.h"  // ScopedDataFolder: a fresh data folder for one match

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kMaxMatchSeconds = 600.0;

struct Seen {
  engine::Vector2 player, bot;
  bool botFound = false;
};

using Policy = Brawler::Managers::FighterInput (*)(const Seen&, double t);

Brawler::Managers::FighterInput Idle(const Seen&, double) { return {}; }

Brawler::Managers::FighterInput Waggle(const Seen&, double t) {
  Brawler::Managers::FighterInput in;
  in.aim = {std::fmod(t, 0.5) < 0.25 ? -1.0f : 1.0f, 0.0f};
  in.aimHeld = true;
  return in;
}

Brawler::Managers::FighterInput WalkPunch(const Seen&, double) {
  Brawler::Managers::FighterInput in;
  in.move = {1, 0};
  in.right = true;
  in.aim = {1, 0};
  in.aimHeld = true;
  return in;
}

Brawler::Managers::FighterInput JumpPunch(const Seen&, double t) {
  Brawler::Managers::FighterInput in;
  in.jump = std::fmod(t, 0.8) < kFrame;
  in.aim = {1, 0};
  in.aimHeld = true;
  return in;
}

// Walks up to the bot and punches toward it.
Brawler::Managers::FighterInput Chaser(const Seen& s, double) {
  Brawler::Managers::FighterInput in;
  if (!s.botFound) return in;
  const engine::Vector2 d = s.bot - s.player;
  if (std::abs(d.x) > 0.9f) {
    const float dir = d.x > 0 ? 1.0f : -1.0f;
    in.move = {dir, 0};
    in.right = dir > 0;
    in.left = dir < 0;
  }
  if (d.magnitude() < 2.5f) {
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
    }
  }
  if (engine::GameObject* local = Brawler::Person::Player::LocalPlayerInstance)
    s.player = local->transform()->position();
  return s;
}

Result PlayMatch(Policy policy) {
  Brawler::Testing::ScopedDataFolder data;
  {
    // The normal settings, as after a new player's first twenty bot matches.
    Brawler::ArtificialIntelligence::Data::BotAssetManager difficulty;
    difficulty.InitializeAsset();
    difficulty.asset.gameWithBotPlayed = Brawler::ArtificialIntelligence::Data::AIEasy::kNormalFromGames;
    difficulty.SetNormalSettings();
  }
  engine::Engine engine;
  Brawler::GameOptions options;
  options.headless = true;
  options.drawOnlyWhenAsked = true;
  options.session = "PVEOneVSOne";
  options.online = false;
  Brawler::RegisterGame(engine, options);
  engine::SceneManager::LoadScene(Brawler::StartSceneName());
  engine.Frame(0.0f);
  Result r;
  double t = 0;
  const long maxFrames = static_cast<long>(kMaxMatchSeconds / kFrame);
  for (long frame = 0; frame < maxFrames; ++frame) {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene && !IsMenuScene(scene->name())) {
      if (engine::GameObject* local = Brawler::Person::Player::LocalPlayerInstance) {
        if (auto* input = local->GetComponent<Brawler::Managers::InputManager>()) input->Fill(policy(Look(), t));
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
          (round["result"] == "won" ? r.roundsWon : r.roundsLost)++;
          r.roundSeconds.push_back(round["seconds"].get<double>());
        }
        break;
      }
    }
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const std::string only = argc > 2 ? argv[2] : "";
  const Row rows[] = {
      {"idle", Idle}, {"waggle", Waggle}, {"walkpunch", WalkPunch}, {"jumppunch", JumpPunch}, {"chaser", Chaser}};
  std::printf(
      "| player | matches won | rounds won | rounds lost | round length s (mean, min-max) |\n|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    if (!only.empty() && only != row.name) continue;
    int won = 0, played = 0, rw = 0, rl = 0;
    double sum = 0, lo = 1e9, hi = 0;
    int n = 0;
    for (int i = 0; i < matches; ++i) {
      const Result r = PlayMatch(row.policy);
      if (!r.ended) continue;
      ++played;
      won += r.won;
      rw += r.roundsWon;
      rl += r.roundsLost;
      for (double s : r.roundSeconds) {
        sum += s, ++n;
        lo = std::min(lo, s), hi = std::max(hi, s);
      }
    }
    std::printf("| %s | %d of %d | %d | %d | %.1f, %.1f-%.1f |\n", row.name, won, played, rw, rl, n ? sum / n : 0.0,
                n ? lo : 0.0, hi);
    std::fflush(stdout);
  }
  return 0;
}

// How much faster than real time a bot match runs headless, measured over the match alone: from the
// frame its arena has loaded to the frame its result is decided (rounds, countdowns, sudden death and
// the reloads between rounds included; the game's start-up and the results screen after it not).
// Each match is a fresh game in this process (a fresh engine and data folder, 1/60 s frames, the
// player idle), started the way `--session` starts it. Matches are random (heroes, arenas, guns),
// so several are played and the figure is their total game time over their total frame time.
//
// Beside it stands the same matches' physics alone: at each second of game time the world's bodies,
// shapes and joints are copied as they stand (engine::WorldReplica) and the copy is stepped, with
// nothing of the game around it, as many steps as the match's world takes in that second. The ratio
// of the two factors is the share of a match's time that Box2D takes, which compares across machines.
// Last, the rounds' reloads: the frames that load a scene (the arena left for "MultiReset", and back)
// and the frame after each (the new objects' starts), their time each and their share of the match.
//
//   bench_matches [MATCHES [SESSION [each [LEVEL]]]]   (default 5 single fights and 3 deathmatches;
//                                        MATCHES sets both; SESSION, e.g. PVEOneVSOne, plays only that
//                                        kind; "each" plays MATCHES matches in each level of the
//                                        session's lists (StoryMode1: the ladder), against the per-level
//                                        targets; LEVEL, one of those levels alone, e.g. to profile it)
//   BENCH_SEED=N: the k-th match of a session seeds the game's draws from N + k (heroes, arenas, the
//   bots' dice), so that two builds play the same matches; only a process's first match repeats
//   exactly (a few draws are seeded once per process).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLineSession.h"
#include "app/Game.h"
#include "foundation/RandomSeed.h"
#include "match/HealthDamageManager.h"
#include "match/MatchReport.h"
#include "match/MatchSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldReplica.h"
#include "tests/fighters/TestTuning.h"  // ScopedDataFolder: a fresh data folder for one match
#include "weapons/GunSpawner.h"
#include "weapons/WeaponReport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
/// A match that has not ended after this much game time is counted as failed.
constexpr double kMaxMatchSeconds = 600.0;

struct Session {
  const char* name;
  const char* type;
  double target;
  double physicsShare;  // target of the real-time factor over the physics alone's (0: none)
  int matches;
  /// The arena's spawners drop only pickups, every kind, often.
  bool everyPickup = false;
};

/// BENCH_SEED, when set: the seed of the session's first match.
std::optional<std::uint32_t> BaseSeed() {
  const char* text = std::getenv("BENCH_SEED");
  if (!text || !*text) return std::nullopt;
  char* end = nullptr;
  const unsigned long n = std::strtoul(text, &end, 10);
  if (*end != '\0') {
    std::fprintf(stderr, "bench_matches: BENCH_SEED must be a whole number, not '%s'; left unseeded\n", text);
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

/// Seeds the k-th match of a session (see BENCH_SEED above).
void SeedMatch(int k) {
  static const std::optional<std::uint32_t> base = BaseSeed();
  if (base) Brawler::SetRandomSeed(*base + static_cast<std::uint32_t>(k));
}

/// Every spawner of the arena drops each pickup kind in turn by weight, one every 2 s (1.4 s at the
/// deathmatch's pace): shields, the jet, the ameba, anti-gravity and first aid.
void DropEveryPickup() {
  std::vector<Brawler::Weapons::DropItem> items;
  for (const char* kind : {"Pickup_ShieldBasic", "Pickup_ShieldShock", "Pickup_ShieldThorns", "Pickup_ShieldMirror",
                           "Pickup_Jet", "Pickup_Ameba", "Pickup_AntiGrav", "Pickup_FirstAid"})
    items.push_back({{kind}, 1});
  for (auto* spawner : engine::FindObjectsOfType<Brawler::Weapons::GunSpawner>()) {
    spawner->items = items;
    spawner->dropDeltaTime = 2;
  }
}

struct MatchTime {
  bool ended = false;
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  double physicsSeconds = 0.0;  // the copies' steps
  double cpuSeconds = 0.0;      // this thread's processor time over the timed frames
  int reloads = 0;              // the arena's loads after the first (the rounds' reloads)
  double reloadSeconds = 0.0;   // the wall time of the frames that load a scene and of the frame after each
  double reloadCpuSeconds = 0.0;
  int fighters = 0;  // the fighters the arena's damage ledger expects (the most seen)
  std::string arena;
};

/// The physics alone beside a match: a copy of the world taken at each second, stepped as far as
/// the world went in that second.
class PhysicsAlone {
 public:
  /// Steps the last copy as many steps as the world took since it was made (timed), then copies
  /// the world as it stands now (untimed).
  void Mark(engine::PhysicsWorld* world, double& physicsSeconds) {
    if (replica_ && world == source_) {
      const float dt = engine::Time::fixedDeltaTime();
      const uint64_t steps = world->stepCount() - stepsAtCopy_;
      const auto start = std::chrono::steady_clock::now();
      for (uint64_t i = 0; i < steps; ++i) replica_->Step(dt);
      physicsSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    replica_.reset();
    source_ = world;
    if (!world) return;
    replica_ = std::make_unique<engine::WorldReplica>(*world);
    stepsAtCopy_ = world->stepCount();
  }

 private:
  std::unique_ptr<engine::WorldReplica> replica_;
  engine::PhysicsWorld* source_ = nullptr;
  uint64_t stepsAtCopy_ = 0;
};

/// This thread's processor time: beside the wall clock, it shows the match's own cost on a machine
/// that other work keeps busy.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

bool IsMenuScene(const std::string& name) {
  return name == "Start" || name == "Load" || name == "Menu" || name == "MultiReset";
}

/// One frame of the match's timed span: a function of its own, so that a profiler can be told to
/// count only these (valgrind --tool=callgrind --toggle-collect='*TimedFrame*', or perf's samples
/// whose stack holds it). The empty statement after the call keeps it out of a tail call, which
/// would leave this function off the stack.
[[gnu::noinline]] void TimedFrame(engine::Engine& engine) {
  engine.Frame(kFrame);
  asm volatile("");
}

/// A timed frame that starts the objects of a round's reloaded arena: a function of its own too, so
/// that a profiler can count the reloads alone (--toggle-collect='*ReloadFrame*' with
/// --toggle-collect='*ProcessPending*', the scene loads of the frame before).
[[gnu::noinline]] void ReloadFrame(engine::Engine& engine) {
  TimedFrame(engine);
  asm volatile("");
}

/// Plays one match of this session type (in `level`, or the level its list picks); only the frames
/// from its arena's load to its result are timed.
MatchTime PlayMatch(const char* sessionType, bool everyPickup, const std::string& level = "") {
  Brawler::Testing::ScopedDataFolder data;
  if (auto type = Brawler::CommandLineSession::Parse(sessionType, nullptr))
    Brawler::Matches::MatchSettings::ChooseLevel(*type, level);
  engine::Engine engine;
  Brawler::GameOptions options;
  options.headless = true;
  options.drawOnlyWhenAsked = true;
  options.session = sessionType;
  options.online = false;
  Brawler::RegisterGame(engine, options);
  MatchTime match;
  bool inArena = false;
  bool loaded = false;  // a scene loaded in this frame
  const auto watch = engine::SceneManager::sceneLoaded.Add([&](engine::Scene& scene, engine::LoadSceneMode) {
    loaded = true;
    if (inArena && scene.name() == match.arena) ++match.reloads;
    if (!inArena && !IsMenuScene(scene.name())) {
      inArena = true;
      match.arena = scene.name();
    }
    if (everyPickup && !IsMenuScene(scene.name())) DropEveryPickup();
  });
  engine::SceneManager::LoadScene(Brawler::StartSceneName());
  engine.Frame(0.0f);
  using Clock = std::chrono::steady_clock;
  const long maxFrames = static_cast<long>(kMaxMatchSeconds / kFrame);
  PhysicsAlone physics;
  bool afterLoad = false;  // this frame starts the objects of a scene loaded in the frame before
  for (long frame = 0; frame < maxFrames; ++frame) {
    const bool timed = inArena;
    const auto start = Clock::now();
    const double cpuStart = timed ? ThreadSeconds() : 0.0;
    loaded = false;
    if (timed && afterLoad && match.gameSeconds > 0.0)
      ReloadFrame(engine);
    else if (timed)
      TimedFrame(engine);
    else
      engine.Frame(kFrame);
    if (timed) {
      const double wall = std::chrono::duration<double>(Clock::now() - start).count();
      const double cpu = ThreadSeconds() - cpuStart;
      match.wallSeconds += wall;
      match.cpuSeconds += cpu;
      if ((loaded || afterLoad) && match.gameSeconds > 0.0) {
        match.reloadSeconds += wall;
        match.reloadCpuSeconds += cpu;
      }
      afterLoad = loaded;
      match.gameSeconds += kFrame;
      // The timed span ends with the frame that decides the result: the results screen that comes
      // in after it is no part of the match.
      const bool decided = Brawler::Matches::MatchReport::Decided();
      if (decided || frame % 60 == 0) {
        physics.Mark(engine::PhysicsWorld::Find(), match.physicsSeconds);
        if (const auto* ledger = engine::FindObjectOfType<Brawler::Managers::HealthDamageManager>())
          match.fighters = std::max(match.fighters, ledger->playerCount);
      }
      if (decided) {
        match.ended = true;
        break;
      }
    }
  }
  engine::SceneManager::sceneLoaded.Remove(watch);
  return match;
}

}  // namespace

/// Each level of the session's lists, `matches` matches in each: the per-level factor against the
/// per-level target of its kind of match. A level where the player meets one bot is one against one
/// (500x); a level of three or four fighters, a deathmatch arena or a ladder level with two or three
/// bots, carries a deathmatch's bodies and joints and is held to the deathmatch's figure (200x).
/// The number of levels under their target. `only`: that level alone (it must be in the lists).
/// Every level is timed after one untimed match, so that none pays the process's first reading of
/// the templates.
int EachLevel(const char* sessionType, int matches, const std::string& only) {
  const auto type = Brawler::CommandLineSession::Parse(sessionType, nullptr);
  if (!type) {
    std::fprintf(stderr, "bench_matches: no session type '%s'\n", sessionType);
    return 1;
  }
  std::vector<std::string> levels;
  for (const std::string& level : Brawler::Matches::MatchSettings::LevelsOf(*type))
    if (std::find(levels.begin(), levels.end(), level) == levels.end() && (only.empty() || level == only))
      levels.push_back(level);
  if (levels.empty()) {
    std::fprintf(stderr, "bench_matches: no level list of %s holds '%s'\n", sessionType, only.c_str());
    return 1;
  }
  // A first match, untimed: a process reads and plans each template the first time a match uses it,
  // which would otherwise fall on the first level alone.
  SeedMatch(0);
  PlayMatch(sessionType, false, levels.front());
  int under = 0;
  for (const std::string& level : levels) {
    double game = 0.0, wall = 0.0, cpu = 0.0, physics = 0.0;
    int fighters = 0;
    for (int i = 0; i < matches; ++i) {
      SeedMatch(i);
      const MatchTime m = PlayMatch(sessionType, false, level);
      if (!m.ended || m.wallSeconds <= 0.0 || m.arena != level) {
        std::printf("  %s: match %d did not end within %.0f s of game time (or played %s)\n", level.c_str(), i + 1,
                    kMaxMatchSeconds, m.arena.c_str());
        ++under;
        continue;
      }
      game += m.gameSeconds;
      wall += m.wallSeconds;
      cpu += m.cpuSeconds;
      physics += m.physicsSeconds;
      fighters = std::max(fighters, m.fighters);
    }
    if (wall <= 0.0) continue;
    const bool oneAgainstOne = *type != Brawler::GameSessionType::PVEDeathmatch && fighters <= 2;
    const double target = oneAgainstOne ? 500.0 : 200.0;
    const double factor = game / wall;
    if (factor < target) ++under;
    std::printf(
        "%-20s %s, %d fighters: %.1f s of game time, real-time factor %.0f (target: at least %.0f; over processor "
        "time %.0f; physics alone %.0fx)%s\n",
        level.c_str(), sessionType, fighters, game, factor, target, cpu > 0.0 ? game / cpu : 0.0,
        physics > 0.0 ? game / physics : 0.0, factor < target ? "  UNDER" : "");
  }
  Brawler::Matches::MatchSettings::ChooseLevel(*type, "");
  return under;
}

int main(int argc, char** argv) {
  int matches = 0;
  if (argc > 1) {
    char* end = nullptr;
    const long n = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || n < 1 || n > 100) {
      std::fprintf(stderr, "bench_matches: MATCHES must be a whole number from 1 to 100, not '%s'\n", argv[1]);
      return 2;
    }
    matches = static_cast<int>(n);
  }
  // SESSION: a session type, or "pickups" for the deathmatch where the spawners drop only pickups.
  const std::string only = argc > 2 ? argv[2] : "";
  if (argc > 3) {
    if (std::string(argv[3]) != "each") {
      std::fprintf(stderr, "bench_matches: the third argument is 'each', not '%s'\n", argv[3]);
      return 2;
    }
    return EachLevel(argv[2], matches > 0 ? matches : 1, argc > 4 ? argv[4] : "") == 0 ? 0 : 1;
  }
  const Session sessions[] = {
      {"one against one bot match, the player idle", "PVEOneVSOne", 700.0, 0.5, matches > 0 ? matches : 5},
      {"four-fighter deathmatch, the player idle", "PVEDeathmatch", 350.0, 0.0, matches > 0 ? matches : 3},
      {"four-fighter deathmatch with every pickup dropping", "PVEDeathmatch", 200.0, 0.0, matches > 0 ? matches : 3,
       true},
  };
  int failures = 0;
  for (const Session& session : sessions) {
    if (!only.empty() && only != (session.everyPickup ? "pickups" : session.type)) continue;
    double game = 0.0, wall = 0.0, physics = 0.0, reloadWall = 0.0, reloadCpu = 0.0;
    int reloads = 0;
    std::vector<double> factors;
    for (int i = 0; i < session.matches; ++i) {
      SeedMatch(i);
      const MatchTime m = PlayMatch(session.type, session.everyPickup);
      if (!m.ended || m.wallSeconds <= 0.0) {
        std::printf("%s: match %d did not end within %.0f s of game time\n", session.type, i + 1, kMaxMatchSeconds);
        ++failures;
        continue;
      }
      game += m.gameSeconds;
      wall += m.wallSeconds;
      physics += m.physicsSeconds;
      reloads += m.reloads;
      reloadWall += m.reloadSeconds;
      reloadCpu += m.reloadCpuSeconds;
      factors.push_back(m.gameSeconds / m.wallSeconds);
      std::printf("  %s match %d in %s: %.1f s of game time in %.3f s (%.0fx; physics alone %.0fx)\n", session.type,
                  i + 1, m.arena.c_str(), m.gameSeconds, m.wallSeconds, m.gameSeconds / m.wallSeconds,
                  m.physicsSeconds > 0.0 ? m.gameSeconds / m.physicsSeconds : 0.0);
    }
    if (session.everyPickup) {
      // The run's count of pickups taken spans every match played in this process.
      int taken = 0;
      for (const char* kind : {"basic", "shock", "thorns", "mirror", "jet", "ameba", "antiGrav", "firstAid"})
        taken += Brawler::Weapons::WeaponReport::PickupsTaken(kind);
      std::printf("  pickups taken: %d in %d matches\n", taken, session.matches);
    }
    if (factors.empty()) continue;
    std::sort(factors.begin(), factors.end());
    std::printf("%s (%s): %zu matches, %.1f s of game time in %.2f s\n", session.name, session.type, factors.size(),
                game, wall);
    std::printf("real-time factor %.0f (matches from %.0f to %.0f; target: at least %.0f)\n", game / wall,
                factors.front(), factors.back(), session.target);
    if (physics > 0.0) {
      std::printf("physics alone %.0fx; the match runs at %.2f of it", game / physics, physics / wall);
      if (session.physicsShare > 0.0) std::printf(" (target: at least %.2f)", session.physicsShare);
      std::printf("\n");
    }
    if (reloads > 0)
      std::printf("the rounds' reloads: %d, %.1f ms each (%.1f ms of processor time), %.1f%% of the matches' time\n",
                  reloads, 1e3 * reloadWall / reloads, 1e3 * reloadCpu / reloads, 100.0 * reloadWall / wall);
  }
  return failures == 0 ? 0 : 1;
}

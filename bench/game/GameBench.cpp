// How much faster than real time the game runs headless. Each match starts the game executable
// (headless, 1/60 s frames, a fresh data folder) for a fixed span of game time and measures the
// wall time of the whole run, start-up included; the figure is game seconds per wall second. Last,
// an online match between two games through the room server on loopback.
//
//   bench_game [GAME_SECONDS]     (default 600: ten minutes of game time per match)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr double kTargetFactor = 300.0;
/// An online match's game seconds per CPU second of each game.
constexpr double kOnlineTargetFactor = 50.0;
/// An online match keeps to real time: it is measured over at most this much game time.
constexpr double kOnlineSeconds = 120.0;

struct Match {
  const char* name;
  /// Started at this scene, or (when null) as this session (--session).
  const char* scene;
  const char* session = nullptr;
  double target = kTargetFactor;
  /// A tap at this screen point (origin bottom-left) 2.5 s in: the button of a tip that pauses the game.
  int tapX = -1, tapY = -1;
};

// The matches measured, in order; each is run alone, for the same span of game time.
// (Bot matches are timed over the match alone by bench_matches: a fixed span here would be mostly
// the results screen.)
const Match kMatches[] = {
    {"practice arena, player and dummy", "PracticeArena"},
    // The lessons of a first start, each as it stands before the player touches anything.
    {"first lesson: controls", "Tutorial 1", nullptr, 200.0},
    {"second lesson: the gun", "Tutorial 2", nullptr, 200.0},
    // Their tips pause the game until closed: the disarm tip's button, the control picker's first choice.
    {"disarm lesson", "Tutorial_3.1", nullptr, 200.0, 640, 152},
    {"last lesson: hazards", "Tutorial_3.2", nullptr, 200.0, 256, 200},
};

/// Starts a program with these arguments, its messages into a file; its process id, or -1.
pid_t Spawn(std::string program, const std::vector<std::string>& args, const std::string& logPath) {
  std::vector<char*> argv;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : -1;
}

/// Waits for a process; its exit status (-1 when it did not exit) and the CPU seconds it used.
int Wait(pid_t pid, double& cpuSeconds) {
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double ReportedGameTime(const std::string& report) {
  std::ifstream in(report);
  auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_discarded() && json.contains("gameTime") && json["gameTime"].is_number())
    return json["gameTime"].get<double>();
  return 0.0;
}

/// An online match on loopback: the room server and two games started with --session PVPOneVSOne.
/// Connected, a headless game keeps to real time, so its wall-clock factor is 1 by design; the
/// figure is game seconds per CPU second of each game, the factor it would reach unpaced.
int OnlineMatch(const std::filesystem::path& work, double seconds) {
  const std::string serverLog = (work / "server.txt").string();
  const pid_t server = Spawn(BRAWLER_SERVER_PATH, {"--address", "127.0.0.1", "--port", "0"}, serverLog);
  if (server < 0) return 1;
  std::string port;
  for (int i = 0; i < 100 && port.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(serverLog);
    for (std::string line; std::getline(in, line);)
      if (line.rfind("listening on ", 0) == 0) port = line.substr(line.rfind(':') + 1);
  }
  int failures = 0;
  if (port.empty()) {
    std::printf("online match: the room server did not start (its messages are in %s)\n", serverLog.c_str());
    failures = 1;
  } else {
    const long frames = std::lround(seconds / kFrameTime);
    pid_t games[2] = {-1, -1};
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 2; ++i) {
      const std::string name = i == 0 ? "first" : "second";
      std::filesystem::remove_all(work / name);
      games[i] = Spawn(
          BRAWLER_GAME_PATH,
          {"--headless", "--data-dir", (work / name).string(), "--session", "PVPOneVSOne", "--server",
           "127.0.0.1:" + port, "--frames", std::to_string(frames), "--report", (work / (name + ".json")).string()},
          (work / (name + ".txt")).string());
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (int i = 0; i < 2; ++i) {
      const std::string name = i == 0 ? "first" : "second";
      double cpu = 0.0;
      const int status = games[i] > 0 ? Wait(games[i], cpu) : -1;
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double gameTime = ReportedGameTime((work / (name + ".json")).string());
      if (status != 0 || gameTime <= 0.0 || cpu <= 0.0) {
        std::printf("online match, %s game: the run failed (exit %d)\n", name.c_str(), status);
        ++failures;
        continue;
      }
      std::printf("online match, %s game (PVPOneVSOne on loopback): %.1f s of game time in %.2f s, %.2f s of CPU\n",
                  name.c_str(), gameTime, wall, cpu);
      std::printf("real-time factor %.0f per CPU second (target: at least %.0f); %.2f of the wall clock\n",
                  gameTime / cpu, kOnlineTargetFactor, gameTime / wall);
    }
  }
  kill(server, SIGTERM);
  double ignored = 0.0;
  Wait(server, ignored);
  return failures;
}

/// Runs the game with these arguments and waits for it; its exit status, or -1 when it could not start.
int RunGame(const std::vector<std::string>& args, const std::string& logPath) {
  std::vector<char*> argv;
  std::string program = BRAWLER_GAME_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 600.0;
  if (argc > 1) {
    char* end = nullptr;
    seconds = std::strtod(argv[1], &end);
    if (end == argv[1] || *end != '\0' || !(seconds > 0.0) || seconds > 86400.0) {
      std::fprintf(stderr, "bench_game: GAME_SECONDS must be a number of seconds above 0, not '%s'\n", argv[1]);
      return 2;
    }
  }
  const long frames = std::lround(seconds / kFrameTime);

  char pattern[] = "/tmp/bench_game_XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("bench_game: no temporary folder");
    return 2;
  }
  const std::filesystem::path work(pattern);
  int failures = 0;
  std::printf("the game headless, %ld frames of 1/60 s (%.0f s of game time) per match\n", frames, seconds);
  for (const Match& match : kMatches) {
    const std::string report = (work / "report.json").string();
    const std::string log = (work / "stderr.txt").string();
    std::filesystem::remove_all(work / "data");
    std::vector<std::string> args = {"--headless",
                                     "--data-dir",
                                     (work / "data").string(),
                                     match.scene ? "--scene" : "--session",
                                     match.scene ? match.scene : match.session,
                                     "--frames",
                                     std::to_string(frames),
                                     "--report",
                                     report};
    if (match.tapX >= 0) {
      const std::string script = (work / "tap.json").string();
      std::ofstream(script) << "[{\"t\": 2.5, \"type\": \"down\", \"finger\": 1, \"x\": " << match.tapX
                            << ", \"y\": " << match.tapY
                            << "}, {\"t\": 2.6, \"type\": \"up\", \"finger\": 1, \"x\": " << match.tapX
                            << ", \"y\": " << match.tapY << "}]";
      args.insert(args.end(), {"--input-script", script});
    }
    const auto start = std::chrono::steady_clock::now();
    const int status = RunGame(args, log);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double gameTime = 0.0;
    std::ifstream in(report);
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_discarded() && json.contains("gameTime") && json["gameTime"].is_number())
      gameTime = json["gameTime"].get<double>();
    if (status != 0 || gameTime <= 0.0) {
      std::printf("%s: the run failed (exit %d; its messages are in %s)\n", match.name, status, log.c_str());
      ++failures;
      continue;
    }
    std::printf("%s (%s): %.1f s of game time in %.2f s\n", match.name, match.scene ? match.scene : match.session,
                gameTime, wall);
    std::printf("real-time factor %.0f (target: at least %.0f)\n", gameTime / wall, match.target);
  }
  failures += OnlineMatch(work, std::min(seconds, kOnlineSeconds));
  if (failures == 0) std::filesystem::remove_all(work);
  return failures == 0 ? 0 : 1;
}

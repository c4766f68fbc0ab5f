// One frame of the engine with the services module while a download from the file server stalls
// (the server sends nothing for a minute) against a frame with no transfer: the transfers are
// polled, never waited on, so the two should cost alike.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "platform/core/Engine.h"
#include "platform/services/ServicesFolder.h"
#include "platform/services/ServicesModule.h"

namespace {

namespace fs = std::filesystem;

struct StalledServer {
  StalledServer() {
    fs::create_directories(root / "com.norvane.stall");
    std::ofstream(root / "com.norvane.stall/ImageAndroid_0.png") << std::string(1000, 'x');
    setenv("FTP_TEST_PASSWORD", "bench-password", 1);
    server = std::make_unique<Brawler::test::ChildProcess>(std::vector<std::string>{
        "/usr/bin/python3", BRAWLER_FTP_SERVER, root.string(), "bench", (root / "log.jsonl").string()});
  }
  ~StalledServer() {
    server.reset();
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root = fs::temp_directory_path() / "brawler-bench-ftp";
  std::unique_ptr<Brawler::test::ChildProcess> server;
};

void RunFrames(benchmark::State& state, bool stalled) {
  StalledServer server;
  engine::ServicesFolder::Set((server.root / "services").string());
  engine::Engine engine;
  engine::ServicesSettings settings;
  settings.analyticsFile.clear();
  settings.notificationsFile.clear();
  settings.remoteConfig.source.clear();
  settings.crossPromotion.timeoutSeconds = 600;
  settings.crossPromotion.stallSeconds = 600;
  auto* services = engine.AddModule<engine::ServicesModule>(settings);
  std::shared_ptr<engine::FileTransfer> transfer;
  if (stalled) {
    const engine::FtpAccount account{"ftp://127.0.0.1:" + server.server->firstLine + "/", "bench", "bench-password"};
    transfer = services->transfers().Download(account, "com.norvane.stall/ImageAndroid_0.png",
                                              (server.root / "picture.png").string());
    for (int i = 0; i < 200; ++i) engine.Frame(1.0f / 60);  // connected, logged in, waiting on RETR
  }
  for (auto _ : state) engine.Frame(1.0f / 60);
  if (stalled && transfer->done) state.SkipWithError("the transfer ended; it should still be stalled");
  engine::ServicesFolder::Set("");
}

void BM_FrameWithoutTransfer(benchmark::State& state) { RunFrames(state, false); }
void BM_FrameWhileTransferStalls(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_FrameWithoutTransfer)->MinTime(1.0);
BENCHMARK(BM_FrameWhileTransferStalls)->MinTime(1.0);

}  // namespace

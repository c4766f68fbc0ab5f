#include "services/CrashReportInit.h"

#include <stdexcept>

#include "foundation/GameLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/CrashReporter.h"

namespace Brawler {

void CrashReportInit::Awake() {
  if (instance && instance != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void CrashReportInit::Start() {
  if (instance != this) return;
  engine::CrashReporter::Instance().CheckAndFixDependenciesAsync(
      [self = engine::Ref<CrashReportInit>(this)](const engine::CrashReporterStatus& result) {
        // The answer comes on the main thread; it touches the reporter, and this component if still there.
        if (result.available) {
          auto& reporter = engine::CrashReporter::Instance();
          reporter.SetLogLevelDebug(true);
          reporter.SetCrashCollectionEnabled(true);
          engine::Log::Info("crash reports: collecting into " + reporter.Folder());
        } else {
          const std::string message = "Could not resolve all crash-report dependencies: " + result.status;
          GameLog::LogError(message);
          engine::Log::Error("crash reports: " + result.status + "; nothing is collected");
        }
        if (CrashReportInit* init = self.get()) {
          init->status = result.status;
          init->enabled = result.available;
        }
      });
}

void CrashReportInit::OnDestroy() {
  // Collection stays on for the rest of the process: a crash while the game shuts down is reported too.
  if (instance == this) instance = nullptr;
}

#ifndef NDEBUG
void CrashReportTester::Update() {
  if (++frames % 60 == 0)
    throw std::runtime_error("CrashReportTester: a test exception at frame " + std::to_string(frames));
}
#endif

}  // namespace Brawler

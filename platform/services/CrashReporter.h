#pragma once
// Crash reports that stay on this machine: a fatal signal or an uncaught exception writes a small
// text report into the crash folder (the services folder's "crashes") and the process then dies as
// it would have; a component that throws in a callback is written down as a non-fatal report while
// the frame loop goes on. Nothing is sent anywhere.
#include <functional>
#include <string>

namespace engine {

/// What the check of the crash folder found.
struct CrashReporterStatus {
  bool available = false;
  /// "Available", or what is wrong with the folder.
  std::string status;
};

class CrashReporter {
 public:
  /// The process's reporter (signal handlers are per process).
  static CrashReporter& Instance();

  /// The folder reports go to: set by SetFolder, else the services folder + "/crashes".
  std::string Folder() const;
  void SetFolder(const std::string& folder);

  /// Makes the crash folder when it is missing and checks that a file can be written there.
  CrashReporterStatus CheckAndFixDependencies();
  /// The same check, its answer handed to `done` on the main thread through the services' event
  /// queue (at once when there is no services module).
  void CheckAndFixDependenciesAsync(std::function<void(const CrashReporterStatus&)> done);

  /// Debug: every non-fatal report is also written to the log.
  void SetLogLevelDebug(bool on) { debugLog_ = on; }
  /// Switches collection on (signal and terminate handlers, the frame loop's exception reports) or off.
  void SetCrashCollectionEnabled(bool on);
  bool CrashCollectionEnabled() const { return enabled_; }

  /// Writes one non-fatal report (JSON Lines, "nonfatal.jsonl"); false when collection is off, the
  /// run's reports are used up or the file cannot be written.
  bool RecordNonFatal(const std::string& where, const std::string& what);
  /// Non-fatal reports one run writes at most; later ones are counted in one closing line.
  static constexpr int MaxNonFatalPerRun = 100;
  int nonFatalWritten() const { return nonFatalWritten_; }

 private:
  CrashReporter() = default;
  void InstallHandlers();
  void RemoveHandlers();

  std::string folder_;
  bool enabled_ = false;
  bool debugLog_ = false;
  bool handlersInstalled_ = false;
  int nonFatalWritten_ = 0;
  int nonFatalDropped_ = 0;
};

}  // namespace engine

#pragma once
// Crash reports, started once per run from the start scene: the first CrashReportInit keeps itself
// across scene loads, checks the crash folder and switches collection on. Reports stay on the machine.
#include <string>

#include "platform/core/Component.h"

namespace Brawler {

class CrashReportInit : public engine::Component {
 public:
  static inline CrashReportInit* instance = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// What the dependency check said ("" before it answered).
  const std::string& dependencyStatus() const { return status; }
  bool collecting() const { return enabled; }

 private:
  std::string status;
  bool enabled = false;
};

#ifndef NDEBUG
/// Exercises the crash reports (debug builds only, placed in no scene): counts frames from its start
/// and throws every 60 frames.
class CrashReportTester : public engine::Component {
 public:
  int frames = 0;
  void Update() override;
};
#endif

}  // namespace Brawler

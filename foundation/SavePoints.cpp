#include "foundation/SavePoints.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Brawler {

namespace {
struct HeldSave {
  std::string filePath;
  std::function<bool()> write;
};
SavePoints* alive = nullptr;
bool inRound = false;
int atOnce = 0;
std::vector<HeldSave> held;
}  // namespace

// A new engine starts outside any round, whatever an engine before it left.
SavePoints::SavePoints() {
  alive = this;
  inRound = false;
}

SavePoints::~SavePoints() {
  RoundEnded();
  if (alive == this) alive = nullptr;
}

// A scene going away ends any round in it (a match left from the pause menu).
void SavePoints::OnSceneUnloading(engine::Scene& /*scene*/) { RoundEnded(); }

void SavePoints::OnApplicationFocus(bool focused) {
  if (!focused) Write();
}

void SavePoints::RoundStarted() { inRound = alive != nullptr; }

void SavePoints::RoundEnded() {
  inRound = false;
  Write();
}

void SavePoints::Write() {
  // A write may save again (a failure's panel, a hook): that one goes into a fresh list.
  std::vector<HeldSave> now = std::move(held);
  held.clear();
  for (HeldSave& save : now) save.write();
}

bool SavePoints::Holding() { return alive && inRound && atOnce == 0; }

bool SavePoints::Hold(const std::string& filePath, std::function<bool()> write) {
  auto same = std::find_if(held.begin(), held.end(), [&](const HeldSave& s) { return s.filePath == filePath; });
  if (!Holding()) {
    // The save going through now is newer than the one held: the held one must not follow it.
    if (same != held.end()) held.erase(same);
    return false;
  }
  if (same != held.end())
    same->write = std::move(write);
  else
    held.push_back({filePath, std::move(write)});
  return true;
}

void SavePoints::WriteHeld(const std::string& filePath) {
  auto same = std::find_if(held.begin(), held.end(), [&](const HeldSave& s) { return s.filePath == filePath; });
  if (same == held.end()) return;
  std::function<bool()> write = std::move(same->write);
  held.erase(same);
  write();
}

int SavePoints::Held() { return static_cast<int>(held.size()); }

SavePoints::AtOnce::AtOnce() { ++atOnce; }
SavePoints::AtOnce::~AtOnce() { --atOnce; }

}  // namespace Brawler

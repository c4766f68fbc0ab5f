#include "foundation/SavePoints.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/FaderToLevel.h"

namespace Brawler {

namespace {
struct HeldSave {
  std::string filePath;
  std::function<bool()> write;
  std::string text;  // what `write` puts in the file, when the saver told it
  bool untilMatchEnd = false;
};
SavePoints* alive = nullptr;
bool inRound = false;
bool inMatch = false;
bool nextRound = false;
bool startingUp = false;
long startUpFrame = 0;
int atOnce = 0;
int forMatch = 0;
std::vector<HeldSave> held;

std::vector<HeldSave>::iterator HeldFor(const std::string& filePath) {
  return std::find_if(held.begin(), held.end(), [&](const HeldSave& s) { return s.filePath == filePath; });
}

// Writes the held saves, the match's counters too when `all`, in the order their files were first
// held. A write may save again (a failure's panel, a hook): that one goes into a fresh list.
void WriteHeldSaves(bool all) {
  std::vector<HeldSave> now;
  std::vector<HeldSave> kept;
  for (HeldSave& save : held) (all || !save.untilMatchEnd ? now : kept).push_back(std::move(save));
  held = std::move(kept);
  for (HeldSave& save : now) save.write();
}
}  // namespace

// A new engine starts outside any round and any match, whatever an engine before it left.
// The next round's reload covers every scene unloaded until the arena is back (the switch passes
// through the stand-in scene "MultiReset").
SavePoints::SavePoints() {
  alive = this;
  inRound = inMatch = nextRound = startingUp = false;
  engine::SceneManager::sceneLoaded.Add(this, &SavePoints::OnSceneLoaded);
}

SavePoints::~SavePoints() {
  engine::SceneManager::sceneLoaded.RemoveAll(this);
  MatchEnded();
  if (alive == this) alive = nullptr;
}

// A start-up that no one ends (a scene without the start's choice) holds for two frames at most.
void SavePoints::OnFrameStart() {
  const engine::Engine* engine = engine::Engine::Current();
  if (startingUp && (!engine || engine->time().frameCount > startUpFrame + 1)) StartUpDone();
}

// A scene going away ends any round in it (a match left from the pause menu), and the match unless the
// scenes go for the match's next round.
void SavePoints::OnSceneUnloading(engine::Scene& /*scene*/) {
  if (nextRound)
    RoundEnded();
  else
    MatchEnded();
}

void SavePoints::OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode /*mode*/) {
  if (scene.name() != FaderToLevel::multiReset) nextRound = false;
}

void SavePoints::OnApplicationFocus(bool focused) {
  if (!focused) Write();
}

void SavePoints::RoundStarted() {
  inRound = alive != nullptr;
  nextRound = false;
  inMatch = inMatch || inRound;
}

void SavePoints::ArenaLoaded() { inMatch = inMatch || alive != nullptr; }

void SavePoints::RoundEnded() {
  inRound = startingUp = false;
  WriteHeldSaves(!inMatch);
}

void SavePoints::NextRound() { nextRound = inMatch; }

void SavePoints::MatchEnded() {
  inRound = inMatch = nextRound = startingUp = false;
  WriteHeldSaves(true);
}

void SavePoints::StartUpBegins() {
  startingUp = alive != nullptr;
  const engine::Engine* engine = engine::Engine::Current();
  startUpFrame = engine ? engine->time().frameCount : 0;
}

void SavePoints::StartUpDone() {
  startingUp = false;
  WriteHeldSaves(true);
}

bool SavePoints::StartingUp() { return alive && startingUp; }

void SavePoints::DropHeld() { held.clear(); }

bool SavePoints::InMatch() { return inMatch; }

void SavePoints::Write() { WriteHeldSaves(true); }

bool SavePoints::Holding() { return alive && atOnce == 0 && (inRound || startingUp || (forMatch > 0 && inMatch)); }

bool SavePoints::Hold(const std::string& filePath, std::function<bool()> write, std::string text) {
  auto same = HeldFor(filePath);
  if (!Holding()) {
    // The save going through now is newer than the one held: the held one must not follow it.
    if (same != held.end()) held.erase(same);
    return false;
  }
  const bool matchCounter = forMatch > 0 && inMatch;
  if (same != held.end()) {
    // The newest text holds a round's counters too when the older one did: it goes at the round's end.
    same->write = std::move(write);
    same->text = std::move(text);
    same->untilMatchEnd = same->untilMatchEnd && matchCounter;
  } else {
    held.push_back({filePath, std::move(write), std::move(text), matchCounter});
  }
  return true;
}

bool SavePoints::HoldsSaveOf(const std::string& filePath) { return HeldFor(filePath) != held.end(); }

const std::string* SavePoints::HeldText(const std::string& filePath) {
  auto same = HeldFor(filePath);
  return same == held.end() || same->text.empty() ? nullptr : &same->text;
}

void SavePoints::WriteHeld(const std::string& filePath) {
  auto same = HeldFor(filePath);
  if (same == held.end()) return;
  std::function<bool()> write = std::move(same->write);
  held.erase(same);
  write();
}

int SavePoints::Held() { return static_cast<int>(held.size()); }

int SavePoints::HeldForMatch() {
  return static_cast<int>(std::count_if(held.begin(), held.end(), [](const HeldSave& s) { return s.untilMatchEnd; }));
}

SavePoints::AtOnce::AtOnce() { ++atOnce; }
SavePoints::AtOnce::~AtOnce() { --atOnce; }

SavePoints::ForMatch::ForMatch() { ++forMatch; }
SavePoints::ForMatch::~ForMatch() { --forMatch; }

}  // namespace Brawler

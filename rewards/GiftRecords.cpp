/*
 * Loads and saves the two gift timers and picks a wait or an icon from the designers' tables. Both
 * loads go through LoadFresh, which starts from a zeroed record.
 */
#include "rewards/GiftRecords.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "foundation/LoadManager.h"
#include "foundation/PathManager.h"
#include "platform/core/Log.h"

namespace Brawler {

namespace {

// The error code form does not throw; a failed query counts as no file.
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

/// Fills `fresh` from "<folder><name>.json"; a file the saver set aside is said in the log.
template <class T>
void LoadFresh(T& fresh, const std::string& name, const std::string& folder) {
  const std::string path = folder + name + ".json";
  const bool existed = Exists(path);
  LoadManager::Load(fresh, name, folder);
  // A file that was there before the load and is gone after it was set aside, which is how a
  // failed read is noticed. The reset clears fields that may have been filled before the failure.
  if (existed && !Exists(path)) {
    engine::Log::Warning("Gifts: " + path + " did not read; it is kept aside and the timer starts from zero");
    fresh = T{};
  }
}

}  // namespace

namespace GiftsTransitions {

float RouletteTimes::MinutesAt(int index) const {
  if (rouletteTimes.empty()) return 0.0f;
  const int last = static_cast<int>(rouletteTimes.size()) - 1;
  // With three waits, index 5 becomes 2 and -1 becomes 0. The empty list must be handled earlier,
  // as `last` would be -1.
  return rouletteTimes[static_cast<size_t>(std::clamp(index, 0, last))].timeInMinutes;
}

std::string Paths::RouletteTimeAssetPath() { return PathManager::PersistentDataPath() + "/Save/RouletteTimeAsset/"; }

void SaveGiftScript(RoulletteTimeAsset& data) { LoadManager::Save(data, data.name, Paths::RouletteTimeAssetPath()); }

RoulletteTimeAsset LoadGiftScript() {
  RoulletteTimeAsset fresh;
  LoadFresh(fresh, fresh.name, Paths::RouletteTimeAssetPath());
  return fresh;
}

}  // namespace GiftsTransitions

namespace DailyReward {

// Ranges are tried from small to large and the first match wins. With slightlyMax 10 and a normal
// range of 5 to 20, 8 gives `slightly` and 15 `normally`. The result may refer to `current`, which
// must outlive it.
const std::string& RewardSkin::IconFor(int amount, const std::string& current) const {
  if (amount >= 0 && amount <= slightlyMax) return slightly;
  if (amount >= normallyMin && amount <= normallyMax) return normally;
  if (amount >= manyMin) return many;
  return current;
}

std::string Paths::DailyGift() { return PathManager::PersistentDataPath() + "/Save/DailyGift/"; }

DailyGiftSave SaveAndLoad::SaveGiftScript(const DailyGiftSave& data) {
  DailyGiftSave copy = data;
  LoadManager::Save(copy, copy.name, Paths::DailyGift());
  return copy;
}

// Only the name is taken from `data`, to choose the file.
DailyGiftSave SaveAndLoad::LoadGiftScript(const DailyGiftSave& data) {
  DailyGiftSave fresh;
  fresh.name = data.name;
  fresh.nextGiftID = 0;
  fresh.lastGiftTime = 0;
  LoadFresh(fresh, fresh.name, Paths::DailyGift());
  return fresh;
}

}  // namespace DailyReward

}  // namespace Brawler

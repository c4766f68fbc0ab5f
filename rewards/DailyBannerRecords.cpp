/*
 * Loads, saves and updates one timer record in a binary file and works out how much of a wait is
 * left. Each recording operation goes through Record, which reloads the record from disk, changes
 * it in place and writes it back, so the file and not the memory copy is the starting point. The
 * readiness checks are separate: they take a stored tick count from the caller and compare it with
 * the replaceable clock.
 */
#include "rewards/DailyBannerRecords.h"

#include <filesystem>
#include <system_error>

#include "foundation/LoadManager.h"
#include "foundation/PathManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"

namespace Brawler::ROREZ {

namespace Daily {

namespace {
bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}
}  // namespace

namespace Path {

std::string DailyPath::Folder() { return PathManager::PersistentDataPath() + "/Save/RouletteTimeAsset/"; }

DailyAsset DailySaveAndLoad::Save(const DailyAsset& record) const {
  DailyAsset copy = record;
  copy.name = DailyAsset::kName;
  LoadManager::SaveBinary(copy, FileName(), Folder());
  return copy;
}

DailyAsset DailySaveAndLoad::Load() const {
  DailyAsset fresh;
  const bool existed = Exists(Path());
  LoadManager::LoadBinary(fresh, FileName(), Folder());
  // The file being there before the read and gone after it is the sign of a failed load; the reset
  // drops whatever the read had already filled in.
  if (existed && !Exists(Path())) {
    engine::Log::Warning("Daily banner: " + Path() + " did not read; it is kept aside and the timers start from zero");
    fresh = DailyAsset{};
  }
  return fresh;
}

}  // namespace Path

// Saving the empty record first means the load that follows finds a file on a first run.
void DailyAssetManager::CreateAsset() {
  asset = DailyAsset{};
  if (!Exists(loader.Path())) asset = loader.Save(asset);
  asset = loader.Load();
}

DailyAsset& DailyAssetManager::Load() {
  asset = loader.Load();
  return asset;
}

void DailyAssetManager::Save() { asset = loader.Save(asset); }

}  // namespace Daily

namespace Time {

std::int64_t TimeChecker::GetCurrentTime() { return clock ? clock() : engine::DateTime::Now().Ticks(); }

// Ticks divided by 10000 give milliseconds. With a wait of 2 minutes and 300000000 ticks passed,
// 120000 - 30000 leaves 90 seconds.
float ReadinessChecker::SecondsLeft(std::uint64_t lastGiftTime, float minutes) const {
  const std::uint64_t elapsedMs = (static_cast<std::uint64_t>(GetCurrentTime()) - lastGiftTime) / 10000u;
  return (converter.MinutesToMilliseconds(minutes) - static_cast<float>(static_cast<double>(elapsedMs))) / 1000.0f;
}

// The comparison is strict, so exactly zero seconds left is still not ready.
bool ReadinessChecker::IsReady(std::uint64_t lastGiftTime, float minutes) const {
  return SecondsLeft(lastGiftTime, minutes) < 0.0f;
}

template <class F>
void TimeEventRecorder::Record(F change) {
  if (!manager) return;
  change(manager->Load());
  manager->Save();
}

void TimeEventRecorder::RecordRouletteTime() {
  Record([](Daily::DailyAsset& a) { a.rouletteLastGiftTime = static_cast<std::uint64_t>(GetCurrentTime()); });
}

// Stops at the last index: with length 3 it goes 0, 1, 2 and then stays at 2.
void TimeEventRecorder::RecordRouletteTimesIndex(int length) {
  Record([length](Daily::DailyAsset& a) {
    if (a.rouletteNextTimeIndex >= 0 && a.rouletteNextTimeIndex < length - 1) ++a.rouletteNextTimeIndex;
  });
}

void TimeEventRecorder::RecordDailyTime() {
  Record([](Daily::DailyAsset& a) { a.dailyLastGiftTime = static_cast<std::uint64_t>(GetCurrentTime()); });
}

// Wraps round instead: with length 7, index 6 is followed by 0, and an index out of range also
// restarts at 0.
void TimeEventRecorder::RecordDailyNextGiftID(int giftsLength) {
  Record([giftsLength](Daily::DailyAsset& a) {
    if (a.dailyNextGiftIndex < 0 || a.dailyNextGiftIndex >= giftsLength - 1)
      a.dailyNextGiftIndex = 0;
    else
      ++a.dailyNextGiftIndex;
  });
}

}  // namespace Time

}  // namespace Brawler::ROREZ

#pragma once
// The older daily banner's timers: one record "DailyAsset" of the daily gift's and the free spin's
// last times and indexes (the local clock's tick counts), kept binary-wrapped beside the live
// free-spin file, and the clock arithmetic on it (readiness without a margin, the recording
// operations, unit conversions). Nothing in play uses this family; its screen side is
// screens/DailyBanner.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Brawler::ROREZ {

namespace Daily {

struct DailyAsset {
  static constexpr const char* kName = "DailyAsset";
  std::string name = kName;
  std::int32_t dailyNextGiftIndex = 0;
  std::uint64_t dailyLastGiftTime = 0;
  std::int32_t rouletteNextTimeIndex = 0;
  std::int32_t rouletteCurrentTimeIndex = 0;
  std::uint64_t rouletteLastGiftTime = 0;
  template <class V>
  void Fields(V& v) {
    v("dailyNextGiftIndex", dailyNextGiftIndex);
    v("dailyLastGiftTime", dailyLastGiftTime);
    v("rouletteNextTimeIndex", rouletteNextTimeIndex);
    v("rouletteCurrentTimeIndex", rouletteCurrentTimeIndex);
    v("rouletteLastGiftTime", rouletteLastGiftTime);
  }
};

namespace Path {

class DailyPath {
 public:
  /// "<data>/Save/RouletteTimeAsset/".
  static std::string Folder();
  static std::string FileName() { return DailyAsset::kName; }
  static std::string Path() { return Folder() + FileName(); }
};

class DailySaveAndLoad : public DailyPath {
 public:
  /// Writes a copy of the record's five fields under "DailyAsset" and returns the copy.
  DailyAsset Save(const DailyAsset& record) const;
  /// A new record filled from the file; a damaged file is set aside (said in the log) and the record
  /// starts from zeros.
  DailyAsset Load() const;
};

}  // namespace Path

class DailyAssetManager {
 public:
  DailyAsset asset;
  Path::DailySaveAndLoad loader;
  /// A new record: written first when the file does not exist, then loaded.
  void CreateAsset();
  DailyAsset& Load();
  void Save();
};

}  // namespace Daily

namespace Time {

/// The local clock as a tick count (100 ns since 1 January of year 1).
class TimeChecker {
 public:
  static std::int64_t GetCurrentTime();
  /// Replaces the clock (tests); empty: the local clock.
  static inline std::function<std::int64_t()> clock;
};

class TimeConverter {
 public:
  static float MinutesToSeconds(float minutes) { return minutes * 60.0f; }
  static float MinutesToMilliseconds(float minutes) { return minutes * 60000.0f; }
  static float HoursToSeconds(float hours) { return hours * 3600.0f; }
  static float HoursToMilliseconds(float hours) { return hours * 3600000.0f; }
};

class ReadinessChecker : public TimeChecker {
 public:
  TimeConverter converter;
  /// The seconds left of a wait of `minutes` since `lastGiftTime`, in single precision.
  float SecondsLeft(std::uint64_t lastGiftTime, float minutes) const;
  /// Due when less than nothing is left of the wait (no one-second margin).
  bool IsReady(std::uint64_t lastGiftTime, float minutes) const;
};

class TimeEventRecorder : public TimeChecker {
 public:
  Daily::DailyAssetManager* manager = nullptr;  // reloaded before and saved after each recording
  void RecordRouletteTime();
  void RecordRouletteTimesIndex(int length);
  void RecordDailyTime();
  void RecordDailyNextGiftID(int giftsLength);

 private:
  template <class F>
  void Record(F change);
};

/// The free-spin waits and the daily wait as settings (the checks do not read them).
struct RouletteTime {
  std::vector<float> times;
  RouletteTime() = default;
  explicit RouletteTime(std::vector<float> list) : times(std::move(list)) {}
  template <class V>
  void Fields(V& v) {
    v("times", times);
  }
};

struct DailyTime {
  float minutes = 0;
  template <class V>
  void Fields(V& v) {
    v("minutes", minutes);
  }
};

}  // namespace Time

}  // namespace Brawler::ROREZ

#pragma once
// The stored copy of the boost tuning, "BData" in "<data folder>/Save/Data/". The first boost that
// wakes without the file saves it (in a match, held for the match's end and read from there), keeping only its own
// record's anti-gravity time, gravity and jet time over a new record's values; from then on every boost uses the stored
// record. A damaged file leaves a new record's values (the loader logs it).
#include <memory>
#include <string>

#include "foundation/BoostData.h"

namespace Brawler::Boosts {

class BoostDataHolder {
 public:
  struct BoostPath {
    static constexpr const char* fileName = "BData";
    static std::string GetPath();
  };

  /// The record a boost uses; `data` is the boost's own designer record (none: load).
  static BoostData InitializeData(const BoostData* data);
  static void SaveData(const BoostData& data);
  static BoostData LoadData();
  /// A designer record by asset path, read once and shared (a new record's values when missing).
  static std::shared_ptr<const BoostData> Asset(const std::string& path);
};

}  // namespace Brawler::Boosts

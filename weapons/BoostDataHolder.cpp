#include "weapons/BoostDataHolder.h"

#include <filesystem>
#include <map>

#include "foundation/HeldRecordMemo.h"
#include "foundation/LoadManager.h"
#include "foundation/PathManager.h"
#include "foundation/SaveManager.h"
#include "foundation/SavePoints.h"

namespace Brawler::Boosts {

namespace {

// The tuning the first boost of a fresh folder's match saved, kept while its save is held: every later
// boost of the match (each pooled copy's Awake) takes it instead of deciphering the held text again.
HeldRecordMemo<BoostData>& HeldRecord() {
  static HeldRecordMemo<BoostData> memo;
  return memo;
}

std::string FilePath() { return BoostDataHolder::BoostPath::GetPath() + BoostDataHolder::BoostPath::fileName; }

}  // namespace

std::string BoostDataHolder::BoostPath::GetPath() { return PathManager::PersistentDataPath() + "/Save/Data/"; }

void BoostDataHolder::SaveData(const BoostData& data) {
  std::error_code ec;
  std::filesystem::create_directories(BoostPath::GetPath(), ec);
  BoostData copy = data;
  LoadManager::SaveBinary(copy, BoostPath::fileName, BoostPath::GetPath());
  HeldRecord().Saved(FilePath(), copy);
}

BoostData BoostDataHolder::LoadData() {
  if (const BoostData* kept = HeldRecord().Find(FilePath())) return *kept;
  BoostData record;
  LoadManager::LoadBinary(record, BoostPath::fileName, BoostPath::GetPath());
  return record;
}

BoostData BoostDataHolder::InitializeData(const BoostData* data) {
  // A record held for the match's end counts as stored: every later boost reads the first one's.
  const bool stored = SaveManager::Saved(FilePath());
  if (stored || !data) return LoadData();
  BoostData record;
  record.antigravityWorkTime = data->antigravityWorkTime;
  record.gravity = data->gravity;
  record.jetWorkTime = data->jetWorkTime;
  // Written at the match's end when a match is in play (a later start would make it again alike).
  const SavePoints::ForMatch firstRecord;
  SaveData(record);
  return record;
}

std::shared_ptr<const BoostData> BoostDataHolder::Asset(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const BoostData>> cache;
  auto& slot = cache[path];
  if (!slot) slot = BoostData::LoadAsset(path);
  return slot;
}

}  // namespace Brawler::Boosts

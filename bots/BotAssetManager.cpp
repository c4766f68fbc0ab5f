#include "bots/BotAssetManager.h"

#include <optional>

#include "foundation/HeldRecordMemo.h"
#include "foundation/LoadManager.h"
#include "foundation/PathManager.h"
#include "foundation/SaveManager.h"
#include "foundation/SavePoints.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Record.h"

namespace Brawler::ArtificialIntelligence::Data {

namespace {

// The record each bot of a match saves and the next one reads back (a deathmatch's bots at every
// appearance), kept while its save is held.
HeldRecordMemo<AIEasy>& HeldRecord() {
  static HeldRecordMemo<AIEasy> memo;
  return memo;
}

}  // namespace

// The asset is read at every bot's start; its text read last time, when it read well, is not parsed again.
AIEasy AIEasy::Initial() {
  struct Read {
    std::string text;
    AIEasy record;
  };
  static std::optional<Read> last;
  AIEasy record;
  const auto text = engine::Assets::ReadText("Settings/AIEasy.json");
  if (!text) return record;
  if (last && last->text == *text) return last->record;
  const auto json = nlohmann::ordered_json::parse(*text, nullptr, false);
  std::string error;
  const bool good = !json.is_discarded() && engine::TryPopulateFromJson(record, json, &error);
  if (!good)
    engine::Log::Error("The initial bot difficulty could not be read" + (error.empty() ? std::string() : ": " + error));
  record.name = kName;
  if (good)
    last = Read{*text, record};
  else
    last.reset();
  return record;
}

std::string BotAssetManager::Folder() { return PathManager::PersistentDataPath() + "/"; }
std::string BotAssetManager::FilePath() { return Folder() + AIEasy::kName; }

// A record held for the match's end is there for the next bot too: each bot of a match (a deathmatch's
// three) reads the count the one before left, never the initial record again.
void BotAssetManager::InitializeAsset() {
  asset = AIEasy::Initial();
  overridden_ = false;
  if (SaveManager::Saved(FilePath())) {
    Load();
  } else {
    stored_ = asset;
    // The initial record, made again alike by a later match if a kill loses it: it waits with the
    // match's counters.
    const SavePoints::ForMatch firstRecord;
    Save();
  }
}

void BotAssetManager::Save() {
  AIEasy fresh = overridden_ ? stored_ : asset;
  fresh.name = AIEasy::kName;
  stored_ = fresh;
  LoadManager::SaveBinary(stored_, AIEasy::kName, Folder());
  HeldRecord().Saved(FilePath(), stored_);
}

void BotAssetManager::Load() {
  AIEasy fresh = asset;
  fresh.name = AIEasy::kName;
  // The text held is the one the last save made: it reads back to the record that save kept.
  if (const AIEasy* kept = HeldRecord().Find(FilePath()))
    fresh = *kept;
  else
    LoadManager::LoadBinary(fresh, AIEasy::kName, Folder());
  asset = fresh;
  stored_ = fresh;
  overridden_ = false;
}

// The appearances are the match's counters: counted at every round's reload, they reach the disk at
// the match's end, not in the reloads between its rounds.
void BotAssetManager::SaveGame() {
  ++asset.gameWithBotPlayed;
  if (overridden_) ++stored_.gameWithBotPlayed;
  const SavePoints::ForMatch matchCounter;
  Save();
}

void BotAssetManager::SetNormalSettings() {
  AIEasy normal = overridden_ ? stored_ : asset;
  normal.targetShootingOffset = 0;
  normal.meleePunchRate = 0;
  normal.aimRateInSeconds = 0;
  normal.checkForBetterGun = normal.checkForShields = normal.checkForBoost = normal.checkForFirstAidKit = true;
  normal.canAttackMelee = true;
  const AIEasy& before = overridden_ ? stored_ : asset;
  const bool changed = !normal.SameSettings(before);
  const int count = asset.gameWithBotPlayed;
  asset = normal;
  asset.gameWithBotPlayed = count;
  overridden_ = false;
  if (changed) Save();
}

void BotAssetManager::Override(const AIEasy& storyValues) {
  if (!overridden_) stored_ = asset;
  const int count = asset.gameWithBotPlayed;
  asset = storyValues;
  asset.name = AIEasy::kName;
  asset.gameWithBotPlayed = count;
  overridden_ = true;
}

}  // namespace Brawler::ArtificialIntelligence::Data

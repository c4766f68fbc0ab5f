#pragma once
// Holds a brain's copy of the difficulty record and its file. A story level's difficulty is laid
// over the working copy only: the file keeps the count and, once reached, the normal settings, so a
// story match changes neither later bot matches nor the level pick.
#include <string>

#include "bots/AIEasy.h"

namespace Brawler::ArtificialIntelligence::Data {

class BotAssetManager {
 public:
  /// The working copy the brain reads.
  AIEasy asset;

  /// Starts from the game's initial record, named "AIEasy"; the record is loaded when it is saved (on
  /// disk or held for the match's end), else it is saved, which makes the file (in a match, at its end).
  void InitializeAsset();
  void Save();
  void Load();
  /// One more bot appearance, saved (held through a match in play until its end: SavePoints::ForMatch).
  void SaveGame();
  /// The normal settings, saved when a value changed.
  void SetNormalSettings();
  /// Lays a story level's difficulty over the working copy (the file is left alone).
  void Override(const AIEasy& storyValues);

  /// The record's file: the data folder followed by "/AIEasy".
  static std::string FilePath();
  static std::string Folder();

 private:
  /// What the file holds; differs from the working copy while a story override is laid over it.
  AIEasy stored_;
  bool overridden_ = false;
};

}  // namespace Brawler::ArtificialIntelligence::Data

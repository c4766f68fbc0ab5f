#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Cryptography.h"
#include "foundation/FolderPath.h"
#include "foundation/ISaveLoadDataHandler.h"

namespace Brawler {

/// A save that failed: what kind of failure, which file, and why.
struct SaveFailure {
  enum class Kind { DiskFull, ReadOnly, Other };
  Kind kind = Kind::Other;
  std::string filePath;
  std::string reason;

  /// The kind of an error number from the file system (ENOSPC, EROFS, EACCES...).
  static Kind KindOf(int errorNumber);
  /// What the player lost by it, in words ("your coins, energy and options").
  std::string WhatWasNotSaved() const;
};

/// Saves one record as an enciphered JSON file in "/Save/" and loads it back.
///
/// A save never leaves a half-written file: the new text goes to a temporary file in the same folder,
/// is flushed and synced, and is renamed over the old one. Before that, the old file, when it still
/// reads correctly, is kept beside it as the last good copy ("<file>.bak").
///
/// A load deciphers and parses the whole file before it touches the record. A file that cannot be
/// read is set aside (renamed to "<file>.unreadable", never deleted), and the last good copy is read
/// and put back in its place when there is one. Without one, the files set aside earlier are tried
/// again (the newest first; a file that failed under another pass phrase may read now), and the first
/// that reads goes back in place. While any set-aside file is left, a missing record is Unreadable,
/// never a new player's. Only "no such file" is missing: a folder that cannot be looked into (no
/// search permission, an I/O error, a loop of links) makes the record Unreadable, and nothing is moved.
///
/// The first write of a record also writes its last good copy, so every record has one from then on.
///
/// Inside a round a save is held until the next safe point (SavePoints); a load of the file reads
/// the text held for it.
class SaveManager : public ISaveLoadDataHandler {
 public:
  /// For the main save, "Settings.asset".
  SaveManager();
  /// For the record file `fileName` in "/Save/".
  explicit SaveManager(const std::string& fileName);
  /// With these parts (neither null).
  SaveManager(std::shared_ptr<IFolderPath> folderPath, std::shared_ptr<ICryptographyHandler> cryptographyHandler);
  /// Injection: the container's path and cipher (the container keeps them alive).
  void Construct(IFolderPath* folderPath, ICryptographyHandler* cryptographyHandler);
  /// Replaces the path and the cipher (null keeps the one held).
  void SetParts(std::shared_ptr<IFolderPath> folderPath, std::shared_ptr<ICryptographyHandler> cryptographyHandler);

  /// A saver for the file at `filePath` (any folder) in the form `codec` (plain, binary-wrapped...;
  /// null: the main save's cipher).
  static SaveManager ForFile(const std::string& filePath, std::shared_ptr<ICryptographyHandler> codec);

  /// Whether a failed save switches on the global save-error panel (on by default).
  void SetShowSaveError(bool show) { showSaveError = show; }
  /// Called when a save fails and this saver shows the save error (start-up shows its panel).
  static inline std::function<void(const SaveFailure&)> onSaveError;
  /// Spaces per level of the JSON text (two unless set).
  void SetIndent(int spaces) { indent = spaces; }

  bool Save(const SavedRecord& json) override;
  LoadResult Load(SavedRecord& objectToPopulate) override;

  /// The record's enciphered file text (what Save writes).
  std::string EncipheredText(const SavedRecord& record);

  std::string FilePath() { return path->GetFilePath(); }
  static std::string BackupPath(const std::string& filePath) { return filePath + ".bak"; }
  static constexpr const char* SetAsideSuffix = ".unreadable";
  /// The files set aside from `filePath` that are still there, the newest first.
  static std::vector<std::string> SetAsideCopies(const std::string& filePath);
  static bool HasSetAsideCopy(const std::string& filePath) { return !SetAsideCopies(filePath).empty(); }

  /// Whether a file is there: only "no such file" (or a folder on the way that is a file) is Absent;
  /// a folder that cannot be looked into is Unknown, with the reason in *reason.
  enum class Presence { Absent, Present, Unknown };
  static Presence PresenceOf(const std::string& filePath, std::string* reason = nullptr);
  /// Whether the record at `filePath` is saved: its file is there, or a save of it is held for the next
  /// safe point (which every reader sees: a load reads the held text).
  static bool Saved(const std::string& filePath);
  /// Whether the record at `filePath` may hold a player's data: the file, its last good copy or a
  /// copy set aside is there, or the folder cannot be looked into.
  static bool MayHoldData(const std::string& filePath);

  /// Largest file that is read at all; anything bigger is damage.
  static constexpr size_t MaxFileSize = 16 * 1024 * 1024;

 private:
  /// The record's JSON from one enciphered file's text; throws with the reason when it does not read.
  nlohmann::ordered_json Decode(const std::string& fileText);
  /// Reads and decodes a file; nothing (and the reason) when it is missing or damaged.
  std::optional<nlohmann::ordered_json> ReadGood(const std::string& filePath, std::string* reason);
  /// Whether the file there now is to become the last good copy as `newText` replaces it.
  bool NeedsLastGoodCopy(const std::string& filePath, const std::string& newText);
  /// Writes the enciphered text over the file (its last good copy kept); false, reported, on failure.
  bool Write(const std::string& filePath, const std::string& text);
  bool Failed(const SaveFailure& failure);
  std::string SetAside(const std::string& filePath);
  /// Reads the first set-aside copy (but `skip`) that reads into the record and puts it back in place.
  bool RecoverSetAside(const std::string& filePath, const std::string& skip, SavedRecord& record, LoadResult& result);
  static void RemoveStaleTemporaries(const std::string& filePath);

  std::shared_ptr<IFolderPath> path;
  std::shared_ptr<ICryptographyHandler> cryptography;
  bool showSaveError = true;
  int indent = 2;
};

}  // namespace Brawler

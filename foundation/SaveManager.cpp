/*
 * Turns a record into enciphered JSON text, puts it on disk, and on the way back works through the
 * copies that may be left until one reads. Save builds the text and either hands it to SavePoints
 * for later or passes it to Write, which also looks after the copy beside the file. Load asks
 * SavePoints for a held text first, then tries the file, its ".bak" copy and the files set aside,
 * in that order. Decode reports damage by throwing, and its callers turn that into a reason or a
 * plain no.
 */
#include "foundation/SaveManager.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "foundation/FileCodecs.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/SavePoints.h"
#include "foundation/SettingsPath.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/os/AtomicFile.h"

namespace Brawler {

namespace fs = std::filesystem;

const char* ToString(LoadStatus status) {
  switch (status) {
    case LoadStatus::Loaded:
      return "loaded";
    case LoadStatus::Missing:
      return "missing";
    case LoadStatus::Recovered:
      return "recovered";
    case LoadStatus::Unreadable:
      return "unreadable";
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new status is left out.
  return "?";
}

// Write starts its error number at 0, so a failure that brings no number from the system ends up
// as Other.
SaveFailure::Kind SaveFailure::KindOf(int errorNumber) {
  switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
      return Kind::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
      return Kind::ReadOnly;
    default:
      return Kind::Other;
  }
}

// File names are tested before folders, so a known name wins wherever the file lies. The name is
// empty when Save failed before it had a path; the general wording covers that case.
std::string SaveFailure::WhatWasNotSaved() const {
  const std::string name = fs::path(filePath).filename().string();
  const std::string folder = fs::path(filePath).parent_path().filename().string();
  if (name == "PlayerGlobalSettings" || name == "settings.json") return "your coins, energy and options";
  if (name == SettingsPath::DefaultFileName) return "your heroes and story progress";
  if (name == "UpgradesData" || name == "upgradesData.json") return "your upgrades";
  if (name == "LocalStatsData" || name == "localstats.json") return "your statistics";
  if (folder == "DailyQuests") return "the daily quests";
  if (folder == "Characters") return "a hero's record";
  return name.empty() ? "your progress" : "the record " + name;
}

namespace {

std::optional<std::string> ReadFile(const std::string& filePath, std::string* reason) {
  std::error_code ec;
  // A folder or an unreachable path fails this test too, so "no such file" here means no regular
  // file could be found. PresenceOf is the one that tells those cases apart.
  if (!fs::is_regular_file(filePath, ec)) {
    if (reason) *reason = "no such file";
    return std::nullopt;
  }
  const auto size = fs::file_size(filePath, ec);
  // The size is checked before the buffer is made, so a huge file costs no memory. A file of
  // exactly 16777216 bytes is still read; one byte more is refused.
  if (ec || size > SaveManager::MaxFileSize) {
    if (reason)
      *reason = ec ? ec.message() : "the file is " + std::to_string(size) + " bytes, far too big for a record";
    return std::nullopt;
  }
  std::ifstream in(filePath, std::ios::binary);
  std::string text(static_cast<size_t>(size), '\0');
  // A file that shrank after its size was taken gives a short read, which fails here instead of
  // returning text padded with zero bytes. An empty file does read, as an empty string.
  if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    if (reason) *reason = "the file cannot be read";
    return std::nullopt;
  }
  return text;
}

// What went wrong with a damaged file, and where it was kept.
std::string DamageNote(const std::string& filePath, const LoadResult& result) {
  return "SaveManager: " + filePath + " could not be read (" + result.error + ")" +
         (result.setAsidePath.empty() ? "" : "; it was kept as " + result.setAsidePath);
}

}  // namespace

SaveManager::SaveManager() : SaveManager(SettingsPath::DefaultFileName) {}

SaveManager::SaveManager(const std::string& fileName)
    : SaveManager(std::make_shared<SettingsPath>(fileName), std::make_shared<MD5Cryptography>()) {}

SaveManager::SaveManager(std::shared_ptr<IFolderPath> folderPath,
                         std::shared_ptr<ICryptographyHandler> cryptographyHandler)
    : path(std::move(folderPath)), cryptography(std::move(cryptographyHandler)) {}

void SaveManager::Construct(IFolderPath* folderPath, ICryptographyHandler* cryptographyHandler) {
  // The deleter does nothing, so these pointers own nothing. The objects must outlive this saver
  // and its copies too, including the copy that Save leaves with a held write.
  auto borrowed = [](auto* p) { return std::shared_ptr<std::remove_pointer_t<decltype(p)>>(p, [](auto*) {}); };
  SetParts(folderPath ? borrowed(folderPath) : nullptr, cryptographyHandler ? borrowed(cryptographyHandler) : nullptr);
}

void SaveManager::SetParts(std::shared_ptr<IFolderPath> folderPath,
                           std::shared_ptr<ICryptographyHandler> cryptographyHandler) {
  if (folderPath) path = std::move(folderPath);
  if (cryptographyHandler) cryptography = std::move(cryptographyHandler);
}

// Made with its own parts only: the main save's path and cipher, which it does not use, are not made
// first (the cipher reads its pass phrase from its file: a bot's record is saved at every appearance).
SaveManager SaveManager::ForFile(const std::string& filePath, std::shared_ptr<ICryptographyHandler> codec) {
  if (!codec) codec = std::make_shared<MD5Cryptography>();
  return SaveManager(std::make_shared<DataFilePath>(filePath), std::move(codec));
}

// Bytes that are not valid UTF-8 are replaced in the dump. With the default handler a single bad
// string would throw and the whole record would go unsaved.
std::string SaveManager::EncipheredText(const SavedRecord& record) {
  const std::string text =
      record.ToSaveJson().dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return cryptography->Encrypting(text);
}

// True means written or accepted for later. A held write that fails afterwards is reported through
// Failed when it runs, not to this caller. The path is declared outside the try so that the catch
// can name the file.
bool SaveManager::Save(const SavedRecord& json) {
  std::string filePath;
  try {
    filePath = path->GetFilePath();
    // The text is made now, even when the write waits: later changes to the record are not in it,
    // and the record need not live until the write runs.
    std::string text = EncipheredText(json);
    // Inside a round the text waits in memory for the next safe point (the saver's parts are shared).
    if (SavePoints::Hold(
            filePath, [saver = *this, filePath, text]() mutable { return saver.Write(filePath, text); }, text))
      return true;
    return Write(filePath, text);
  } catch (const std::exception& e) {
    return Failed(SaveFailure{SaveFailure::Kind::Other, filePath, e.what()});
  }
}

// Returns false in every case, so a caller can report and return in one statement. The log line is
// written even when the error panel is switched off.
bool SaveManager::Failed(const SaveFailure& failure) {
  engine::Log::Error("Method <Save>: Exception - cannot save " + failure.filePath + ": " + failure.reason);
  if (showSaveError && onSaveError) onSaveError(failure);
  return false;
}

bool SaveManager::Write(const std::string& filePath, const std::string& text) {
  SaveFailure failure;
  failure.filePath = filePath;
  try {
    // A file that holds this very text already, with its last good copy beside it, is left alone.
    const std::string backup = BackupPath(failure.filePath);
    // Both conditions matter. With the same text but no copy, the code goes on: nothing old is
    // kept, the file is replaced, and the missing copy is written further down.
    if (ReadFile(failure.filePath, nullptr) == text && PresenceOf(backup) == Presence::Present) return true;
    // With A in the file, saving B keeps A as the copy, and saving C after that keeps B. An empty
    // name means that the present file is not to be kept.
    const std::string keepOldAs = NeedsLastGoodCopy(failure.filePath, text) ? backup : "";
    int errorNumber = 0;
    std::string copyError;
    if (engine::AtomicFile::Replace(failure.filePath, text, keepOldAs, &failure.reason, &errorNumber, &copyError)) {
      if (!copyError.empty())
        engine::Log::Warning("SaveManager: the last good copy " + keepOldAs + " could not be kept: " + copyError);
      // A record's first write is its last good copy too, so that one saved once and never changed
      // has a copy to come back from.
      std::string error;
      // Only a copy known to be absent is written; Unknown is left alone. Failure gives just a
      // warning, because the record itself is already in place.
      if (PresenceOf(backup) == Presence::Absent && !engine::AtomicFile::Write(backup, text, &error))
        engine::Log::Warning("SaveManager: the first good copy " + backup + " could not be kept: " + error);
      return true;
    }
    failure.kind = SaveFailure::KindOf(errorNumber);
  } catch (const std::exception& e) {
    failure.reason = e.what();
  }
  return Failed(failure);
}

SaveManager::Presence SaveManager::PresenceOf(const std::string& filePath, std::string* reason) {
  std::error_code ec;
  // Looks at the link itself, so a link to nothing still counts as Present. The status is tested
  // rather than the error code, since a plain "not found" may set the code as well.
  const fs::file_status status = fs::symlink_status(filePath, ec);
  if (!fs::status_known(status)) {
    if (reason) *reason = "cannot look for " + filePath + ": " + ec.message();
    return Presence::Unknown;
  }
  return status.type() == fs::file_type::not_found ? Presence::Absent : Presence::Present;
}

// Unlike MayHoldData, this ignores the backup and the files set aside, and an error while looking
// counts as not saved.
bool SaveManager::Saved(const std::string& filePath) {
  std::error_code ec;
  return SavePoints::HoldsSaveOf(filePath) || fs::exists(filePath, ec);
}

// Unknown counts as yes. SaveFile::Awake takes a no as a first start and saves imported heroes
// over the record, so doubt has to fall on the side of existing data.
bool SaveManager::MayHoldData(const std::string& filePath) {
  return PresenceOf(filePath) != Presence::Absent || PresenceOf(BackupPath(filePath)) != Presence::Absent ||
         HasSetAsideCopy(filePath);
}

nlohmann::ordered_json SaveManager::Decode(const std::string& fileText) {
  std::string error;
  nlohmann::ordered_json json = engine::ParseJson(cryptography->Decrypting(fileText), &error);
  if (json.is_discarded()) throw std::runtime_error(error);
  // Valid JSON such as a list or a bare number is refused here, while an empty object passes.
  // Whether the fields suit the record is left to PopulateFromSaveJson.
  if (!json.is_object()) throw std::runtime_error("the text is not a JSON object");
  return json;
}

std::optional<nlohmann::ordered_json> SaveManager::ReadGood(const std::string& filePath, std::string* reason) {
  const auto text = ReadFile(filePath, reason);
  if (!text) return std::nullopt;
  try {
    return Decode(*text);
  } catch (const std::exception& e) {
    if (reason) *reason = e.what();
    return std::nullopt;
  }
}

// The old file becomes the last good copy only when it still reads (a damaged file never replaces
// a good copy), differs from the new text and is not that copy already.
bool SaveManager::NeedsLastGoodCopy(const std::string& filePath, const std::string& newText) {
  std::string reason;
  const auto current = ReadFile(filePath, &reason);
  if (!current || *current == newText) return false;
  try {
    // Called only to see whether it throws; the JSON is dropped.
    Decode(*current);
  } catch (const std::exception&) {
    return false;
  }
  const auto old = ReadFile(BackupPath(filePath), nullptr);
  return !old || *old != *current;
}

// Moves a damaged file out of the way under a name of its own; nothing is ever overwritten.
std::string SaveManager::SetAside(const std::string& filePath) {
  for (int n = 0; n < 1000; ++n) {
    // The names run from ".unreadable" through ".unreadable.1" up to ".unreadable.999", and the
    // first free one is taken. When no move succeeds, the original path is returned.
    const std::string target = filePath + SetAsideSuffix + (n == 0 ? "" : "." + std::to_string(n));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    fs::rename(filePath, target, ec);
    if (!ec) return target;
    engine::Log::Error("SaveManager: the unreadable file " + filePath + " could not be set aside: " + ec.message());
    return filePath;
  }
  return filePath;
}

std::vector<std::string> SaveManager::SetAsideCopies(const std::string& filePath) {
  const fs::path file(filePath);
  const std::string base = file.filename().string() + SetAsideSuffix;
  std::vector<std::pair<long, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(base, 0) != 0) continue;
    const std::string tail = name.substr(base.size());
    long number = 0;
    if (!tail.empty()) {
      // Accepts a dot and one to four digits, which also keeps the number well inside a long.
      // ".unreadable.12" gives 12; ".unreadable2" and ".unreadable.old" are passed over.
      if (tail.size() < 2 || tail.size() > 5 || tail[0] != '.' ||
          tail.find_first_not_of("0123456789", 1) != std::string::npos)
        continue;
      number = std::stol(tail.substr(1));
    }
    found.emplace_back(number, it->path().string());  // whatever it is, it was set aside
  }
  // Sorted by number, not by name, so ".10" comes before ".9". The copy without a number counts as
  // 0 and comes last.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> copies;
  for (auto& [number, copy] : found) copies.push_back(std::move(copy));
  return copies;
}

bool SaveManager::RecoverSetAside(const std::string& filePath, const std::string& skip, SavedRecord& record,
                                  LoadResult& result) {
  for (const std::string& copy : SetAsideCopies(filePath)) {
    // The file Load has just set aside has already failed in this same call, so trying it again
    // would gain nothing.
    if (copy == skip) continue;
    std::string reason;
    auto json = ReadGood(copy, &reason);
    if (!json || !record.PopulateFromSaveJson(*json, &reason)) continue;
    std::error_code ec;
    // The rename happens only when the place is free, because it could otherwise replace a file
    // that is there. If it fails, the record has its values all the same and the load still counts
    // as recovered.
    if (!fs::exists(fs::symlink_status(filePath, ec))) {
      fs::rename(copy, filePath, ec);
      if (ec) engine::Log::Warning("SaveManager: " + copy + " could not be put back in place: " + ec.message());
    }
    result.status = LoadStatus::Recovered;
    engine::Log::Warning(DamageNote(filePath, result) + "; the copy set aside earlier as " + copy +
                         " reads again and was put back");
    return true;
  }
  return false;
}

// A write cut short (the game killed mid-save) leaves its temporary file behind; it is never the
// record, so it goes.
void SaveManager::RemoveStaleTemporaries(const std::string& filePath) {
  const fs::path file(filePath);
  const std::string ofFile = file.filename().string() + ".tmp-";
  const std::string ofBackup = fs::path(BackupPath(filePath)).filename().string() + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Each prefix includes the full file name, so temporaries of other records in the folder are
    // not matched. Those of the ".bak" copy need their own prefix.
    const bool stale = name.rfind(ofFile, 0) == 0 || name.rfind(ofBackup, 0) == 0;
    if (stale && it->is_regular_file(ec)) fs::remove(it->path(), ec);
  }
}

LoadResult SaveManager::Load(SavedRecord& objectToPopulate) {
  LoadResult result;
  const std::string filePath = path->GetFilePath();
  // A save waiting for its safe point is newer than the file: its text is read, and the file waits too.
  if (const std::string* heldText = SavePoints::HeldText(filePath)) {
    std::string reason;
    try {
      if (objectToPopulate.PopulateFromSaveJson(Decode(*heldText), &reason)) {
        result.status = LoadStatus::Loaded;
        return result;
      }
    } catch (const std::exception& e) {
      reason = e.what();
    }
    engine::Log::Warning("SaveManager: the save held for " + filePath + " does not read back (" + reason +
                         "); it is written and the file read");
  }
  // Also covers a save held without its text: it is written first, so that the file read below is
  // the newest. It does nothing when no save is held.
  SavePoints::WriteHeld(filePath);
  const std::string backup = BackupPath(filePath);
  std::error_code ec;
  std::string lookError;
  const Presence presence = PresenceOf(filePath, &lookError);
  if (presence == Presence::Unknown ||
      (presence == Presence::Absent && PresenceOf(backup, &lookError) == Presence::Unknown)) {
    // Not knowing whether the file is there is not a new player: nothing is touched.
    result.status = LoadStatus::Unreadable;
    result.error = lookError;
    engine::Log::Error("SaveManager: " + filePath + " cannot be read: " + result.error +
                       "; the record keeps its values and no file is moved");
    return result;
  }
  RemoveStaleTemporaries(filePath);
  const bool exists = presence == Presence::Present;

  // Must come before the read: a failed read leads to SetAside, which would rename a good file
  // merely because the key is not there.
  if (exists && !cryptography->IsReady()) {
    // Without a key nothing reads; the file is not damaged, so it stays where it is.
    result.status = LoadStatus::Unreadable;
    result.error = "no pass phrase is configured";
    engine::Log::Error("SaveManager: " + filePath + " cannot be read: " + result.error);
    return result;
  }

  if (exists) {
    std::string reason;
    if (auto json = ReadGood(filePath, &reason)) {
      if (objectToPopulate.PopulateFromSaveJson(*json, &reason)) {
        result.status = LoadStatus::Loaded;
        return result;
      }
    }
    result.error = reason;
    // Moving the damaged file away keeps its content, since the good copy is about to be written
    // to the same path.
    result.setAsidePath = SetAside(filePath);
  } else if (!fs::exists(fs::symlink_status(backup, ec))) {
    if (!HasSetAsideCopy(filePath)) {
      // Missing needs all three to be gone: the file, its copy and every file set aside.
      result.status = LoadStatus::Missing;
      return result;
    }
    result.error = "the file is missing and copies of it that did not read were set aside";
  } else {
    result.error = "the file is missing but its last good copy is there";
  }

  std::string backupReason;
  if (auto json = ReadGood(backup, &backupReason)) {
    if (objectToPopulate.PopulateFromSaveJson(*json, &backupReason)) {
      if (const auto text = ReadFile(backup, nullptr)) {
        std::string error;
        // The copy's text goes back byte for byte, without being enciphered again, and the copy
        // itself stays. A failed write is only a warning, as the record is already filled.
        if (!engine::AtomicFile::Write(filePath, *text, &error))
          engine::Log::Warning("SaveManager: the last good copy could not be put back: " + error);
        // A copy set aside earlier that is the very same text holds nothing more; it goes.
        for (const std::string& copy : SetAsideCopies(filePath))
          if (copy != result.setAsidePath && ReadFile(copy, nullptr) == text) fs::remove(copy, ec);
      }
      result.status = LoadStatus::Recovered;
      engine::Log::Warning(DamageNote(filePath, result) + "; the last good copy was read instead");
      return result;
    }
  }
  // Tried last, because these files failed to read at least once, whereas the backup was taken
  // from text that did read or had just been written.
  if (RecoverSetAside(filePath, result.setAsidePath, objectToPopulate, result)) return result;
  result.status = LoadStatus::Unreadable;
  engine::Log::Error(DamageNote(filePath, result) +
                     "; there is no good copy to recover from, so the record keeps its values");
  return result;
}

}  // namespace Brawler

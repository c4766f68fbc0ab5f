#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Brawler {

/// What a saver stores: a record that writes its saved fields as one JSON object and fills itself
/// from one, all or nothing.
class SavedRecord {
 public:
  virtual ~SavedRecord() = default;
  virtual nlohmann::ordered_json ToSaveJson() const = 0;
  /// Fills the record in place from `json` only when the whole of it fits; otherwise returns false,
  /// leaves the record exactly as it was and says why in *error.
  virtual bool PopulateFromSaveJson(const nlohmann::ordered_json& json, std::string* error) = 0;
};

/// How a load went.
enum class LoadStatus {
  Loaded,      // the file was read into the record
  Missing,     // no file: the record keeps its values (a new player)
  Recovered,   // the file was damaged; it was set aside and the last good copy was read instead
  Unreadable,  // the file exists but could not be read and no good copy was left: the record kept its
               // values. This is not a new player: nothing may be deleted because of it.
};

struct LoadResult {
  LoadStatus status = LoadStatus::Missing;
  std::string error;         // why the file could not be read (Recovered, Unreadable)
  std::string setAsidePath;  // where the damaged file was kept, when it was moved aside

  bool HasData() const { return status == LoadStatus::Loaded || status == LoadStatus::Recovered; }
};

const char* ToString(LoadStatus status);

/// Saves and loads whole records.
class ISaveLoadDataHandler {
 public:
  virtual ~ISaveLoadDataHandler() = default;
  /// False when the record could not be written (logged; the save-error panel is shown).
  virtual bool Save(const SavedRecord& json) = 0;
  virtual LoadResult Load(SavedRecord& objectToPopulate) = 0;
};

}  // namespace Brawler

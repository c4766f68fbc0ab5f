#pragma once

#include <memory>
#include <string>

#include "foundation/DataObject.h"
#include "foundation/PathManager.h"
#include "foundation/SaveManager.h"

namespace Brawler {

/// What a record says while it is saved and loaded. The lines go to the debug log (GameLog), a null
/// text says nothing.
struct EncipheredRecordTexts {
  const char* savingEnciphered = nullptr;  // before an enciphered save
  const char* savingJson = nullptr;        // before a JSON save, followed by the path
  const char* jsonLoaded = nullptr;        // after a JSON file was read
  const char* encipheredLoaded = nullptr;  // after the enciphered file was looked at
  bool jsonLoadedToEngineLog = false;      // `jsonLoaded` goes to the engine's log instead
};

/// Saving and loading of one enciphered record: the enciphered file through its saver, or with JSON
/// saves on (`LevelSettings.jsonSaves`) a plain JSON file under the data folder, and the one-time
/// move of a JSON file left over from JSON saves into the enciphered file.
class EncipheredRecordFiles {
 public:
  EncipheredRecordFiles(SavedRecord& record, SavedRecord& jsonForm, ISaveLoadDataHandler& saver, std::string jsonPath,
                        const EncipheredRecordTexts& texts)
      : record(record), jsonForm(jsonForm), saver(saver), jsonPath(std::move(jsonPath)), texts(texts) {}

  /// Whether records are kept as plain JSON files: the running tuning asset's "jsonSaves".
  static bool JsonSaves();
  /// Writes the record in the current save mode. False when it could not be written.
  bool SaveToDefaultPath();
  /// Writes the JSON form as indented plain JSON to `path`.
  bool SaveToJSON(const std::string& path);
  /// Fills the JSON form from the plain JSON file at `path`, all or nothing.
  LoadResult LoadFromJSON(const std::string& path);
  /// Loads in the current save mode. With JSON saves on, a missing file is started with the values
  /// held. With them off, a JSON file left over is read, written enciphered and only then deleted,
  /// and the enciphered file is read. A file that exists but cannot be read is reported as
  /// Unreadable, never as missing.
  LoadResult Load();

 private:
  SavedRecord& record;
  SavedRecord& jsonForm;
  ISaveLoadDataHandler& saver;
  std::string jsonPath;
  const EncipheredRecordTexts& texts;
};

/// A data object saved as an enciphered record. T names its files and its log texts:
///   static constexpr const char* FileName = "LocalStatsData";       // in "/Save/"
///   static constexpr const char* JsonFileName = "/localstats.json"; // under the data folder
///   static constexpr EncipheredRecordTexts Texts{...};
/// Creating the object loads it.
template <class T, class Data>
class EncipheredRecord : public DataObject<T>, public SavedFields<Data> {
 public:
  std::shared_ptr<ISaveLoadDataHandler> saveLoadDataHandler = std::make_shared<SaveManager>(T::FileName);

  bool SaveToDefaultPath() { return Files().SaveToDefaultPath(); }
  bool SaveToJSON(const std::string& path) { return Files().SaveToJSON(path); }
  LoadResult LoadFromJSON(const std::string& path) { return Files().LoadFromJSON(path); }
  LoadResult Load() {
    lastLoad = Files().Load();
    AfterLoad(lastLoad);
    return lastLoad;
  }
  /// How the last load went.
  const LoadResult& LastLoad() const { return lastLoad; }

  /// The path of the JSON-saves file under the persistent data folder.
  static std::string JsonPath() { return PathManager::PersistentDataPath() + T::JsonFileName; }

  void Awake() override {
    DataObject<T>::Awake();
    Load();
  }

 protected:
  /// What the JSON file holds: the whole record unless the record keeps less there.
  virtual SavedRecord& JsonForm() { return *this; }
  /// Runs after every load, whatever its outcome.
  virtual void AfterLoad(const LoadResult& /*result*/) {}

 private:
  EncipheredRecordFiles Files() { return {*this, JsonForm(), *saveLoadDataHandler, JsonPath(), T::Texts}; }

  LoadResult lastLoad;
};

}  // namespace Brawler

#pragma once

#include <memory>
#include <string>

#include "foundation/CharacterObject.h"
#include "foundation/FileCodecs.h"
#include "foundation/GameLog.h"
#include "foundation/RecordLoading.h"
#include "foundation/SaveManager.h"

namespace Brawler {

/// Small data records that are not part of the main save, as plain JSON files ("<path><name>.json")
/// or in the binary-wrapped enciphered form ("<path><name>"). Nothing here stops the game: every
/// failure is caught and logged, and the record is returned as it stands. `path` ends in a slash.
class LoadManager {
 public:
  /// The pass phrase of the binary-wrapped form (a setting, see PassPhrases).
  static std::string hash();

  template <engine::Record T>
  static T& Save(T& data, const std::string& name, const std::string& path) {
    Store(data, path + name + ".json", std::make_shared<PlainText>(), "Save");
    return data;
  }
  template <engine::Record T>
  static T& Load(T& data, const std::string& name, const std::string& path) {
    Fetch(data, path + name + ".json", std::make_shared<PlainText>(), "Load");
    return data;
  }
  template <engine::Record T>
  static T& SaveBinary(T& data, const std::string& name, const std::string& path) {
    Store(data, path + name, std::make_shared<BinaryWrapped>(), "SaveBinary");
    return data;
  }
  template <engine::Record T>
  static T& LoadBinary(T& data, const std::string& name, const std::string& path) {
    Fetch(data, path + name, std::make_shared<BinaryWrapped>(), "LoadBinary");
    return data;
  }

  /// The Base64 text of the enciphered text (binary-wrapped pass phrase).
  static std::string Encrypt(const std::string& json);
  static std::string Decrypt(const std::string& md5String);

  /// Writes a copy of the hero's record, named after the hero, to "/Save/Characters/<hero>.json".
  static CharacterObject SaveCharacterData(const CharacterObject& data);
  /// A new record for data's hero, filled from its file (all flags false when there is none).
  static CharacterObject LoadCharacterData(const CharacterObject& data);

  /// The plain files are written with four spaces of indentation.
  static constexpr int PlainIndent = 4;

 private:
  template <engine::Record T>
  static void Store(T& data, const std::string& filePath, std::shared_ptr<ICryptographyHandler> codec,
                    const char* method) {
    try {
      SaveManager saver = SaveManager::ForFile(filePath, std::move(codec));
      saver.SetShowSaveError(false);
      saver.SetIndent(PlainIndent);
      if (!saver.Save(RecordRef<T>(data))) GameLog::LogError(std::string("Method <") + method + ">: Exception - ");
    } catch (const std::exception& e) {
      ReportException(method, e.what());
    }
  }
  template <engine::Record T>
  static void Fetch(T& data, const std::string& filePath, std::shared_ptr<ICryptographyHandler> codec,
                    const char* method) {
    try {
      SaveManager saver = SaveManager::ForFile(filePath, std::move(codec));
      RecordRef<T> record(data);
      const LoadResult result = saver.Load(record);
      if (result.status == LoadStatus::Unreadable || result.status == LoadStatus::Recovered)
        GameLog::LogError(std::string("Method <") + method + ">: Exception - " + result.error);
    } catch (const std::exception& e) {
      ReportException(method, e.what());
    }
  }
  static void ReportException(const char* method, const std::string& what);
};

}  // namespace Brawler

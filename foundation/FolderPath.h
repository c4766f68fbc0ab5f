#pragma once

#include <string>

namespace Brawler {

/// Where one saved record lives.
class IFolderPath {
 public:
  virtual ~IFolderPath() = default;
  virtual std::string GetFilePath() = 0;
  virtual bool IsFileExist() = 0;
};

/// Records of the enciphered form live in the folder "/Save/" of the persistent data folder.
class FolderPath : public IFolderPath {
 protected:
  /// The persistent data folder followed by "/Save/".
  static std::string persistentDataPath();
  virtual std::string GetFolderPath() = 0;
};

}  // namespace Brawler

#pragma once

#include <memory>
#include <string>

#include "foundation/DirectoryMaker.h"
#include "foundation/FolderPath.h"

namespace Brawler {

/// The path of one record file in "/Save/", by file name (no extension is added). Asking for the
/// path creates the folder.
class SettingsPath : public FolderPath {
 public:
  static constexpr const char* DefaultFileName = "Settings.asset";

  SettingsPath() : SettingsPath(DefaultFileName) {}
  explicit SettingsPath(std::string fileName)
      : fileName(std::move(fileName)), maker(std::make_shared<DirectoryMaker>()) {}
  /// Injection: the container's folder maker (the container keeps it alive).
  void Construct(IDirectoryMaker* _maker) {
    maker = std::shared_ptr<IDirectoryMaker>(_maker, [](IDirectoryMaker*) {});
  }

  std::string GetFilePath() override;
  bool IsFileExist() override;
  const std::string& FileName() const { return fileName; }

 protected:
  std::string GetFolderPath() override;

 private:
  std::string fileName;
  std::shared_ptr<IDirectoryMaker> maker;
};

}  // namespace Brawler

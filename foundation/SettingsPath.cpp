/*
 * Builds record paths; each request for one, even the existence check, first asks the maker for
 * the folder.
 */
#include "foundation/SettingsPath.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/os/DataFolder.h"

namespace Brawler {

std::string FolderPath::persistentDataPath() { return engine::DataFolder::Path() + "/Save/"; }

std::string SettingsPath::GetFolderPath() {
  const std::string folder = persistentDataPath();
  std::string error;
  // A failure is only logged, and the path is returned all the same.
  if (maker && !maker->CreateDirectory(folder, &error)) engine::Log::Warning(error);
  return folder;
}

std::string SettingsPath::GetFilePath() { return GetFolderPath() + fileName; }

bool SettingsPath::IsFileExist() {
  // With an error code, a failed lookup gives false and does not throw.
  std::error_code ec;
  return std::filesystem::is_regular_file(GetFilePath(), ec);
}

}  // namespace Brawler

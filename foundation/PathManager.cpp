/*
 * Joins fixed subfolders to the platform's data folder, each ending in a slash so a file name can
 * follow directly.
 */
#include "foundation/PathManager.h"

#include "platform/os/DataFolder.h"

namespace Brawler {

std::string PathManager::PersistentDataPath() { return engine::DataFolder::Path(); }
std::string PathManager::GetCharacterPath() { return PersistentDataPath() + "/Save/Characters/"; }
std::string PathManager::GetBotPath() { return PersistentDataPath() + "/Save/Bot/"; }

}  // namespace Brawler

/*
 * Hero records are stored under the name of their character type, and the text ciphers build a new
 * handler from the shared pass phrase on each call, so both directions must see the same phrase.
 */
#include "foundation/LoadManager.h"

#include "foundation/EnumNames.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PassPhrases.h"
#include "foundation/PathManager.h"
#include "platform/core/Log.h"

namespace Brawler {

std::string LoadManager::hash() { return PassPhrases::DataFiles(); }

std::string LoadManager::Encrypt(const std::string& json) { return MD5Cryptography(hash()).Encrypting(json); }

std::string LoadManager::Decrypt(const std::string& md5String) { return MD5Cryptography(hash()).Decrypting(md5String); }

// Reaches both the game's own log and the engine's.
void LoadManager::ReportException(const char* method, const std::string& what) {
  const std::string line = std::string("Method <") + method + ">: Exception - " + what;
  GameLog::LogError(line);
  engine::Log::Error(line);
}

CharacterObject LoadManager::SaveCharacterData(const CharacterObject& data) {
  // The name is overwritten on a copy, so the caller's record stays unchanged.
  CharacterObject copy = data;
  copy.name = EnumName(data.characterType);
  Save(copy, copy.name, PathManager::GetCharacterPath());
  return copy;
}

CharacterObject LoadManager::LoadCharacterData(const CharacterObject& data) {
  // Only the character type is taken from `data`; its other values are not carried over.
  CharacterObject fresh;
  fresh.name = EnumName(data.characterType);
  Load(fresh, fresh.name, PathManager::GetCharacterPath());
  return fresh;
}

}  // namespace Brawler

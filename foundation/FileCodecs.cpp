/*
 * Turns record text into its stored form and back, and supplies the path it is kept at. Encrypting
 * enciphers first and wraps second, so Decrypting must unwrap before it deciphers.
 */
#include "foundation/FileCodecs.h"

#include <filesystem>

#include "foundation/DirectoryMaker.h"
#include "foundation/MD5Cryptography.h"
#include "foundation/PassPhrases.h"
#include "foundation/SerializedString.h"
#include "platform/core/Log.h"

namespace Brawler {

BinaryWrapped::BinaryWrapped() : cipher(std::make_shared<MD5Cryptography>(PassPhrases::DataFiles())) {}

std::string BinaryWrapped::Encrypting(const std::string& value) {
  return SerializedString::Wrap(cipher->Encrypting(value));
}

std::string BinaryWrapped::Decrypting(const std::string& value) {
  std::string inner;
  try {
    inner = SerializedString::Unwrap(value);
  } catch (const SerializedStringError& e) {
    // Rethrown so that callers meet a bad wrapper as a CryptographyError.
    throw CryptographyError(e.what());
  }
  return cipher->Decrypting(inner);
}

std::string DataFilePath::GetFilePath() {
  const std::string folder = std::filesystem::path(filePath).parent_path().string();
  std::string error;
  // A bare file name has no parent folder to create; a failed creation is logged and the path
  // still returned.
  if (!folder.empty() && !DirectoryMaker().CreateDirectory(folder, &error)) engine::Log::Warning(error);
  return filePath;
}

bool DataFilePath::IsFileExist() {
  std::error_code ec;
  return std::filesystem::is_regular_file(GetFilePath(), ec);
}

}  // namespace Brawler

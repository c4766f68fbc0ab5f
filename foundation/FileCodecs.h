#pragma once

#include <memory>
#include <string>

#include "foundation/Cryptography.h"
#include "foundation/FolderPath.h"

namespace Brawler {

/// Plain JSON files: the text is stored as it is.
class PlainText : public ICryptographyHandler {
 public:
  std::string Decrypting(const std::string& value) override { return value; }
  std::string Encrypting(const std::string& value) override { return value; }
};

/// The binary-wrapped form of data files: the enciphered Base64 text (keyed by the data files' pass
/// phrase) stored as one serialized string.
class BinaryWrapped : public ICryptographyHandler {
 public:
  /// Keyed by PassPhrases::DataFiles().
  BinaryWrapped();
  explicit BinaryWrapped(std::shared_ptr<ICryptographyHandler> cipher) : cipher(std::move(cipher)) {}

  std::string Decrypting(const std::string& value) override;
  std::string Encrypting(const std::string& value) override;
  bool IsReady() const override { return cipher->IsReady(); }

 private:
  std::shared_ptr<ICryptographyHandler> cipher;
};

/// A record file at a path of its own (outside "/Save/"); asking for the path creates its folder.
class DataFilePath : public IFolderPath {
 public:
  explicit DataFilePath(std::string filePath) : filePath(std::move(filePath)) {}
  std::string GetFilePath() override;
  bool IsFileExist() override;

 private:
  std::string filePath;
};

}  // namespace Brawler

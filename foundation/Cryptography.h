#pragma once

#include <stdexcept>
#include <string>

namespace Brawler {

/// Turns a record's text into the text stored in a file and back.
class ICryptographyHandler {
 public:
  virtual ~ICryptographyHandler() = default;
  /// Throws CryptographyError when the text cannot be deciphered (bad Base64, wrong key, damage).
  virtual std::string Decrypting(const std::string& value) = 0;
  virtual std::string Encrypting(const std::string& value) = 0;
  /// False when the cipher cannot work at all (no key configured): a file it fails on is not damaged.
  virtual bool IsReady() const { return true; }
};

class CryptographyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A cipher keyed by a pass phrase.
class Cryptography : public ICryptographyHandler {
 public:
  /// Keyed by the pass phrase of whole records (PassPhrases::SaveFiles).
  Cryptography();
  explicit Cryptography(std::string passPhrase) : keyHash(std::move(passPhrase)) {}

  /// False when no pass phrase is configured: nothing can be enciphered or deciphered.
  bool HasKey() const { return !keyHash.empty(); }
  bool IsReady() const override { return HasKey(); }

 protected:
  std::string keyHash;
};

}  // namespace Brawler

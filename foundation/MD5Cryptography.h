#pragma once

#include "foundation/Cryptography.h"

namespace Brawler {

/// The cipher of the enciphered files: the UTF-8 bytes of the text, two-key triple DES in ECB mode
/// with PKCS #7 padding, keyed by the MD5 digest of the pass phrase, written as Base64 text.
/// ECB has no initialisation vector, so the same text always gives the same cipher text.
class MD5Cryptography : public Cryptography {
 public:
  using Cryptography::Cryptography;

  std::string Decrypting(const std::string& value) override;
  std::string Encrypting(const std::string& value) override;

 private:
  std::string Transform(const std::string& input, bool encrypt) const;
};

}  // namespace Brawler

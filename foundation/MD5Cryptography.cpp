/*
 * Enciphers and deciphers text through one shared routine, Transform, with Base64 applied after
 * enciphering and undone before deciphering. `keyHash` holds the pass phrase itself; its MD5
 * digest is made anew in each Transform call and wiped on leaving. Bad Base64, a wrong length and
 * cipher failures all reach the caller as CryptographyError.
 */
#include "foundation/MD5Cryptography.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>

#include "foundation/Base64.h"
#include "foundation/PassPhrases.h"

namespace Brawler {

Cryptography::Cryptography() : keyHash(PassPhrases::SaveFiles()) {}

namespace {

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Wipes the derived key when it goes out of scope.
struct Key {
  unsigned char bytes[EVP_MAX_MD_SIZE] = {};
  unsigned int size = 0;
  ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

constexpr int BlockSize = 8;

}  // namespace

std::string MD5Cryptography::Transform(const std::string& input, bool encrypt) const {
  if (!HasKey()) throw CryptographyError("no pass phrase is configured");
  Key key;
  // The 16 digest bytes are exactly the two 8-byte keys this cipher takes.
  if (EVP_Digest(keyHash.data(), keyHash.size(), key.bytes, &key.size, EVP_md5(), nullptr) != 1 || key.size != 16)
    throw CryptographyError("the key could not be derived");

  std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
  if (!context ||
      EVP_CipherInit_ex(context.get(), EVP_des_ede_ecb(), nullptr, key.bytes, nullptr, encrypt ? 1 : 0) != 1)
    throw CryptographyError("the cipher could not be set up");

  // Padding adds 1 to 8 bytes, so one spare block is enough: 13 bytes become 16, and 16 become 24.
  std::string output(input.size() + BlockSize, '\0');
  int written = 0;
  int last = 0;
  auto* out = reinterpret_cast<unsigned char*>(output.data());
  if (EVP_CipherUpdate(context.get(), out, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    throw CryptographyError("the cipher failed");
  // Enciphering writes the padded last block here; deciphering checks the padding and strips it,
  // so the true length is known only afterwards.
  if (EVP_CipherFinal_ex(context.get(), out + written, &last) != 1)
    throw CryptographyError(encrypt ? "the cipher failed" : "the padding does not check (wrong key or damaged text)");
  output.resize(static_cast<size_t>(written + last));
  return output;
}

std::string MD5Cryptography::Encrypting(const std::string& value) { return Base64::Encode(Transform(value, true)); }

std::string MD5Cryptography::Decrypting(const std::string& value) {
  std::string cipherText;
  try {
    cipherText = Base64::Decode(value);
  } catch (const Base64Error& e) {
    throw CryptographyError(e.what());
  }
  // Even an empty text enciphers to one 8-byte block of padding, so zero bytes cannot be a valid
  // cipher text.
  if (cipherText.empty() || cipherText.size() % BlockSize != 0)
    throw CryptographyError("the cipher text is " + std::to_string(cipherText.size()) + " bytes, not whole blocks");
  return Transform(cipherText, false);
}

}  // namespace Brawler

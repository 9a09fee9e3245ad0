/*
 * Hashes with OpenSSL's one-shot EVP_Digest, appending each digest byte through digits::Append; a
 * failed digest yields an empty string.
 */
#include <openssl/evp.h>

#include "platform/digits.h"
#include "platform/sha256.h"

namespace sha256 {

std::string Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  std::string out;
  for (unsigned int i = 0; i < size; ++i) digits::Append(out, digest[i], 2, 16);
  return out;
}

}  // namespace sha256

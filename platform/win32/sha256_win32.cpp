// BCrypt's hash objects (Vista and later); BCryptHash alone would need Windows 10.
#include <windows.h>
// bcrypt.h needs the types windows.h brings.
#include <bcrypt.h>

#include <vector>

#include "platform/digits.h"
#include "platform/sha256.h"

namespace sha256 {

namespace {

constexpr ULONG kChunk = 1u << 30;

bool Digest(std::string_view bytes, unsigned char (&digest)[32]) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
    return false;
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool ok = BCRYPT_SUCCESS(BCryptCreateHash(alg, &hash, nullptr, 0, nullptr, 0, 0));
  while (ok && !bytes.empty()) {
    const ULONG n = bytes.size() > kChunk ? kChunk : static_cast<ULONG>(bytes.size());
    ok = BCRYPT_SUCCESS(
        BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), n, 0));
    bytes.remove_prefix(n);
  }
  ok = ok && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
  if (hash) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(alg, 0);
  return ok;
}

}  // namespace

std::string Hex(std::string_view bytes) {
  unsigned char digest[32];
  if (!Digest(bytes, digest)) return {};
  std::string out;
  for (unsigned char b : digest) digits::Append(out, b, 2, 16);
  return out;
}

}  // namespace sha256

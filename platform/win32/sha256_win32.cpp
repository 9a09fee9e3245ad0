// BCrypt's hash objects (Vista and later); BCryptHash alone would need Windows 10. BCrypt is
// not a KnownDLL: imported, it would be looked for beside the program before its first line
// runs, so it is loaded from the system folder on first use.
#include "platform/win32/win32_syslib.h"
// bcrypt.h needs the types windows.h brings.
#include <bcrypt.h>

#include "platform/digits.h"
#include "platform/sha256.h"

namespace sha256 {

namespace {

constexpr ULONG kChunk = 1u << 30;

template <class Fn>
Fn* BCrypt(const char* name) {
  return win32::SystemFunction<Fn>(L"bcrypt.dll", name);
}

bool Digest(std::string_view bytes, unsigned char (&digest)[32]) {
  static auto* open = BCrypt<decltype(BCryptOpenAlgorithmProvider)>("BCryptOpenAlgorithmProvider");
  static auto* create = BCrypt<decltype(BCryptCreateHash)>("BCryptCreateHash");
  static auto* data = BCrypt<decltype(BCryptHashData)>("BCryptHashData");
  static auto* finish = BCrypt<decltype(BCryptFinishHash)>("BCryptFinishHash");
  static auto* destroy = BCrypt<decltype(BCryptDestroyHash)>("BCryptDestroyHash");
  static auto* close =
      BCrypt<decltype(BCryptCloseAlgorithmProvider)>("BCryptCloseAlgorithmProvider");
  BCRYPT_ALG_HANDLE alg = nullptr;
  if (!open || !create || !data || !finish || !destroy || !close ||
      !BCRYPT_SUCCESS(open(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
    return false;
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool ok = BCRYPT_SUCCESS(create(alg, &hash, nullptr, 0, nullptr, 0, 0));
  while (ok && !bytes.empty()) {
    const ULONG n = bytes.size() > kChunk ? kChunk : static_cast<ULONG>(bytes.size());
    ok =
        BCRYPT_SUCCESS(data(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), n, 0));
    bytes.remove_prefix(n);
  }
  ok = ok && BCRYPT_SUCCESS(finish(hash, digest, sizeof digest, 0));
  if (hash) destroy(hash);
  close(alg, 0);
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

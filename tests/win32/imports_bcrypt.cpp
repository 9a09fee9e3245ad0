// Imports BCrypt, as setup.exe once did: the check of the shipped programs' imports must
// refuse it.
#include <windows.h>
// bcrypt.h needs the types windows.h brings.
#include <bcrypt.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  BCRYPT_ALG_HANDLE alg = nullptr;
  return BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&alg, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
}

#pragma once
// SHA-256 from the platform's own cryptography (BCrypt on Windows, libcrypto natively), for
// sealing state that a standard user could otherwise rewrite unnoticed.
#include <string>
#include <string_view>

namespace sha256 {

// The digest as 64 lower-case hex digits; empty when the platform could not compute it.
std::string Hex(std::string_view bytes);

}  // namespace sha256

// SHA-256 of a byte string, as 64 lower-case hex digits (OpenSSL's libcrypto).
#pragma once

#include <string>
#include <string_view>

namespace board {

std::string Sha256Hex(std::string_view bytes);

}  // namespace board

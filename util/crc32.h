// CRC-32 (ISO-HDLC, as zip and PNG use), by parts: start with 0, feed the
// bytes in any pieces, the value after the last piece is the checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace util {

inline constexpr std::array<std::uint32_t, 256> kCrc32Table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

inline std::uint32_t Crc32(std::uint32_t crc, const void* pData, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(pData);
    crc ^= 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = kCrc32Table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace util

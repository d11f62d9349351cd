// Little-endian numbers, as every data file of the game stores them: taken
// from bytes in memory, or read field by field from a file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "util/file.h"

namespace util {

constexpr std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

// Fields read in turn from an open file. A read past the end of the file marks
// the reader failed and yields 0, so that a short file is found, not decoded;
// once failed it reads nothing more.
class LeReader {
public:
    explicit LeReader(std::FILE* pFile) : m_pFile(pFile), m_left(BytesLeft(pFile)) {}

    bool bOk() const { return m_bOk; }
    // Whether the rest of the file holds at least n bytes.
    bool bHolds(std::size_t n) const { return n <= m_left; }

    std::uint16_t U16() {
        std::uint8_t b[2] = {0, 0};
        return bRead(b, 2) ? Le16(b) : 0;
    }
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32() {
        std::uint8_t b[4] = {0, 0, 0, 0};
        return bRead(b, 4) ? Le32(b) : 0;
    }
    bool bRead(void* pTo, std::size_t n) {
        if (!m_bOk) return false;
        if (n != 0 && std::fread(pTo, 1, n, m_pFile) != n) m_bOk = false;
        m_left -= std::min(n, m_left);
        return m_bOk;
    }
    // Reads and drops n bytes (a seek would not notice the end of the file).
    bool bSkip(std::size_t n) {
        std::uint8_t scratch[256];
        while (n > 0 && m_bOk) {
            const std::size_t part = std::min(n, sizeof scratch);
            bRead(scratch, part);
            n -= part;
        }
        return m_bOk;
    }

private:
    std::FILE* m_pFile;
    std::size_t m_left;  // bytes after the read position
    bool m_bOk = true;
};

}  // namespace util

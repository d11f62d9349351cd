// An open file that closes itself on every path out of the code that opened it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <utility>

namespace util {

// What a file holds after its read position, which it keeps; 0 when that
// cannot be told. Checked before anything of a size a header promises is
// allocated: a damaged header would otherwise ask for gigabytes.
inline std::size_t BytesLeft(std::FILE* pFile) {
    const long at = std::ftell(pFile);
    if (at < 0 || std::fseek(pFile, 0, SEEK_END) != 0) return 0;
    const long end = std::ftell(pFile);
    if (std::fseek(pFile, at, SEEK_SET) != 0 || end < at) return 0;
    return static_cast<std::size_t>(end - at);
}

class File {
public:
    File() = default;
    // Opens the file; test the result with its bool.
    File(const char* pName, const char* pMode) : m_pFile(std::fopen(pName, pMode)) {}
    ~File() { Close(); }
    File(File&& other) noexcept : m_pFile(std::exchange(other.m_pFile, nullptr)) {}
    File& operator=(File&& other) noexcept {
        if (this != &other) {
            Close();
            m_pFile = std::exchange(other.m_pFile, nullptr);
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    explicit operator bool() const { return m_pFile != nullptr; }
    std::FILE* get() const { return m_pFile; }

    // Up to n bytes; how many were read.
    std::size_t Read(void* pTo, std::size_t n) { return n == 0 ? 0 : std::fread(pTo, 1, n, m_pFile); }
    // Exactly n bytes, or false (nothing to read is a success).
    bool bRead(void* pTo, std::size_t n) { return Read(pTo, n) == n; }

    // Closes now; true when the close succeeded (what was written is out).
    bool bClose() {
        if (m_pFile == nullptr) return true;
        return std::fclose(std::exchange(m_pFile, nullptr)) == 0;
    }
    void Close() { (void)bClose(); }

private:
    std::FILE* m_pFile = nullptr;
};

}  // namespace util

// Picture (RPC) files: records of a 4-byte size, a 2-byte width and height,
// then run-length rows. A code with both top bits set is a run of
// (code & 0x3F) copies of the next byte; any other code is one pixel.
#include <cstddef>
#include <cstdio>

#include "app/error.h"
#include "draw/vel_draw.h"

BYTE byRPCCount = 1;

namespace {

struct SPictureHeader {
    WORD wWidth;
    WORD wHeight;
};

bool bReadU16(std::FILE* pFile, WORD& wValue) {
    const int lo = std::fgetc(pFile);
    const int hi = std::fgetc(pFile);
    if (lo == EOF || hi == EOF) return false;
    wValue = static_cast<WORD>(lo | (hi << 8));
    return true;
}

bool bReadU32(std::FILE* pFile, DWORD& dwValue) {
    WORD lo = 0;
    WORD hi = 0;
    if (!bReadU16(pFile, lo) || !bReadU16(pFile, hi)) return false;
    dwValue = static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
    return true;
}

// Checks the number, opens the file and leaves it at the wanted picture's
// rows; null after a report.
std::FILE* pOpenPicture(const char* pFileName, BYTE byNum, SPictureHeader& header) {
    if (byNum >= byRPCCount) {
        ErrorMsg("Invalid RPC Number !!", kErrorCaption, TRUE);
        return nullptr;
    }
    std::FILE* pFile = std::fopen(pFileName, "rb");
    if (pFile == nullptr) {
        ErrorMsg(pFileName, "File Open Error !!", TRUE);
        return nullptr;
    }
    bool bOk = true;
    for (BYTE i = 0; bOk && i < byNum; ++i) {
        DWORD dwSize = 0;
        bOk = bReadU32(pFile, dwSize) && std::fseek(pFile, static_cast<long>(dwSize), SEEK_CUR) == 0;
    }
    DWORD dwSize = 0;
    bOk = bOk && bReadU32(pFile, dwSize) && bReadU16(pFile, header.wWidth) && bReadU16(pFile, header.wHeight);
    if (!bOk) {
        // The file ends before the picture begins: there is nothing to decode.
        ErrorMsg(pFileName, "File Read Error !!", TRUE);
        std::fclose(pFile);
        return nullptr;
    }
    return pFile;
}

// Port: the fewest bytes that can hold a picture's rows (a code gives at
// most 63 pixels, and every row starts with a code of its own). A header
// promising more than the file holds is refused before its surface is made.
bool bHoldsRows(std::FILE* pFile, const SPictureHeader& header) {
    const long at = std::ftell(pFile);
    if (at < 0 || std::fseek(pFile, 0, SEEK_END) != 0) return false;
    const long end = std::ftell(pFile);
    if (std::fseek(pFile, at, SEEK_SET) != 0 || end < at) return false;
    const std::size_t codesPerRow = (static_cast<std::size_t>(header.wWidth) + 62) / 63;
    return static_cast<std::size_t>(end - at) >= codesPerRow * header.wHeight;
}

// Decodes the rows straight into locked memory. A file that ends early stops
// the decoding there; the pixels not reached keep what they held.
void DecodeRows(std::FILE* pFile, BYTE* pMemory, LONG lPitch, const SPictureHeader& header) {
    BYTE* pRow = pMemory;
    for (DWORD y = 0; y < header.wHeight; ++y, pRow += lPitch) {
        DWORD dwCount = 0;
        while (dwCount < header.wWidth) {
            const int code = std::fgetc(pFile);
            if (code == EOF) return;
            if ((code & 0xC0) == 0xC0) {
                const int value = std::fgetc(pFile);
                if (value == EOF) return;
                const DWORD dwRun = static_cast<DWORD>(code & 0x3F);
                for (DWORD i = 0; i < dwRun && dwCount + i < header.wWidth; ++i)
                    pRow[dwCount + i] = static_cast<BYTE>(value);
                dwCount += dwRun;
            } else {
                pRow[dwCount++] = static_cast<BYTE>(code);
            }
        }
    }
}

}  // namespace

LPDIRECTDRAWSURFACE CVelDraw::pLoadRPC(const char* pFileName, BYTE byNum) {
    SPictureHeader header{};
    std::FILE* pFile = pOpenPicture(pFileName, byNum, header);
    if (pFile == nullptr) return nullptr;
    if (!bHoldsRows(pFile, header)) {
        std::fclose(pFile);
        ErrorMsg(pFileName, "File Read Error !!", TRUE);
        return nullptr;
    }
    LPDIRECTDRAWSURFACE pDDS = pCreateOffScreen(header.wWidth, header.wHeight);
    if (pDDS == nullptr) {
        std::fclose(pFile);
        return nullptr;
    }
    if (!Lock(pDDS)) {
        pDDS->Release();
        std::fclose(pFile);
        return nullptr;
    }
    DecodeRows(pFile, static_cast<BYTE*>(m_DDSD.lpSurface), m_DDSD.lPitch, header);
    Unlock(pDDS);
    std::fclose(pFile);
    return pDDS;
}

void CVelDraw::RestoreRPC(LPDIRECTDRAWSURFACE pDDS, const char* pFileName, BYTE byNum) {
    SPictureHeader header{};
    std::FILE* pFile = pOpenPicture(pFileName, byNum, header);
    if (pFile == nullptr) return;
    if (!Lock(pDDS)) {
        std::fclose(pFile);
        return;
    }
    if (header.wWidth > m_DDSD.dwWidth || header.wHeight > m_DDSD.dwHeight) {
        // Decoding would write outside the surface.
        Unlock(pDDS);
        std::fclose(pFile);
        ErrorMsg(pFileName, "RPC Size Error !!", TRUE);
        return;
    }
    DecodeRows(pFile, static_cast<BYTE*>(m_DDSD.lpSurface), m_DDSD.lPitch, header);
    Unlock(pDDS);
    std::fclose(pFile);
}

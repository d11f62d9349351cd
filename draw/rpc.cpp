// Picture (RPC) files: records of a 4-byte size, a 2-byte width and height,
// then run-length rows. A code with both top bits set is a run of
// (code & 0x3F) copies of the next byte; any other code is one pixel.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/error.h"
#include "draw/vel_draw.h"
#include "util/file.h"
#include "util/little_endian.h"

BYTE byRPCCount = 1;

namespace {

struct SPictureHeader {
    WORD wWidth;
    WORD wHeight;
};

// Checks the number, opens the file and leaves it at the wanted picture's
// rows; a closed file after a report.
util::File OpenPicture(const char* pFileName, BYTE byNum, SPictureHeader& header) {
    if (byNum >= byRPCCount) {
        ErrorMsg("Invalid RPC Number !!", kErrorCaption, TRUE);
        return {};
    }
    util::File file(pFileName, "rb");
    if (!file) {
        ErrorMsg(pFileName, "File Open Error !!", TRUE);
        return {};
    }
    util::LeReader in(file.get());
    bool bOk = true;
    for (BYTE i = 0; bOk && i < byNum; ++i) {
        const DWORD dwSize = in.U32();
        bOk = in.bOk() && std::fseek(file.get(), static_cast<long>(dwSize), SEEK_CUR) == 0;
    }
    if (bOk) {
        in.U32();
        header.wWidth = in.U16();
        header.wHeight = in.U16();
    }
    if (!bOk || !in.bOk()) {
        // The file ends before the picture begins: there is nothing to decode.
        ErrorMsg(pFileName, "File Read Error !!", TRUE);
        return {};
    }
    return file;
}

// Port: the fewest bytes that can hold a picture's rows (a code gives at
// most 63 pixels, and every row starts with a code of its own). A header
// promising more than the file holds is refused before its surface is made.
bool bHoldsRows(std::FILE* pFile, const SPictureHeader& header) {
    const std::size_t codesPerRow = (static_cast<std::size_t>(header.wWidth) + 62) / 63;
    return util::BytesLeft(pFile) >= codesPerRow * header.wHeight;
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
                std::memset(pRow + dwCount, value, std::min<DWORD>(dwRun, header.wWidth - dwCount));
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
    util::File file = OpenPicture(pFileName, byNum, header);
    if (!file) return nullptr;
    if (!bHoldsRows(file.get(), header)) {
        file.Close();
        ErrorMsg(pFileName, "File Read Error !!", TRUE);
        return nullptr;
    }
    LPDIRECTDRAWSURFACE pDDS = pCreateOffScreen(header.wWidth, header.wHeight);
    if (pDDS == nullptr) return nullptr;
    if (!Lock(pDDS)) {
        pDDS->Release();
        return nullptr;
    }
    DecodeRows(file.get(), static_cast<BYTE*>(m_DDSD.lpSurface), m_DDSD.lPitch, header);
    Unlock(pDDS);
    return pDDS;
}

void CVelDraw::RestoreRPC(LPDIRECTDRAWSURFACE pDDS, const char* pFileName, BYTE byNum) {
    SPictureHeader header{};
    util::File file = OpenPicture(pFileName, byNum, header);
    if (!file) return;
    if (!Lock(pDDS)) return;
    if (header.wWidth > m_DDSD.dwWidth || header.wHeight > m_DDSD.dwHeight) {
        // Decoding would write outside the surface.
        Unlock(pDDS);
        file.Close();
        ErrorMsg(pFileName, "RPC Size Error !!", TRUE);
        return;
    }
    DecodeRows(file.get(), static_cast<BYTE*>(m_DDSD.lpSurface), m_DDSD.lPitch, header);
    Unlock(pDDS);
}

// Picture (RPC) files. (Placeholder until the picture reader lands.)
#include "draw/vel_draw.h"

BYTE byRPCCount = 1;

LPDIRECTDRAWSURFACE CVelDraw::pLoadRPC(const char* pFileName, BYTE byNum) {
    (void)pFileName;
    (void)byNum;
    return nullptr;
}

void CVelDraw::RestoreRPC(LPDIRECTDRAWSURFACE pDDS, const char* pFileName, BYTE byNum) {
    (void)pDDS;
    (void)pFileName;
    (void)byNum;
}

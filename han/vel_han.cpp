#include "han/vel_han.h"

CVelHan::CVelHan(const char* pHanFont, const char* pEngFont, BOOL bKS) {
    (void)pHanFont;
    (void)pEngFont;
    (void)bKS;
}

CVelHan::~CVelHan() = default;

void CVelHan::SetGradient(WORD wType, BOOL bReset) {
    m_wGradient = wType;
    m_bResetColor = bReset;
}

void CVelHan::PutString(LPDIRECTDRAWSURFACE pDDS, WORD wX, WORD wY, const char* pString) {
    (void)pDDS;
    (void)wX;
    (void)wY;
    (void)pString;
}

void CVelHan::Printf(LPDIRECTDRAWSURFACE pDDS, WORD wX, WORD wY, const char* pFormat, ...) {
    (void)pDDS;
    (void)wX;
    (void)wY;
    (void)pFormat;
}

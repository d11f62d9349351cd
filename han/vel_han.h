// CVelHan: Hangul and English bitmap fonts and text printing.
// (Placeholder until the font and text code lands: it keeps the settings and
// draws nothing.)
#pragma once

#include "platform/display.h"
#include "platform/types.h"

class CVelHan {
public:
    CVelHan(const char* pHanFont, const char* pEngFont, BOOL bKS);
    ~CVelHan();

    void SetColor(BYTE byColor) { m_byColor = byColor; }
    void SetEffect(WORD wEffect) { m_wEffect = wEffect; }
    void SetGradient(WORD wType, BOOL bReset);
    void PutString(LPDIRECTDRAWSURFACE pDDS, WORD wX, WORD wY, const char* pString);
    void Printf(LPDIRECTDRAWSURFACE pDDS, WORD wX, WORD wY, const char* pFormat, ...)
        __attribute__((format(printf, 5, 6)));

private:
    BYTE m_byColor = 15;
    WORD m_wEffect = 0;
    WORD m_wGradient = 0;
    BOOL m_bResetColor = TRUE;
};

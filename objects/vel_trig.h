// CVelTrig: sine and cosine of whole degrees from two 360-entry tables, for the
// enemy movement patterns. One instance for the program's lifetime.
#pragma once

class CVelTrig {
public:
    CVelTrig();
    CVelTrig(const CVelTrig&) = delete;
    CVelTrig& operator=(const CVelTrig&) = delete;
    ~CVelTrig();

    void MakeSin();
    void MakeCos();
    void ReleaseSin();
    void ReleaseCos();

    // 0.0 until the table is made. A negative angle gives the negated sine of
    // its magnitude, and the cosine of its magnitude.
    float fSin(int iAngle) const;
    float fCos(int iAngle) const;

private:
    float* m_pSin;
    float* m_pCos;
};

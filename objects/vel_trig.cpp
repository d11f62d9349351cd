#include "objects/vel_trig.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kDegrees = 360;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The angle's magnitude folded into a table index; taken in 64 bits so that
// the most negative int has a magnitude too.
int iIndex(int iAngle) { return static_cast<int>(std::llabs(static_cast<long long>(iAngle)) % kDegrees); }

// A second call refills the table it made before instead of leaking it.
void Fill(float*& pTable, double (*fn)(double)) {
    if (pTable == nullptr) pTable = new float[kDegrees];
    for (int i = 0; i < kDegrees; ++i) pTable[i] = static_cast<float>(fn(i * kRadiansPerDegree));
}

void Release(float*& pTable) {
    delete[] pTable;
    pTable = nullptr;
}

}  // namespace

CVelTrig::CVelTrig() : m_pSin(nullptr), m_pCos(nullptr) {}

CVelTrig::~CVelTrig() {
    ReleaseSin();
    ReleaseCos();
}

void CVelTrig::MakeSin() { Fill(m_pSin, [](double r) { return std::sin(r); }); }
void CVelTrig::MakeCos() { Fill(m_pCos, [](double r) { return std::cos(r); }); }
void CVelTrig::ReleaseSin() { Release(m_pSin); }
void CVelTrig::ReleaseCos() { Release(m_pCos); }

float CVelTrig::fSin(int iAngle) const {
    if (m_pSin == nullptr) return 0.0f;
    const float f = m_pSin[iIndex(iAngle)];
    return iAngle < 0 ? -f : f;
}

float CVelTrig::fCos(int iAngle) const {
    if (m_pCos == nullptr) return 0.0f;
    return m_pCos[iIndex(iAngle)];
}

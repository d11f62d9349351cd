// CVelTrig: sine and cosine tables. (Placeholder until the object code lands.)
#pragma once

class CVelTrig {
public:
    CVelTrig() = default;
    ~CVelTrig() = default;
    void MakeSin() {}
    void MakeCos() {}
};

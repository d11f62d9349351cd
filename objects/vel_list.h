// CVelList: the chain of game objects and the stage script. (Placeholder until
// the object code lands: it keeps the play state and holds no objects.)
#pragma once

#include "platform/types.h"

class CVelList {
public:
    CVelList() { SetPlayState(TRUE, 2, 100); }
    virtual ~CVelList() = default;

    void SetPlayState(BOOL bIsPlay, signed char cLife, WORD wDelay) {
        m_bPlay = bIsPlay;
        m_cLife = cLife;
        m_wDelay = wDelay;
    }
    signed char cGetLife() const { return m_cLife; }
    void SetScriptPos(WORD wPos) { m_wScriptPos = wPos; }
    void RemoveAllObject() {}
    void ProcessObject() {}
    void ProcessScript() {}
    void PutSpriteObject() {}
    int iCountObjects() const { return 0; }

private:
    WORD m_wScriptPos = 0;
    BOOL m_bPlay = TRUE;
    signed char m_cLife = 2;
    WORD m_wDelay = 100;
};

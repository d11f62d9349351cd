// CVelList: the stage's game objects in one intrusive doubly linked chain
// (through the objects' own links), their update and drawing passes, the
// replacement of a lost craft and the end of play; and the stage script.
#pragma once

#include "platform/types.h"

class CVelObj;
struct SScript;

class CVelList {
public:
    CVelList();
    CVelList(const CVelList&) = delete;
    CVelList& operator=(const CVelList&) = delete;
    // Frees the script; the objects are gone already (the stage release removed them).
    virtual ~CVelList();

    // The list owns an object from here on. A null object (its new failed) is reported.
    void CreateObjectTail(CVelObj* pObject);
    void CreateObjectHead(CVelObj* pObject);
    // Process of every object, head to tail, dead ones included; objects
    // appended during the pass are reached in the same pass.
    void ProcessObject();
    // Draws the live, deletes the dead, replaces a lost craft while spare craft
    // remain, and once play is over counts down to the stage's release.
    void PutSpriteObject();
    // Unlinks and deletes the object; returns the one that followed it.
    CVelObj* RemoveObject(CVelObj* pObject);
    void RemoveAllObject();

    void SetPlayState(BOOL bIsPlay, signed char cLife, WORD wDelay);
    signed char cGetLife() const { return m_cLife; }
    BOOL bGetPlay() const { return m_bPlay; }
    WORD wGetDelay() const { return m_wDelay; }
    CVelObj* pGetHead() const { return m_pHead; }
    CVelObj* pGetTail() const { return m_pTail; }
    // Objects in the chain, dead ones not yet removed included.
    int iCountObjects() const;

    // The stage script (vel_list_script.cpp).
    void LoadScript(const char* pFileName);
    void ProcessScript();
    void SetScriptPos(WORD wPos);

private:
    SScript* m_pScript;
    WORD m_wScriptNum;
    WORD m_wScriptPos;
    BOOL m_bPlay;
    signed char m_cLife;
    WORD m_wDelay;
    CVelObj* m_pHead;
    CVelObj* m_pTail;
};

/*
 * Chains the stage's objects and takes them through an update pass and a drawing pass. An object
 * that dies while updating only has m_bLive cleared and stays linked, so walks over the chain
 * remain valid. The drawing pass deletes it, and there too a lost craft costs a life and the
 * countdown after the last one runs. Chain order is drawing order, with the head underneath.
 */
#include "objects/vel_list.h"

#include "base/error.h"
#include "base/globals.h"
#include "app/stage.h"
#include "objects/kinds.h"
#include "objects/player_craft.h"
#include "objects/script.h"
#include "objects/vel_obj.h"

CVelList::CVelList()
    : m_pScript(nullptr), m_wScriptNum(0), m_wScriptPos(0), m_bPlay(TRUE), m_cLife(2), m_wDelay(100),
      m_pHead(nullptr), m_pTail(nullptr) {
    SetPlayState(TRUE, 2, 100);
}

CVelList::~CVelList() {
    delete[] m_pScript;
    m_pScript = nullptr;
}

void CVelList::CreateObjectTail(CVelObj* pObject) {
    if (pObject == nullptr) {
        ErrorMsg("Memory Allocation Error !!\n: void CVelList::CreateObjectTail(CVelObj *pObject)", kErrorCaption,
                 TRUE);
        return;
    }
    if (m_pTail == nullptr) {
        m_pHead = m_pTail = pObject;
        return;
    }
    // The object must arrive with null links, as its constructor leaves them: its m_pNext is not
    // set here and has to end the chain.
    m_pTail->m_pNext = pObject;
    pObject->m_pPrev = m_pTail;
    m_pTail = pObject;
}

void CVelList::CreateObjectHead(CVelObj* pObject) {
    if (pObject == nullptr) {
        ErrorMsg("Memory Allocation Error !!\n: void CVelList::CreateObjectHead(CVelObj *pObject)", kErrorCaption,
                 TRUE);
        return;
    }
    if (m_pHead == nullptr) {
        m_pHead = m_pTail = pObject;
        return;
    }
    m_pHead->m_pPrev = pObject;
    pObject->m_pNext = m_pHead;
    m_pHead = pObject;
}

void CVelList::ProcessObject() {
    for (CVelObj* p = m_pHead; p != nullptr;) {
        p->Process();
        // Read after Process: what it appended at the tail is reached too.
        p = p->m_pNext;
    }
}

void CVelList::PutSpriteObject() {
    for (CVelObj* p = m_pHead; p != nullptr;) {
        if (p->m_bLive != 0) {
            p->PutSpriteDX();
            p = p->m_pNext;
            continue;
        }
        const WORD wID = p->wGetID();
        if (wID >= kCraftFirst && wID <= kCraftLast) {
            // Starting from 2, the first two losses leave 1 and 0 and bring a new craft; the third
            // gives -1 and ends play.
            m_cLife = static_cast<signed char>(m_cLife - 1);
            if (m_cLife < 0) {
                m_bPlay = FALSE;
            } else {
                CreateObjectTail(pNewPlayerCraft());  // reached and drawn later in this walk
            }
        }
        // Removal comes after the append: if the lost craft was the tail, its m_pNext now leads to
        // the new one, and the walk goes on to it.
        p = RemoveObject(p);
    }
    if (m_bPlay == FALSE) {
        m_wDelay = static_cast<WORD>(m_wDelay - 1);
        // The pass that ends play already counts, so a delay of 100 releases the stage 99 passes
        // later.
        if (m_wDelay == 0) {
            ReleaseStage();
            wTask = TASK_MENU;
        }
    }
}

CVelObj* CVelList::RemoveObject(CVelObj* pObject) {
    if (pObject == m_pHead && pObject == m_pTail) {
        m_pHead = m_pTail = nullptr;
    } else if (pObject == m_pHead) {
        m_pHead = pObject->m_pNext;
        m_pHead->m_pPrev = nullptr;
    } else if (pObject == m_pTail) {
        m_pTail = pObject->m_pPrev;
        m_pTail->m_pNext = nullptr;
    } else {
        pObject->m_pPrev->m_pNext = pObject->m_pNext;
        pObject->m_pNext->m_pPrev = pObject->m_pPrev;
    }
    // Unlinking left the object's own links untouched, but they must be read before the delete.
    CVelObj* pNext = pObject->m_pNext;
    delete pObject;
    return pNext;
}

void CVelList::RemoveAllObject() {
    for (CVelObj* p = m_pHead; p != nullptr;) {
        CVelObj* pNext = p->m_pNext;
        delete p;
        p = pNext;
    }
    m_pHead = m_pTail = nullptr;
}

void CVelList::SetPlayState(BOOL bIsPlay, signed char cLife, WORD wDelay) {
    m_bPlay = bIsPlay;
    m_cLife = cLife;
    m_wDelay = wDelay;
}

int CVelList::iCountObjects() const {
    int iCount = 0;
    for (const CVelObj* p = m_pHead; p != nullptr; p = p->m_pNext) ++iCount;
    return iCount;
}

// The stage script's part of the list. (Placeholder until the script reader
// lands: no records are read, so nothing is ever created from a script.)
#include "objects/vel_list.h"

void CVelList::LoadScript(const char* pFileName) {
    (void)pFileName;
    SetScriptPos(0);
}

void CVelList::ProcessScript() {
    if (m_pScript == nullptr) return;
}

void CVelList::SetScriptPos(WORD wPos) { m_wScriptPos = wPos; }

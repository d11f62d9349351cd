// SScript: one record of a stage script, 12 bytes, the same in the file and in
// memory. The list holds the records in an array made with new[].
#pragma once

#include "platform/types.h"

struct SScript {
    DWORD dwTime;      // the stage frame at which the record fires
    WORD wID;          // the object to create
    BYTE byPattern;    // handed to enemy craft and stones
    BYTE byDirection;  // the edge it enters from: 0 top, 1 bottom, 2 left, 3 right
    int iPos;          // x for the top and bottom edges, y for the left and right
};
static_assert(sizeof(SScript) == 12, "script records are read from the file as they are");

// SScript: one record of a stage script, 12 bytes, the same in the file and in
// memory (little-endian). The list holds the records in an array made with new[].
#pragma once

#include <bit>

#include "platform/types.h"

struct SScript {
    DWORD dwTime;      // the stage frame at which the record fires
    WORD wID;          // the object to create
    BYTE byPattern;    // handed to enemy craft and stones
    BYTE byDirection;  // the edge it enters from: 0 top, 1 bottom, 2 left, 3 right
    int iPos;          // x for the top and bottom edges, y for the left and right
};
static_assert(sizeof(SScript) == 12, "script records are read from the file as they are");
static_assert(std::endian::native == std::endian::little, "script records are read from the file as they are");

// The edges a record's object enters from.
inline constexpr BYTE SCRIPT_TOP = 0;
inline constexpr BYTE SCRIPT_BOTTOM = 1;
inline constexpr BYTE SCRIPT_LEFT = 2;
inline constexpr BYTE SCRIPT_RIGHT = 3;

// The game's one error path: a message box on the game window, and with the
// quit flag a request to end the message loop.
#pragma once

#include "platform/types.h"

inline constexpr const char* kErrorCaption = "Error !! - Galvane";

BOOL ErrorMsg(const char* pMsg, const char* pCaption, BOOL bQuit);
// Formats the text (printf rules) and reports it, always fatally.
void ErrorVar(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));

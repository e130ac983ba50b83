// Letter entry: typed letters, Backspace, and Enter out of a result banner.
#pragma once

#include "platform/include/types.h"

constexpr WCHAR KEY_BACKSPACE = 8;
constexpr WCHAR KEY_ENTER = 13;

// Handles one character key; the main window hands keys over only in the
// phases Playing and Result. Letters go into the current row in capitals and
// the fifth has the row judged; Backspace erases the last letter of the row;
// Enter leaves a result towards the next word or, after a game over, Idle.
void HandleCharKey(HWND window, WCHAR character);

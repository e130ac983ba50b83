// Window timers and the millisecond clock.
#pragma once

#include "platform/include/types.h"

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// (Re)starts a timer of the window: WM_TIMER with the id every period ms.
// A restart begins a full period.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC procedure);
// Stops a timer at once: no tick of it is delivered afterwards.
BOOL KillTimer(HWND window, UINT_PTR id);
// Milliseconds since the machine started (the boot clock, which goes on
// counting while the machine sleeps), wrapping after 49.7 days; on the
// headless backend, its virtual clock.
DWORD GetTickCount();

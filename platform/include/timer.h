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

// A date and a time of day.
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 to 12
  WORD wDayOfWeek;  // 0 Sunday to 6 Saturday
  WORD wDay;        // 1 to 31
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// The date and time of day where the player is.
void GetLocalTime(SYSTEMTIME* time);
